/*
 * Models a time zone by a single POSIX TZ rule: a standard offset and, optionally, a daylight
 * offset with yearly start and end edges. The rule comes from text given directly, from the TZ
 * variable, or from the last line of a version 2 or later TZif file, and RuleReader reads it.
 * DaylightAt places each year's edges in UTC. UtcOffsetAt, ToInstant and ToLocal build the
 * conversions between local TDateTime values and Unix seconds on top of it. From a zone file only
 * that final rule is used, so every year follows it.
 */
#include "util/TimeZone.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qvn {

namespace {


constexpr int64_t SecondsPerDay = 86400;
constexpr double UnixEpochDay = 25569.0;  // 1970-01-01 as a day number
constexpr size_t MaxZoneFileSize = 1 << 20;

// Rounds toward minus infinity: FloorDiv(-1, 86400) is -1, where -1 / 86400 is 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t DaysSinceEpoch(int year, int month, int day)
{
    return static_cast<int64_t>(EncodeDate(year, month, day).Value - UnixEpochDay);
}

// Kept inside the calendar's years so that instants far out still have edges.
int YearOfDay(int64_t daysSinceEpoch)
{
    constexpr int64_t FirstDay = -719162 + 366, LastDay = 2932896 - 366;  // within years 2 to 9998
    const int64_t day = std::clamp(daysSinceEpoch, FirstDay, LastDay);
    // Clamping keeps DecodeDate on valid days; an instant outside that span takes the nearest year
    // inside it.
    return DecodeDate(TDateTime(static_cast<double>(day) + UnixEpochDay)).Year;
}

// Reads the pieces of a POSIX rule from left to right; every reader answers
// false when the text does not continue as expected.
class RuleReader {
public:
    explicit RuleReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ == text_.size(); }
    // Consumes the character only when it matches, so callers can test for optional characters.
    bool Next(char c)
    {
        if (AtEnd() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

    // "<+03>" or at least three letters.
    bool ZoneAbbreviation()
    {
        if (Next('<')) {
            const size_t close = text_.find('>', pos_);
            // The bracketed form needs at least three characters between the brackets, and those
            // may be digits and signs.
            if (close == std::string_view::npos || close - pos_ < 3) return false;
            pos_ = close + 1;
            return true;
        }
        size_t n = 0;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) ++pos_, ++n;
        return n >= 3;
    }

    bool Number(int& out, int low, int high)
    {
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
        int64_t value = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            // Stops as soon as the value passes High, so a long run of digits cannot overflow.
            if (value > high) return false;
        }
        if (value < low) return false;
        out = static_cast<int>(value);
        return true;
    }

