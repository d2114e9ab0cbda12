/*
 * Checks PeriodicSchedule. Read builds it from a period array, dynamic date rules, submitted
 * values, the submission instant and a time zone, and refuses specs it cannot run by returning no
 * value. FirstRuns and First list runs with their local time, instant, number, date and values
 * recomputed for each run's date. CatchUp takes a run and the present and returns the missed run
 * to do now plus the next one. The helpers encode a period as Y, an hh:nn time, a pattern and a
 * range.
 */
#include "util/PeriodicSchedule.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/VariantPrinting.h"

namespace qvn {
namespace {

UnixSeconds Utc(int y, int m, int d, int h = 0, int mi = 0)
{
    // Takes EncodeDate's day value less a fixed offset, times 86400 seconds, then adds hours and
    // minutes. The tests use the result as the UTC instant of those fields.
    return static_cast<UnixSeconds>(EncodeDate(y, m, d).Value - 25569.0) * 86400 + h * 3600 + mi * 60;
}

Variant Period(const char* time, Variant pattern, Variant range) { return VarArrayOf({"Y", time, pattern, range}); }
// Pattern styles are 0 every n days, 1 every n weeks on a weekday, 2 monthly and 3 every n hours.
// Weekdays count from 0 for Sunday, so 3 is Wednesday and 5 is Friday.
Variant EveryDays(const char* n) { return VarArrayOf({0, n}); }
Variant EveryWeeks(const char* n, int weekday) { return VarArrayOf({1, VarArrayOf({n, weekday})}); }
Variant OnDay(const char* months, const char* day) { return VarArrayOf({2, VarArrayOf({0, months, day})}); }
// Monthly sub-style 1 takes an ordinal from 0 for the first; the cases read 4 as the last such
// weekday of the month.
Variant OnWeekday(const char* months, int ordinal, int weekday)
{
    return VarArrayOf({2, VarArrayOf({1, months, ordinal, weekday})});
}
Variant EveryHours(double n) { return VarArrayOf({3, n}); }
// Range kinds are 0 with no end, 1 ending after a count of runs, and 2 ending on an end date.
Variant NoEnd(const char* start) { return VarArrayOf({start, 0}); }
Variant After(const char* start, const char* runs) { return VarArrayOf({start, 1, runs}); }
Variant Until(const char* start, const char* end) { return VarArrayOf({start, 2, end}); }

std::string Rule(std::initializer_list<const char*> fields)
{
    std::string text;
    for (const char* f : fields) text += (text.empty() ? "" : "\x03") + std::string(f);
    return text;
}
// A values array as jobs carry it: bounds 1 to n.
Variant Values(std::initializer_list<Variant> values)
{
    // So Values({a, b}) holds a at 1 and b at 2, and a rule's position 1 targets the first
    // submitted value.
    Variant v = VarArrayCreate(1, static_cast<int>(values.size()));
    int i = 1;
    for (const auto& x : values) v[i++] = x;
    return v;
}
Variant Rules(std::initializer_list<std::string> rules)
{
    // The braces select the initializer-list constructor, so d starts with one element holding the
    // rule count rather than that many empty elements; Rules({}) is therefore [0].
    std::vector<Variant> d{static_cast<int>(rules.size())};
    for (const auto& r : rules) d.emplace_back(r);
    return VarArrayOf(d);
}

PeriodicSchedule Schedule(const Variant& p, UnixSeconds submitted = Utc(2024, 1, 1),
                          TimeZone zone = TimeZone::Utc(), const Variant& d = Variant(),
                          const Variant& values = VarArrayOf({"x"}))
{
    // Throwing on refusal makes a refused spec fail the test with its text, instead of
    // dereferencing an empty optional.
    auto s = PeriodicSchedule::Read(p, d, values, submitted, std::move(zone));
    if (!s) throw std::runtime_error("schedule refused: " + VarDebugText(p));
    return *s;
}

std::vector<std::string> Starts(const std::vector<PeriodicRun>& runs)
{
    std::vector<std::string> texts;
    for (const auto& r : runs) texts.push_back(FormatDateTime("yyyymmdd hh:nn", r.Local));
    return texts;
}

using Texts = std::vector<std::string>;

TEST(PeriodicScheduleTest, LaterRunsFollowFromTheRunBefore)
{
    struct Case { Variant p; Texts expected; const char* why; };
    const Case cases[] = {
        {Period("08:05", EveryDays("2"), NoEnd("20240130")),
         {"20240130 08:05", "20240201 08:05", "20240203 08:05"}, "every two days over a month end"},
        {Period("23:59", EveryWeeks("2", 3), NoEnd("20240129")),
         {"20240207 23:59", "20240221 23:59", "20240306 23:59"}, "every two weeks on Wednesday"},
        {Period("00:00", OnDay("1", "31"), NoEnd("20240115")),
         {"20240131 00:00", "20240229 00:00", "20240331 00:00", "20240430 00:00", "20240531 00:00"},
         "day 31: the month's last day when it is shorter, and back to 31 after"},
        {Period("06:00", OnDay("12", "29"), NoEnd("20230301")),
         {"20240229 06:00", "20250228 06:00", "20260228 06:00", "20270228 06:00", "20280229 06:00"},
         "29 February yearly: 28 February in plain years, no drift"},
        {Period("09:00", OnDay("2", "15"), NoEnd("20240101")),
         {"20240215 09:00", "20240415 09:00", "20240615 09:00"}, "every second month"},
        {Period("07:30", OnWeekday("1", 4, 0), NoEnd("20240101")),
         {"20240128 07:30", "20240225 07:30", "20240331 07:30", "20240428 07:30"}, "the last Sunday"},
        {Period("07:30", OnWeekday("3", 3, 5), NoEnd("20240101")),
         {"20240322 07:30", "20240628 07:30", "20240927 07:30"}, "the fourth Friday every three months"},
        {Period("12:00", OnWeekday("1", 0, 1), NoEnd("20241215")),
         {"20250106 12:00", "20250203 12:00"}, "the first Monday, over the year end"},
        {Period("10:00", EveryHours(1.5), NoEnd("20240131")),
         {"20240131 22:30", "20240201 00:00", "20240201 01:30", "20240201 03:00"},
         "every 1.5 hours from the submission, across midnight"},
    };
    for (const auto& c : cases) {
        // Every case is submitted at 22:30 UTC on 31 January 2024. Day patterns still start at the
        // range start, so 30 January 08:05 comes before the submission, while hours count from the
        // submission itself. Here the first monthly run falls in the start month plus the interval
        // minus one, so every 3 months from January gives March. Day 31 falls back to a short
        // month's last day and returns to 31 afterwards.
        const auto runs = Schedule(c.p, Utc(2024, 1, 31, 22, 30)).FirstRuns(static_cast<int>(c.expected.size()));
        EXPECT_EQ(Starts(runs), c.expected) << c.why;
        // Run numbers count from 1 in the order FirstRuns returns them.
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].Number, static_cast<int>(i) + 1) << c.why;
    }
}

