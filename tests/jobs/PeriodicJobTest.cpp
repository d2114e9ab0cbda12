/*
 * Checks periodic jobs, which have type "b", a schedule and date rules, against the fixture's
 * CET/CEST zone and hand-moved clock. Each run is due at its own local time, adjusted for days and
 * times that do not exist. Each run hands the program its own job number and a date condition
 * shifted by the rules. After downtime only the latest missed run is made, and a failed run leaves
 * the job queued for the next one.
 */
#include "jobs/JobQueueFixture.h"

namespace qvn::test {
namespace {

using PeriodicJobTest = JobQueueTest;

constexpr int64_t kHourMs = 3600 * 1000;
constexpr int64_t kDayMs = 24 * kHourMs;

// Zero-based Variant array with one slot per item.
Variant Array(std::initializer_list<Variant> items)
{
    VarArray a(0, static_cast<int>(items.size()) - 1);
    int i = 0;
    for (const Variant& v : items) a.Put(i++, v);
    return Variant(std::move(a));
}

// The schedule array is [flag, time, pattern, range]; run mode 2 makes the job wait for its time.
TestJob Periodic(const char* time, Variant pattern, Variant range, Variant rules)
{
    TestJob job;
    job.ProgramType = "b";
    job.RunMode = 2;
    job.Schedule = Array({Variant("Y"), Variant(time), std::move(pattern), std::move(range)});
    job.Rules = std::move(rules);
    return job;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_P(PeriodicJobTest, EachRunComesAtItsTimeWithItsOwnShiftedValues)
{
    // Day 31 of every month at 02:30, three runs; the date condition is the
    // last day of the month before the run.
    const TestJob spec = Periodic("02:30", Array({Variant(2), Array({Variant(0), Variant("1"), Variant("31")})}),
                                  Array({Variant("20240301"), Variant(1), Variant("3")}), DateRules("1", -1, 2, 0));
    struct Run {
        const char* jobNumber;
        int64_t dueUtc;
        const char* value;
    };
    // Due times in UTC: 31 March is 30 days after 1 March; 30 April and 31 May are 60 and 91 days
    // after, at 02:30 CEST, which is 00:30 UTC.
    const Run runs[] = {
        // 02:30 does not exist on 31 March (summer time begins): 03:00 summer time.
        {"0001", kMarch1st2024 + 30 * kDayMs + kHourMs, "20240229"},
        // Day 31 does not exist in April: its last day.
        {"0002", kMarch1st2024 + 60 * kDayMs + kHourMs / 2, "20240331"},
        {"0003", kMarch1st2024 + 91 * kDayMs + kHourMs / 2, "20240430"},
    };
    const std::string ticket = Desk()->Request(JobParamsOf(spec));
    ASSERT_NE(ticket, "ERROR");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.jobNumber);
        ASSERT_EQ(Job(ticket).DueAt, run.dueUtc);
        // One millisecond early nothing runs; at the due time exactly one run is made.
        now_ = run.dueUtc - 1;
        EXPECT_EQ(Drain(), 0);
        now_ = run.dueUtc;
        EXPECT_EQ(Drain(), 1);
        const std::string job = Program().LastJob();
        EXPECT_TRUE(Contains(job, ticket + run.jobNumber)) << job;
        EXPECT_TRUE(Contains(job, run.value)) << job;
    }
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Succeeded);  // after three runs nothing is left
    EXPECT_EQ(job.RunCount, 3);
    // Far later still nothing runs, because the range allowed three runs.
    now_ += 400 * kDayMs;
    EXPECT_EQ(Drain(), 0);
}

TEST_P(PeriodicJobTest, AfterADowntimeTheLatestMissedRunIsMadeOnceAndTheRuleGoesOn)
{
    // Every day at 08:00 from 1 March; the date condition is the day before the run.
    const std::string ticket = Desk()->Request(JobParamsOf(
        Periodic("08:00", Array({Variant(0), Variant("1")}), Array({Variant("20240301"), Variant(0)}),
                 DateRules("0", 0, 0, -1))));
    // 08:00 CET on 1 March is 07:00 UTC.
    ASSERT_EQ(Job(ticket).DueAt, kMarch1st2024 + 7 * kHourMs);
    // 11:00 UTC on 5 March is 12:00 CET; the 08:00 run of that day is the latest missed one, and
    // its date condition is 4 March.
    now_ = kMarch1st2024 + 4 * kDayMs + 11 * kHourMs;  // 5 March, 12:00: four runs missed
    EXPECT_EQ(Drain(), 1);
    EXPECT_TRUE(Contains(Program().LastJob(), "20240304")) << Program().LastJob();
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Queued);
    EXPECT_EQ(job.DueAt, kMarch1st2024 + 5 * kDayMs + 7 * kHourMs);  // 6 March, 08:00
}

TEST_P(PeriodicJobTest, AFailedRunKeepsTheSchedule)
{
    Program().RaiseWith("the month is closed");
    const std::string ticket = Desk()->Request(JobParamsOf(
        Periodic("08:00", Array({Variant(0), Variant("2")}), Array({Variant("20240301"), Variant(0)}),
                 DateRules("0", 0, 0, 0))));
    now_ = Job(ticket).DueAt;
    EXPECT_EQ(Drain(), 1);
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Queued);
    EXPECT_TRUE(Contains(job.ResultText, "the month is closed"));
    // The next run comes two days after the failed one, so the failure did not stop the schedule.
    EXPECT_EQ(job.DueAt, now_ + 2 * kDayMs);
}

QVN_INSTANTIATE_DB_TEST(PeriodicJobTest);

}  // namespace
}  // namespace qvn::test
