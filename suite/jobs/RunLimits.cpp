/*
 * Parses operator durations into milliseconds and reads the [Run Limits] section into a map keyed
 * by upper-case program ID.
 */
#include "RunLimits.h"

#include <cctype>

#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace qvn {

namespace {

// 24 days: the longest span in milliseconds an int holds.
constexpr int64_t kLongestMs = 24LL * 24 * 60 * 60 * 1000;

}  // namespace

std::optional<int> ParseDuration(std::string_view text)
{
    size_t digits = 0;
    int64_t amount = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
        amount = amount * 10 + (text[digits] - '0');
        // Checked at each digit, so a long digit string stops before it can overflow.
        if (amount > kLongestMs) return std::nullopt;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    const std::string_view unit = text.substr(digits);
    int64_t scale = 0;
    if (unit == "ms") scale = 1;
    else if (unit.empty() || unit == "s") scale = 1000;
    else if (unit == "m" || unit == "min") scale = 60 * 1000;
    else if (unit == "h") scale = 60 * 60 * 1000;
    else return std::nullopt;
    // Both factors are bounded, so this product fits; "90s" gives 90 * 1000 = 90000, while "0s"
    // gives 0 and is refused below.
    const int64_t ms = amount * scale;
    if (ms < 1 || ms > kLongestMs) return std::nullopt;
    return static_cast<int>(ms);
}

std::map<std::string, int> ReadProgramRunLimits(const TIniFile& serverConfig)
{
    std::map<std::string, int> limits;
    for (const auto& [key, value] : serverConfig.ReadSectionValues("Run Limits")) {
        const auto ms = ParseDuration(value);
        if (!ms)
            throw Exception("[Run Limits] " + key + "=" + value +
                            " in the server configuration is no duration (such as 90s, 30m, 2h)");
        std::string program = key;
        for (char& c : program) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Keys that differ only in case map to one program; the one read later wins.
        limits[program] = *ms;
    }
    return limits;
}

}  // namespace qvn