TEST(PeriodicScheduleTest, TheRangeEndsTheRuns)
{
    struct Case { Variant p; Texts expected; const char* why; };
    const Case cases[] = {
        {Period("08:00", EveryDays("1"), After("20240101", "3")),
         {"20240101 08:00", "20240102 08:00", "20240103 08:00"}, "after three runs, the first counted"},
        {Period("08:00", EveryDays("2"), Until("20240101", "20240105")),
         {"20240101 08:00", "20240103 08:00", "20240105 08:00"}, "until includes runs on the end date"},
        {Period("08:00", OnDay("1", "31"), Until("20240101", "20240130")), {}, "ends before the first run"},
        {Period("08:00", EveryHours(1.5), Until("20240101", "20240101")),
         {"20240101 22:00", "20240101 23:30"}, "hours until the end date's midnight"},
        {Period("08:00", EveryHours(2), After("20240101", "2")), {"20240101 22:00", "20240102 00:00"}, "hours, two runs"},
    };
    // Submitted at 22:00 UTC on 1 January, so hour runs start at 22:00. With end date 1 January
    // the 01:00 run on 2 January is dropped, and with After 3 the first run counts as one of the
    // three.
    for (const auto& c : cases) EXPECT_EQ(Starts(Schedule(c.p, Utc(2024, 1, 1, 22)).FirstRuns(10)), c.expected) << c.why;
}

TEST(PeriodicScheduleTest, EachRunsValuesComeFromTheSubmittedOnesWithThatRunsDate)
{
    // Values: [1] a date moved to the month before the run's, last day;
    // [2] a year-month, the run's month; [3] a range from the Sunday of the
    // run's week to the run day; [4] a date without an active rule.
    const Variant d = Rules({
        Rule({"1", "ed01", "Y", "-1", "1", "2", "0", "D", "1"}),
        Rule({"1", "ed02", "Y", "0", "1", "0", "0", "M", "2"}),
        Rule({"0", "sp03", "Y", "0", "0", "1", "0", "Y", "0", "0", "0", "0", "D", "3"}),
        Rule({"1", "ed04", "N", "5", "0", "0", "0", "D", "4"}),
    });
    // The submitted values differ from every expected result, so each changed value can only come
    // from the run's date.
    const Variant submitted = Values({"20000101", "200001", VarArrayOf({"\x04", "19990101", "19991231"}), "20000101"});
    const auto runs = Schedule(Period("08:00", OnDay("1", "31"), NoEnd("20240115")), Utc(2024, 1, 1), TimeZone::Utc(),
                               d, submitted)
                          .FirstRuns(2);
    ASSERT_EQ(runs.size(), 2u);
    // DateYmd8 is the base for the rules. For 31 January the range starts on Sunday 28 January.
    // For 29 February the first rule goes one month back to its last day, 31 January, and the
    // Sunday is 25 February.
    EXPECT_EQ(runs[0].DateYmd8, "20240131");
    EXPECT_EQ(runs[0].Values,
              Values({"20231231", "202401", VarArrayOf({"\x04", "20240128", "20240131"}), "20000101"}));
    EXPECT_EQ(runs[1].Values,
              Values({"20240131", "202402", VarArrayOf({"\x04", "20240225", "20240229"}), "20000101"}));
}

