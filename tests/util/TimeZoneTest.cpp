/*
 * Checks TimeZone. FromPosixRule parses a POSIX TZ rule into an optional zone, UtcOffsetAt gives
 * the offset in seconds at an instant, and ToInstant and ToLocal convert between local times and
 * instants. Named reads a zone file and keeps the rule on its last line. Installation picks a zone
 * from the TZ variable and falls back to UTC.
 */
#include "util/TimeZone.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace qvn {
namespace {

// POSIX inverts the offset sign, so -1 means one hour east of UTC. M3.5.0 is the last Sunday of
// March, and /3 sets the switch to 03:00 local.
constexpr const char* Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";
// Summer time starts in October and ends in April, so it spans the year end.
constexpr const char* Sydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";

TDateTime At(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + EncodeTime(h, mi, 0, 0).Value; }
UnixSeconds Utc(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return static_cast<UnixSeconds>(EncodeDate(y, m, d).Value - 25569.0) * 86400 + h * 3600 + mi * 60 + s;
}
// Dereferences without a check, so only rules that parse may be passed.
TimeZone Zone(const char* rule) { return *TimeZone::FromPosixRule(rule); }

TEST(TimeZoneTest, ReadsPosixRulesAndRefusesBrokenOnes)
{
    struct Case { const char* rule; bool valid; };
    // Refused: CET lacks an offset, CE-1 has a name under three letters, and M3.5.0 alone lacks
    // its end. Month 13, week 6, weekday 7, a trailing x, an unclosed <, hour 99 and Julian days 0
    // and 366 are all out of range.
    const Case cases[] = {
        {Berlin, true},         {"UTC0", true},
        {"<+03>-3", true},      {"EST5EDT", true},  // edges the C library assumes
        {"IST-5:30", true},     {"XXX3YYY2,J60/1,300/-1", true},
        {"", false},            {"CET", false},     {"CE-1", false},
        {"CET-1CEST,M3.5.0", false},                {"CET-1CEST,M13.5.0,M10.5.0", false},
        {"CET-1CEST,M3.6.0,M10.5.0", false},        {"CET-1CEST,M3.5.7,M10.5.0", false},
        {"CET-1CEST,M3.5.0,M10.5.0/3x", false},     {"<+03-3", false},
        {"CET-99", false},      {"XXX3YYY2,J0,J366", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeZone::FromPosixRule(c.rule).has_value(), c.valid) << c.rule;
}

TEST(TimeZoneTest, OffsetsChangeAtTheRulesEdges)
{
    struct Case { const char* rule; UnixSeconds instant; int offset; };
    // New York switches at 02:00 local, 07:00 UTC. J60 switches at 01:00 local on 1 March, which
    // is 04:00 UTC at the standard offset of -3 hours.
    const Case cases[] = {
        {Berlin, Utc(2024, 3, 31, 0, 59, 59), 3600},   {Berlin, Utc(2024, 3, 31, 1), 7200},
        {Berlin, Utc(2024, 10, 27, 0, 59, 59), 7200},  {Berlin, Utc(2024, 10, 27, 1), 3600},
        {NewYork, Utc(2024, 3, 10, 6, 59, 59), -18000}, {NewYork, Utc(2024, 3, 10, 7), -14400},
        {Sydney, Utc(2024, 1, 15), 39600},              {Sydney, Utc(2024, 7, 1), 36000},
        {Sydney, Utc(2024, 12, 31, 23), 39600},         {"IST-5:30", Utc(2024, 7, 1), 19800},
        {"XXX3YYY2,J60/1,300/-1", Utc(2024, 3, 1, 3, 59), -10800},  // J60 is 1 March even in leap years
        {"XXX3YYY2,J60/1,300/-1", Utc(2024, 3, 1, 4), -7200},
    };
    for (const auto& c : cases) EXPECT_EQ(Zone(c.rule).UtcOffsetAt(c.instant), c.offset) << c.rule << " " << c.instant;
}

TEST(TimeZoneTest, LocalTimesThatAreSkippedOrRepeated)
{
    struct Case { const char* rule; TDateTime local; UnixSeconds instant; const char* why; };
    // New York 01:30 on 3 November at -4 hours is 05:30 UTC. Sydney 02:30 on 7 April at +11 hours
    // is 15:30 UTC the day before.
    const Case cases[] = {
        {Berlin, At(2024, 6, 1, 12), Utc(2024, 6, 1, 10), "summer"},
        {Berlin, At(2024, 12, 1, 12), Utc(2024, 12, 1, 11), "winter"},
        {Berlin, At(2024, 3, 31, 2, 30), Utc(2024, 3, 31, 1), "skipped: the first valid minute after, 03:00"},
        {Berlin, At(2024, 3, 31, 3), Utc(2024, 3, 31, 1), "the first minute after the jump"},
        {Berlin, At(2024, 10, 27, 2, 30), Utc(2024, 10, 27, 0, 30), "twice: the first occurrence"},
        {NewYork, At(2024, 3, 10, 2, 15), Utc(2024, 3, 10, 7), "skipped in a zone west of UTC"},
        {NewYork, At(2024, 11, 3, 1, 30), Utc(2024, 11, 3, 5, 30), "twice in a zone west of UTC"},
        {Sydney, At(2024, 10, 6, 2, 30), Utc(2024, 10, 5, 16), "skipped in the southern spring"},
        {Sydney, At(2024, 4, 7, 2, 30), Utc(2024, 4, 6, 15, 30), "twice in the southern autumn"},
    };
    for (const auto& c : cases) EXPECT_EQ(Zone(c.rule).ToInstant(c.local), c.instant) << c.why;
}

TEST(TimeZoneTest, LocalTimeOfAnInstant)
{
    const TimeZone berlin = Zone(Berlin);
    EXPECT_EQ(berlin.ToLocal(Utc(2024, 3, 31, 1)), At(2024, 3, 31, 3));
    // 00:30 and 01:30 UTC both read 02:30, so ToLocal maps two instants to one local time around
    // the change.
    EXPECT_EQ(berlin.ToLocal(Utc(2024, 10, 27, 0, 30)), At(2024, 10, 27, 2, 30));
    EXPECT_EQ(berlin.ToLocal(Utc(2024, 10, 27, 1, 30)), At(2024, 10, 27, 2, 30));
    EXPECT_EQ(Zone(NewYork).ToLocal(Utc(2024, 1, 1, 3)), At(2023, 12, 31, 22));
    EXPECT_EQ(TimeZone::Utc().ToLocal(Utc(1969, 12, 31, 23, 59)), At(1969, 12, 31, 23, 59));
}

TEST(TimeZoneTest, ZoneFilesGiveTheRuleAtTheirEnd)
{
    test::TempDir dir;
    // The length argument keeps the NUL bytes after TZif2 in the string.
    const std::string header("TZif2\0\0\0", 8);
    struct Case { std::string content; bool valid; const char* why; };
    const Case cases[] = {
        {header + "binary part\n" + Berlin + "\n", true, "version 2 with a rule"},
        {header + "binary part\nUTC0\n", true, "a zone without daylight saving"},
        {std::string("TZif\0\0\0\0binary", 14), false, "version 1 has no rule"},
        {header + "binary part\n\n", false, "an empty rule"},
        {header + "binary part\n" + Berlin, false, "cut short"},
        {"not a zone file\nUTC0\n", false, "no header"},
        {"", false, "empty"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.Write("zone", c.content);
        EXPECT_EQ(TimeZone::Named(path).has_value(), c.valid) << c.why;
    }
    const std::string path = dir.Write("zone", header + "x\n" + Berlin + "\n");
    EXPECT_EQ(TimeZone::Named(path)->UtcOffsetAt(Utc(2024, 7, 1)), 7200);
    // Name reports the path the zone was read from.
    EXPECT_EQ(TimeZone::Named(path)->Name(), path);
    EXPECT_FALSE(TimeZone::Named(dir.Folder() + "missing"));
    EXPECT_FALSE(TimeZone::Named("../../etc/passwd"));
    EXPECT_FALSE(TimeZone::Named(""));
}

TEST(TimeZoneTest, TheInstallationZoneFollowsTZ)
{
    test::TempDir dir;
    const std::string path = dir.Write("zone", std::string("TZif2\0\0\0x\n", 10) + Sydney + "\n");
    struct Case { std::string tz; int julyOffset; std::string name; };
    // A leading colon or a plain path reads the zone file and names the zone after it. An empty,
    // unparsable or missing zone gives UTC with offset 0.
    const Case cases[] = {
        {":" + path, 36000, path},
        {path, 36000, path},
        {NewYork, -14400, NewYork},
        {"", 0, "UTC"},
        {"not a zone", 0, "UTC"},
        {":" + dir.Folder() + "missing", 0, "UTC"},
    };
    for (const auto& c : cases) {
        test::ScopedEnv tz("TZ", c.tz);
        const TimeZone zone = TimeZone::Installation();
        EXPECT_EQ(zone.UtcOffsetAt(Utc(2024, 7, 1)), c.julyOffset) << c.tz;
        EXPECT_EQ(zone.Name(), c.name) << c.tz;
    }
}

}  // namespace
}  // namespace qvn
