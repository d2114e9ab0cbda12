/*
 * Converts between the text of a file's modification stamp and a time_t read as local time.
 * ParseFileStamp trims blanks and control characters, checks that no two separators are adjacent
 * and splits the text into digit groups. It accepts either one group of fourteen digits or six or
 * seven groups. LocalTime then builds the instant with mktime and rejects dates that mktime had to
 * roll over. FormatFileStamp writes the grouped form, which ParseFileStamp accepts back.
 */
#include "util/FileStamp.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace qvn {
namespace {

// Maximal runs of digits in order; the characters between them are dropped.
std::vector<std::string_view> DigitGroups(std::string_view text)
{
    std::vector<std::string_view> groups;
    size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        groups.push_back(text.substr(start, i - start));
    }
    return groups;
}

bool SeparatorsAreSingle(std::string_view text)
{
    // Starts at 1 because the caller checks the first character itself and requires a digit there.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])) && !std::isdigit(static_cast<unsigned char>(text[i - 1])))
            return false;
    return true;
}

int Number(std::string_view digits)
{
    int n = 0;
    // There is no overflow check; callers pass at most four digits.
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

std::optional<std::time_t> LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // -1 lets mktime decide whether daylight saving applies to that local time.
    tm.tm_isdst = -1;
    const std::tm asked = tm;
    const std::time_t t = std::mktime(&tm);
    // mktime rolls impossible dates over (31 April -> 1 May); such a stamp is not a date.
    if (t == static_cast<std::time_t>(-1) || tm.tm_year != asked.tm_year || tm.tm_mon != asked.tm_mon ||
        tm.tm_mday != asked.tm_mday)
        return std::nullopt;
    return t;
}

}  // namespace

std::optional<std::time_t> ParseFileStamp(std::string_view stamp)
{
    while (!stamp.empty() && static_cast<unsigned char>(stamp.front()) <= ' ') stamp.remove_prefix(1);
    while (!stamp.empty() && static_cast<unsigned char>(stamp.back()) <= ' ') stamp.remove_suffix(1);
    if (stamp.empty() || !std::isdigit(static_cast<unsigned char>(stamp.front())) || !SeparatorsAreSingle(stamp))
        return std::nullopt;
    const std::vector<std::string_view> g = DigitGroups(stamp);
    if (g.size() == 1 && g[0].size() == 14)
        return LocalTime(Number(g[0].substr(0, 4)), Number(g[0].substr(4, 2)), Number(g[0].substr(6, 2)),
                         Number(g[0].substr(8, 2)), Number(g[0].substr(10, 2)), Number(g[0].substr(12, 2)));
    // A seventh group is a fraction of a second; its length is not checked and its value is
    // ignored.
    if (g.size() != 6 && g.size() != 7) return std::nullopt;
    if (g[0].size() != 4) return std::nullopt;
    // Month, day, hour, minute and second take one or two digits each; the month and day ranges
    // are left to LocalTime's roll-over check.
    for (size_t i = 1; i < 6; ++i)
        if (g[i].empty() || g[i].size() > 2) return std::nullopt;
    const int hour = Number(g[3]), minute = Number(g[4]), second = Number(g[5]);
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return LocalTime(Number(g[0]), Number(g[1]), Number(g[2]), hour, minute, second);
}

std::string FormatFileStamp(std::time_t time)
{
    std::tm local{};
    // An instant that localtime_r cannot convert gives an empty text.
    if (localtime_r(&time, &local) == nullptr) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace qvn