TEST(PeriodicScheduleTest, ValuesThatTheRulesCannotShiftAreNoValues)
{
    const Variant p = Period("08:00", EveryDays("1"), NoEnd("20240101"));
    const Variant values = Values({"20240101"});
    struct Case { Variant d; bool computed; const char* why; };
    // Values is optional. No rules, or a count of 0, leave the submitted values. An offset that is
    // not a number, a rule one field short so it has no position, or a count that is not a number
    // leave no values.
    const Case cases[] = {
        {Variant(), true, "no rules: the values as submitted"},
        {Rules({}), true, "an empty rule array"},
        {Rules({Rule({"1", "ed01", "Y", "x", "1", "0", "0", "D", "1"})}), false, "an offset that is no number"},
        {Rules({Rule({"1", "ed01", "Y", "0", "0", "0", "1", "D"})}), false, "a rule without a position"},
        {VarArrayOf({"many", "x"}), false, "a count that is no number"},
    };
    for (const auto& c : cases) {
        // A run is still produced when its values cannot be computed.
        const auto first = Schedule(p, Utc(2024, 1, 1), TimeZone::Utc(), c.d, values).First();
        ASSERT_TRUE(first) << c.why;
        EXPECT_EQ(first->Values.has_value(), c.computed) << c.why;
    }
}

TEST(PeriodicScheduleTest, DaylightSavingMovesTheClockNotTheRule)
{
    // Berlin switches to summer time on the last Sunday of March and back on the last Sunday of
    // October, both at 01:00 UTC.
    const TimeZone berlin = *TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case { Variant p; UnixSeconds submitted; Texts expected; std::vector<UnixSeconds> instants; const char* why; };
    // Day patterns ignore the submission, given as 0 here. On 31 March 02:30 does not exist, so
    // the run falls at 03:00, which is 01:00 UTC. Hours add 3600 seconds: a submission at 00:30
    // UTC reads 01:30 local, so the next run at 01:30 UTC already reads 03:30.
    const Case cases[] = {
        {Period("02:30", EveryDays("1"), NoEnd("20240330")), 0,
         {"20240330 02:30", "20240331 03:00", "20240401 02:30"},
         {Utc(2024, 3, 30, 1, 30), Utc(2024, 3, 31, 1), Utc(2024, 4, 1, 0, 30)},
         "a run time the clock skips runs at the first minute after it"},
        {Period("02:30", EveryDays("1"), NoEnd("20241026")), 0,
         {"20241026 02:30", "20241027 02:30", "20241028 02:30"},
         {Utc(2024, 10, 26, 0, 30), Utc(2024, 10, 27, 0, 30), Utc(2024, 10, 28, 1, 30)},
         "a run time the clock repeats runs once, at its first occurrence"},
        {Period("00:00", EveryHours(1), NoEnd("20240331")), Utc(2024, 3, 31, 0, 30),
         {"20240331 01:30", "20240331 03:30", "20240331 04:30"},
         {Utc(2024, 3, 31, 0, 30), Utc(2024, 3, 31, 1, 30), Utc(2024, 3, 31, 2, 30)},
         "hours count elapsed time"},
    };
    for (const auto& c : cases) {
        const auto runs = Schedule(c.p, c.submitted, berlin).FirstRuns(3);
        EXPECT_EQ(Starts(runs), c.expected) << c.why;
        std::vector<UnixSeconds> instants;
        // Comparing instants catches a matching local time with a wrong offset.
        for (const auto& r : runs) instants.push_back(r.Instant);
        EXPECT_EQ(instants, c.instants) << c.why;
    }
}

