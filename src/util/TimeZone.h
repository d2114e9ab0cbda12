#pragma once
// Local wall-clock time of a time zone and the instants it stands for.
//
// A zone is read from a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3") or from the
// rule at the end of a compiled zone file (/usr/share/zoneinfo/Europe/Berlin).
// That rule is the zone's present one: it serves schedules, which look
// forward, and is not meant for dates of past decades whose rules differed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace qvn {

// An instant: seconds since 1970-01-01 00:00 UTC.
using UnixSeconds = int64_t;

class TimeZone {
public:
    // Coordinated universal time, no daylight saving.
    static TimeZone Utc();
    // Nullopt when the text is not a POSIX zone rule.
    static std::optional<TimeZone> FromPosixRule(std::string_view rule);
    // A zone file by name under $TZDIR or /usr/share/zoneinfo, or by absolute
    // path. Nullopt when it is missing, not a zone file or has no rule.
    static std::optional<TimeZone> Named(const std::string& name);
    // The installation's zone: $TZ (":name", a name or a rule) or else
    // /etc/localtime; UTC when neither can be read.
    static TimeZone Installation();

    // The name it was read from, or the rule text.
    const std::string& Name() const { return name_; }

    // Seconds east of UTC in force at the instant.
    int UtcOffsetAt(UnixSeconds instant) const;
    // The instant of a local date and time. A time that does not exist (the
    // clock jumps over it) answers the first valid instant after it; one that
    // occurs twice answers its first occurrence.
    UnixSeconds ToInstant(TDateTime local) const;
    // Local date and time of an instant, to the second.
    TDateTime ToLocal(UnixSeconds instant) const;

private:
    // A daylight-saving edge: a month/week/weekday, a Julian day or a day of
    // the year, at a local time in seconds.
    struct Edge {
        enum class Kind { MonthWeekDay, JulianNoLeap, DayOfYear } kind = Kind::MonthWeekDay;
        int month = 0, week = 0, weekday = 0, day = 0;
        int seconds = 7200;
    };
    struct Rule {
        int standardOffset = 0;  // seconds east of UTC
        bool daylight = false;
        int daylightOffset = 0;
        Edge start, end;
    };

    TimeZone(std::string name, Rule rule) : name_(std::move(name)), rule_(rule) {}
    static std::optional<Rule> ParseRule(std::string_view text);
    static int64_t EdgeLocalSeconds(const Edge& edge, int year);
    bool DaylightAt(int64_t utcSeconds) const;

    std::string name_;
    Rule rule_;
};

}  // namespace qvn