    // [+|-]hh[:mm[:ss]] in seconds.
    bool SignedTime(int& seconds, int maxHours)
    {
        // No sign, or "+", means positive: "-05:30" gives -19800 and "5" gives 18000.
        const bool negative = Next('-');
        if (!negative) Next('+');
        int h = 0, m = 0, s = 0;
        if (!Number(h, 0, maxHours)) return false;
        // Minutes and seconds are optional, but a colon must be followed by a number.
        if (Next(':') && (!Number(m, 0, 59) || (Next(':') && !Number(s, 0, 59)))) return false;
        seconds = (h * 3600 + m * 60 + s) * (negative ? -1 : 1);
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<TimeZone::Rule> TimeZone::ParseRule(std::string_view text)
{
    RuleReader in(text);
    Rule rule;
    int west = 0;
    if (!in.ZoneAbbreviation() || !in.SignedTime(west, 24)) return std::nullopt;
    // POSIX offsets count west of UTC, so they are negated: "EST5EDT" gives a standard offset of
    // -18000 and a daylight offset of -14400.
    rule.standardOffset = -west;
    if (in.AtEnd()) return rule;
    if (!in.ZoneAbbreviation()) return std::nullopt;
    rule.daylight = true;
    rule.daylightOffset = rule.standardOffset + 3600;
    // An offset follows the daylight name only when neither a comma nor the end comes next.
    if (in.Peek() != ',' && !in.AtEnd()) {
        if (!in.SignedTime(west, 24)) return std::nullopt;
        rule.daylightOffset = -west;
    }
    auto readEdge = [&in](Edge& edge) {
        if (in.Next('M')) {
            edge.kind = Edge::Kind::MonthWeekDay;
            // Mm.w.d gives the month, the week from 1 to 5 (5 meaning the last) and the weekday
            // from 0 to 6.
            if (!in.Number(edge.month, 1, 12) || !in.Next('.') || !in.Number(edge.week, 1, 5) || !in.Next('.') ||
                !in.Number(edge.weekday, 0, 6))
                return false;
        } else if (in.Next('J')) {
            edge.kind = Edge::Kind::JulianNoLeap;
            if (!in.Number(edge.day, 1, 365)) return false;
        } else {
            edge.kind = Edge::Kind::DayOfYear;
            if (!in.Number(edge.day, 0, 365)) return false;
        }
        // Changes fall at 02:00 local time unless a "/time" follows, and that time may reach 167
        // hours, past the day itself.
        edge.seconds = 7200;
        return !in.Next('/') || in.SignedTime(edge.seconds, 167);
    };
    if (in.AtEnd()) {
        // No edges given: the rules the C library assumes.
        rule.start = Edge{Edge::Kind::MonthWeekDay, 3, 2, 0, 0, 7200};
        rule.end = Edge{Edge::Kind::MonthWeekDay, 11, 1, 0, 0, 7200};
        return rule;
    }
    // Both edges are required after the first comma, and nothing may follow the second.
    if (!in.Next(',') || !readEdge(rule.start) || !in.Next(',') || !readEdge(rule.end) || !in.AtEnd())
        return std::nullopt;
    return rule;
}

TimeZone TimeZone::Utc() { return TimeZone("UTC", Rule{}); }

std::optional<TimeZone> TimeZone::FromPosixRule(std::string_view rule)
{
    const auto parsed = ParseRule(rule);
    if (!parsed) return std::nullopt;
    return TimeZone(std::string(rule), *parsed);
}

std::optional<TimeZone> TimeZone::Named(const std::string& name)
{
    // A name containing ".." is refused; a relative name is looked up under TZDIR when it is set,
    // else under the system zone directory.
    if (name.empty() || name.find("..") != std::string::npos) return std::nullopt;
    std::string path = name;
    if (name.front() != '/') {
        const char* dir = std::getenv("TZDIR");
        path = std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string content;
    // One byte more than the limit is read, so a larger file shows up as too long instead of being
    // cut off.
    content.resize(MaxZoneFileSize + 1);
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(file.gcount()));
    // Version 2 and later files end with the rule between two newlines.
    if (content.size() > MaxZoneFileSize || content.size() < 6 || content.compare(0, 4, "TZif") != 0 ||
        content[4] < '2' || content.back() != '\n')
        return std::nullopt;
    // The rule lies between the second-to-last and the last newline: a file ending in
    // "\nEST5EDT,M3.2.0,M11.1.0\n" yields the text between them.
    const size_t open = content.rfind('\n', content.size() - 2);
    if (open == std::string::npos) return std::nullopt;
    const auto rule = ParseRule(std::string_view(content).substr(open + 1, content.size() - open - 2));
    if (!rule) return std::nullopt;
    return TimeZone(name, *rule);
}

TimeZone TimeZone::Installation()
{
    const char* tz = std::getenv("TZ");
    // An unset TZ means the system's local zone file, with UTC when that cannot be read.
    if (tz == nullptr) return Named("/etc/localtime").value_or(Utc());
    const std::string text(tz);
    if (text.empty()) return Utc();
    if (text.front() == ':') return Named(text.substr(1)).value_or(Utc());
    // A TZ value is tried as a zone name before it is read as a POSIX rule.
    if (auto zone = Named(text)) return *zone;
    return FromPosixRule(text).value_or(Utc());
}

int64_t TimeZone::EdgeLocalSeconds(const Edge& edge, int year)
{
    int64_t day = 0;
    switch (edge.kind) {
    case Edge::Kind::MonthWeekDay: {
        // DayOfWeek counts from 1, so one is subtracted to match the POSIX weekday numbers.
        const int firstWeekday = DayOfWeek(EncodeDate(year, edge.month, 1)) - 1;  // 0 = Sunday
        // Week w is the w-th such weekday: for a month whose first day is weekday 5 and an edge on
        // weekday 0, week 2 gives 1 + 2 + 7 = day 10. A week 5 past the month's end steps back to
        // the last such weekday.
        int dayOfMonth = 1 + (edge.weekday - firstWeekday + 7) % 7 + 7 * (edge.week - 1);
        while (dayOfMonth > DaysInAMonth(year, edge.month)) dayOfMonth -= 7;
        day = DaysSinceEpoch(year, edge.month, dayOfMonth);
        break;
    }
    case Edge::Kind::JulianNoLeap:
        // Jn never counts 29 February, so in a leap year a day from 60 on moves one day later; day
        // 60 is always 1 March.
        day = DaysSinceEpoch(year, 1, 1) + edge.day - 1 + (IsLeapYear(year) && edge.day >= 60 ? 1 : 0);
        break;
    // The zero-based form counts 29 February, and day 0 is 1 January.
    case Edge::Kind::DayOfYear: day = DaysSinceEpoch(year, 1, 1) + edge.day; break;
    }
    // The result is seconds of the local clock counted as if it were UTC; callers subtract an
    // offset.
    return day * SecondsPerDay + edge.seconds;
}

bool TimeZone::DaylightAt(int64_t utcSeconds) const
{
    if (!rule_.daylight) return false;
    // The year is taken from the instant's standard local time.
    const int year = YearOfDay(FloorDiv(utcSeconds + rule_.standardOffset, SecondsPerDay));
    // The start edge is read on standard time, the end edge on daylight time.
    const int64_t start = EdgeLocalSeconds(rule_.start, year) - rule_.standardOffset;
    const int64_t end = EdgeLocalSeconds(rule_.end, year) - rule_.daylightOffset;
    if (start < end) return start <= utcSeconds && utcSeconds < end;
    // With the northern "EST5EDT" edges, start < end, so daylight is the span between them.
    return !(end <= utcSeconds && utcSeconds < start);  // southern hemisphere: daylight spans the year end
}

int TimeZone::UtcOffsetAt(UnixSeconds instant) const
{
    return DaylightAt(instant) ? rule_.daylightOffset : rule_.standardOffset;
}

UnixSeconds TimeZone::ToInstant(TDateTime local) const
{
    // Days beyond years 1 to 9999 are no calendar dates; they stay at its ends.
    const double days = std::isfinite(local.Value) ? std::clamp(local.Value, -693594.0, 2958466.0) : 0.0;
    // Whole seconds of the local clock since the epoch, before any offset is applied.
    const auto localSeconds = static_cast<int64_t>(std::llround((days - UnixEpochDay) * SecondsPerDay));
    const UnixSeconds asStandard = localSeconds - rule_.standardOffset;
    if (!rule_.daylight) return asStandard;
    const UnixSeconds asDaylight = localSeconds - rule_.daylightOffset;
    const bool standardHolds = UtcOffsetAt(asStandard) == rule_.standardOffset;
    const bool daylightHolds = UtcOffsetAt(asDaylight) == rule_.daylightOffset;
    // In the repeated hour after daylight ends both readings hold, and the earlier instant is
    // chosen; with daylight ahead of standard, that is the daylight reading.
    if (standardHolds && daylightHolds) return std::min(asStandard, asDaylight);
    if (standardHolds) return asStandard;
    if (daylightHolds) return asDaylight;
    // The clock jumped over this time: the change lies between the two
    // readings, and its instant is the first valid one after the time.
    UnixSeconds before = std::min(asStandard, asDaylight), after = std::max(asStandard, asDaylight);
    const int offsetBefore = UtcOffsetAt(before);
    // For "EST5EDT", a local 02:30 on the spring change reads as 07:30 UTC on standard time and
    // 06:30 UTC on daylight time, and neither holds; the search narrows to 07:00 UTC, which is
    // 03:00 daylight time.
    while (after - before > 1) {
        const UnixSeconds middle = before + (after - before) / 2;
        (UtcOffsetAt(middle) == offsetBefore ? before : after) = middle;
    }
    // After is the first second whose offset differs from the offset before the change.
    return after;
}

TDateTime TimeZone::ToLocal(UnixSeconds instant) const
{
    const int64_t localSeconds = instant + UtcOffsetAt(instant);
    // Floor division keeps instants before 1970 on the right day, with a non-negative second of
    // the day.
    const int64_t day = FloorDiv(localSeconds, SecondsPerDay);
    const int64_t secondOfDay = localSeconds - day * SecondsPerDay;
    return TDateTime(static_cast<double>(day) + UnixEpochDay + static_cast<double>(secondOfDay) / SecondsPerDay);
}

}  // namespace qvn