TEST(PeriodicScheduleTest, MissedRunsRunOnceAndTheRuleGoesOn)
{
    struct Case { Variant p; UnixSeconds now; const char* runNow; const char* next; int runNowNumber; const char* why; };
    // Schedules are submitted at 00:00 UTC on 1 January. Daily runs and a present of 5 January
    // 09:00 leave runs 1 to 5 due, and only the latest, number 5, runs now. For hours, runs at
    // 00:00, 01:30 and so on reach 09:00 as number 7; an end date of 1 January stops at 22:30,
    // number 16. Monthly day 31 reaches 30 April as number 4.
    const Case cases[] = {
        {Period("08:00", EveryDays("1"), NoEnd("20240101")), Utc(2024, 1, 5, 9), "20240105 08:00", "20240106 08:00", 5,
         "the latest missed run, then the next one of the rule"},
        {Period("08:00", EveryDays("1"), NoEnd("20240101")), Utc(2024, 1, 5, 7), "20240104 08:00", "20240105 08:00", 4,
         "the present lies before the day's run"},
        {Period("08:00", EveryDays("1"), After("20240101", "3")), Utc(2024, 1, 5, 9), "20240103 08:00", "", 3,
         "the range ended during the downtime"},
        {Period("08:00", OnDay("1", "31"), NoEnd("20240101")), Utc(2024, 5, 2), "20240430 08:00", "20240531 08:00", 4,
         "the rule's dates do not shift to the late start"},
        {Period("08:00", EveryHours(1.5), NoEnd("20240101")), Utc(2024, 1, 1, 10), "20240101 09:00", "20240101 10:30", 7,
         "hours: counted out from the due run"},
        {Period("08:00", EveryHours(1.5), Until("20240101", "20240101")), Utc(2024, 1, 3), "20240101 22:30", "", 16,
         "hours: the last run before the end date passed"},
        {Period("08:00", EveryDays("1"), NoEnd("20240101")), Utc(2023, 12, 31), "", "20240101 08:00", 0,
         "not yet due: nothing runs now"},
    };
    for (const auto& c : cases) {
        const PeriodicSchedule s = Schedule(c.p, Utc(2024, 1, 1));
        const MissedRuns missed = s.CatchUp(*s.First(), c.now);
        // A missing RunNow or Next compares as an empty text, and a missing RunNow's number as 0.
        EXPECT_EQ(missed.RunNow ? FormatDateTime("yyyymmdd hh:nn", missed.RunNow->Local) : "", c.runNow) << c.why;
        EXPECT_EQ(missed.RunNow ? missed.RunNow->Number : 0, c.runNowNumber) << c.why;
        EXPECT_EQ(missed.Next ? FormatDateTime("yyyymmdd hh:nn", missed.Next->Local) : "", c.next) << c.why;
    }
}

TEST(PeriodicScheduleTest, SchedulesThatCannotRunAreRefused)
{
    const Variant pattern = EveryDays("1");
    const Variant range = NoEnd("20240101");
    struct Case { Variant p; const char* why; };
    // Read refuses each case by returning no value. 0.0001 hours is 0.36 seconds, which is below a
    // second, and 20240230 names no calendar day.
    const Case cases[] = {
        {Variant(), "no schedule"},
        {VarArrayOf({"N", "08:00", pattern, range}), "not periodic"},
        {VarArrayOf({"Y", "08:00", pattern}), "no range"},
        {Period("24:00", pattern, range), "hour out of range"},
        {Period("08:60", pattern, range), "minute out of range"},
        {Period("0800", pattern, range), "no colon"},
        {Period("", pattern, range), "no run time"},
        {Period("08:00", VarArrayOf({9, "1"}), range), "unknown style"},
        {Period("08:00", EveryDays("0"), range), "interval zero"},
        {Period("08:00", EveryDays("-"), range), "half-typed interval"},
        {Period("08:00", EveryWeeks("1", 7), range), "no such weekday"},
        {Period("08:00", OnDay("1", "32"), range), "no such day"},
        {Period("08:00", OnWeekday("0", 1, 1), range), "every zero months"},
        {Period("08:00", VarArrayOf({2, "1"}), range), "monthly without its parameters"},
        {Period("08:00", EveryHours(0), range), "zero hours"},
        {Period("08:00", EveryHours(-1.5), range), "negative hours"},
        {Period("08:00", EveryHours(0.0001), range), "below a second"},
        {Period("08:00", VarArrayOf({3, "abc"}), range), "hours that are no number"},
        {Period("08:00", pattern, NoEnd("20240230")), "start that is no date"},
        {Period("08:00", pattern, NoEnd("")), "no start"},
        {Period("08:00", pattern, After("20240101", "0")), "zero runs"},
        {Period("08:00", pattern, VarArrayOf({"20240101", 1})), "a count missing"},
        {Period("08:00", pattern, Until("20240101", "")), "no end date"},
        {Period("08:00", pattern, VarArrayOf({"20240101", 7})), "unknown range"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PeriodicSchedule::Read(c.p, Variant(), Variant(), 0, TimeZone::Utc())) << c.why;
}

}  // namespace
}  // namespace qvn
