/*
 * Tests PreviewRuns, which lists the coming runs of a periodic schedule and, for each run, the
 * condition values the job's date rules give on that run day. A schedule is the four-item array
 * Period builds: a Y flag, the start time, a repeat pattern and a date range. The list is capped
 * by a count and starts from a submission time in a time zone, or from the clock when none is
 * given. Lines flattens each run so a case compares one string per run.
 */
#include "batch/RunPreview.h"

#include <gtest/gtest.h>

#include "platform/Edition.h"
#include "support/VariantPrinting.h"

namespace qvn {
namespace {

UnixSeconds Utc(int y, int m, int d, int h = 0, int mi = 0)
{
    // The difference between EncodeDate's day serial and a fixed day offset becomes whole seconds,
    // then the hours and minutes are added: Utc(2024,1,31,22,45) adds 81900 seconds to its day.
    return static_cast<UnixSeconds>(EncodeDate(y, m, d).Value - 25569.0) * 86400 + h * 3600 + mi * 60;
}

Variant Period(Variant pattern, Variant range) { return VarArrayOf({"Y", "08:00", pattern, range}); }

// A job of two conditions: the year-month ed01 is the month before the run's,
// and the range sp02 runs from the first of the run's month to the run day.
Variant JobRules()
{
    const std::string yearMonth = "1\x03" "ed01\x03Y\x03-1\x03" "1\x03" "0\x03" "0\x03M\x03" "1";
    const std::string monthToDate = "0\x03sp02\x03Y\x03" "0\x03" "1\x03" "1\x03" "0\x03Y\x03" "0\x03" "0\x03" "0\x03"
                                    "0\x03" "D\x03" "2";
    return VarArrayOf({2, yearMonth, monthToDate});
}

Variant JobValues()
{
    // One-based so items 1 and 2 line up with the two conditions. Lines prints item 2's items 1
    // and 2 as the range bounds.
    Variant v = VarArrayCreate(1, 2);
    v[1] = "202001";
    v[2] = VarArrayOf({"\x04", "20200101", "20200131"});
    return v;
}

// One line per run: local start, then the values the run gets.
std::vector<std::string> Lines(const std::vector<PeriodicRun>& runs)
{
    std::vector<std::string> lines;
    for (const auto& r : runs) {
        const Variant& v = *r.Values;
        lines.push_back(FormatDateTime("yyyymmdd hh:nn", r.Local) + " " + v[1].ToString() + " " + v[2][1].ToString() +
                        "-" + v[2][2].ToString());
    }
    return lines;
}

TEST(PreviewRunsTest, RunDatesAndTheValuesEachRunGets)
{
    using Lines_ = std::vector<std::string>;
    struct Case { Variant p; int count; Lines_ expected; const char* why; };
    // Every case is submitted on 31 January 2024 at 22:45 UTC. Day 31 falls back to each month's
    // last day, and the weekly range ends after two runs though five were asked. The
    // every-1.5-hours case begins at the submission time, not at 08:00.
    const Case cases[] = {
        {Period(VarArrayOf({2, VarArrayOf({0, "1", "31"})}), VarArrayOf({"20240101", 0})), 4,
         {"20240131 08:00 202312 20240101-20240131", "20240229 08:00 202401 20240201-20240229",
          "20240331 08:00 202402 20240301-20240331", "20240430 08:00 202403 20240401-20240430"},
         "day 31 every month"},
        {Period(VarArrayOf({2, VarArrayOf({0, "12", "29"})}), VarArrayOf({"20230301", 0})), 3,
         {"20240229 08:00 202401 20240201-20240229", "20250228 08:00 202501 20250201-20250228",
          "20260228 08:00 202601 20260201-20260228"},
         "29 February"},
        {Period(VarArrayOf({2, VarArrayOf({1, "1", 4, 5})}), VarArrayOf({"20240101", 0})), 3,
         {"20240126 08:00 202312 20240101-20240126", "20240223 08:00 202401 20240201-20240223",
          "20240329 08:00 202402 20240301-20240329"},
         "last Friday every month"},
        {Period(VarArrayOf({1, VarArrayOf({"1", 1})}), VarArrayOf({"20240122", 1, "2"})), 5,
         {"20240122 08:00 202312 20240101-20240122", "20240129 08:00 202312 20240101-20240129"},
         "every Monday, after two runs"},
        {Period(VarArrayOf({0, "10"}), VarArrayOf({"20240115", 2, "20240204"})), 5,
         {"20240115 08:00 202312 20240101-20240115", "20240125 08:00 202312 20240101-20240125",
          "20240204 08:00 202401 20240201-20240204"},
         "every ten days until a date, the end date included"},
        {Period(VarArrayOf({3, 1.5}), VarArrayOf({"20240131", 0})), 3,
         {"20240131 22:45 202312 20240101-20240131", "20240201 00:15 202401 20240201-20240201",
          "20240201 01:45 202401 20240201-20240201"},
         "every 1.5 hours across midnight: the values follow the new day"},
    };
    for (const auto& c : cases) {
        const auto runs = PreviewRuns(c.p, JobRules(), JobValues(), c.count, Utc(2024, 1, 31, 22, 45), TimeZone::Utc());
        EXPECT_EQ(Lines(runs), c.expected) << c.why;
    }
}

TEST(PreviewRunsTest, SchedulesThatCannotRunPreviewNothing)
{
    // An empty schedule, a zero-day step, a non-numeric hour step and a start time without minutes
    // each preview nothing.
    const Variant cases[] = {Variant(), VarArrayOf({"Y", "08:00", VarArrayOf({0, "0"}), VarArrayOf({"20240101", 0})}),
                             VarArrayOf({"Y", "08:00", VarArrayOf({3, "x"}), VarArrayOf({"20240101", 0})}),
                             VarArrayOf({"Y", "8", VarArrayOf({0, "1"}), VarArrayOf({"20240101", 0})})};
    for (const auto& p : cases) EXPECT_TRUE(PreviewRuns(p, JobRules(), JobValues(), 3, 0, TimeZone::Utc()).empty()) << VarDebugText(p);
}

TEST(PreviewRunsTest, WithoutASubmissionTimeTheClockGivesIt)
{
    // The every-N-hours pattern is only tested in a full edition build.
    static_assert(!kBasicEdition, "the every-N-hours style belongs to the full edition");
    SetClock([] { return EncodeDate(2024, 5, 6) + EncodeTime(7, 0, 0, 0).Value; });
    const auto runs = PreviewRuns(Period(VarArrayOf({3, 2.0}), VarArrayOf({"20240506", 0})), Variant(), JobValues(), 2);
    // The clock is restored before the assertions, so a failing ASSERT cannot leave it set for
    // later tests.
    SetClock(nullptr);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn", runs[0].Local), "20240506 07:00");
    EXPECT_EQ(FormatDateTime("yyyymmdd hh:nn", runs[1].Local), "20240506 09:00");
}

}  // namespace
}  // namespace qvn
