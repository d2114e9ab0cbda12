/*
 * Checks how TJobDesk accepts or refuses submissions. A ticket is answered only after the job is
 * stored, and malformed or foreign parameters come back as "ERROR" with a reason in ErrorDescript.
 * A run time in the fixture's local zone becomes a UTC due time, and urgent jobs go before plain
 * ones. Users see only their own jobs, and a resent submission key returns the first ticket. The
 * fixture clock stays at 1 March 2024 00:00 UTC unless a test moves it.
 */
#include <functional>

#include "JobWorker.h"
#include "jobs/JobQueueFixture.h"

namespace qvn::test {
namespace {

using JobSubmissionTest = JobQueueTest;

constexpr int64_t kHourMs = 3600 * 1000;

TEST_P(JobSubmissionTest, AJobIsStoredBeforeItsTicketIsAnswered)
{
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    // Tickets are eight-digit zero-padded job numbers, and the first job on the new tables is 1.
    ASSERT_EQ(ticket, "00000001");
    // A desk on another connection (another server, a restarted one) sees it.
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Queued);
    EXPECT_EQ(job.ProgramID, "QVTEST");
    EXPECT_EQ(job.UserID, "U01");
    // A job to run now is due at the clock's current value.
    EXPECT_EQ(job.DueAt, now_.load());
    EXPECT_EQ(job.TimeZone, setup_.TimeZone);
    EXPECT_EQ(job.RunCount, 0);
}

struct RefusedJob {
    const char* name;
    std::function<Variant()> params;
    const char* reason;
    // Direct processing runs a job once, so its schedule is not read.
    bool refusedForDirectRun = true;
};

TEST_P(JobSubmissionTest, MalformedOrForeignJobsAreRefusedWithTheirReason)
{
    // Turns a change to a default TestJob into a parameter factory, so each case starts from valid
    // parameters and breaks one thing.
    const auto with = [](std::function<void(TestJob&)> change) {
        return [change] {
            TestJob job;
            change(job);
            return JobParamsOf(job);
        };
    };
    const RefusedJob cases[] = {
        {"not an array", [] { return Variant("job"); }, "not an array"},
        {"short header",
         [] {
             Variant params = JobParamsOf({});
             // Cuts the header array to upper bound 5, so it keeps items 1..5, fewer than the nine
             // required.
             params[0].ArrayRef().Redim(5);
             return params;
         },
         "at least 9 items"},
        {"program ID naming a path", with([](TestJob& j) { j.ProgramID = "../../tmp/X"; }), "letters and digits"},
        {"unknown run mode", with([](TestJob& j) { j.RunMode = 7; }), "must be 0, 1 or 2"},
        {"run time missing",
         [] {
             TestJob job;
             job.RunMode = 2;
             Variant params = JobParamsOf(job);
             // Run mode 2 needs header item 11; nulling it leaves the run time missing.
             params[0][11] = Variant::Null();
             return params;
         },
         "run time (header item 11) is missing"},
        {"another user", with([](TestJob& j) { j.UserID = "U02"; }), "user and company logged in"},
        {"another company", with([](TestJob& j) { j.CompanyCode = "C02"; }), "user and company logged in"},
        {"periodic without schedule", with([](TestJob& j) { j.ProgramType = "b"; }), "needs its schedule"},
        {"unreadable schedule", with([](TestJob& j) {
             j.ProgramType = "b";
             j.RunMode = 2;
             VarArray p(0, 3);
             p.Put(0, Variant("Y"));
             // An hour of 25 and a minute of 99 cannot be read as a time.
             p.Put(1, Variant("25:99"));
             j.Schedule = Variant(std::move(p));
             j.Rules = DateRules("0", 0, 0, 0);
         }),
         "schedule of the periodic job cannot be read", false},
    };
    for (const RefusedJob& c : cases) {
        SCOPED_TRACE(c.name);
        auto desk = Desk();
        EXPECT_EQ(desk->Request(c.params()), "ERROR");
        EXPECT_NE(desk->ErrorDescript().find(c.reason), std::string::npos) << desk->ErrorDescript();
        // A refused job leaves no row behind.
        EXPECT_TRUE(desk->ListJobs().empty());
        if (c.refusedForDirectRun) {
            EXPECT_EQ(desk->Request1(c.params(), "PC01"), "ERROR");
        }
    }
}

TEST_P(JobSubmissionTest, AJobAtATimeIsDueAtThatLocalTime)
{
    struct Case {
        const char* name;
        TDateTime local;
        int64_t dueUtc;
    };
    // Due times in ms from the CET/CEST zone of SetUp: 09:30 CET on 1 March is 08:30 UTC, 17 half
    // hours on; 31 March is 30 days on, and 03:00 CEST is 01:00 UTC; 27 October is 240 days on,
    // and 02:30 CEST is 00:30 UTC.
    const Case cases[] = {
        {"winter time", EncodeDate(2024, 3, 1) + EncodeTime(9, 30, 0, 0).Value, kMarch1st2024 + 17 * kHourMs / 2},
        // The clock jumps from 02:00 to 03:00: the first valid minute after.
        {"skipped hour", EncodeDate(2024, 3, 31) + EncodeTime(2, 30, 0, 0).Value,
         kMarch1st2024 + 30 * 24 * kHourMs + kHourMs},
        // 02:30 occurs twice: the first one, still in summer time.
        {"repeated hour", EncodeDate(2024, 10, 27) + EncodeTime(2, 30, 0, 0).Value,
         kMarch1st2024 + 240 * 24 * kHourMs + kHourMs / 2},
    };
    auto desk = Desk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestJob job;
        job.RunMode = 2;
        job.RunAt = c.local;
        EXPECT_EQ(Job(desk->Request(JobParamsOf(job))).DueAt, c.dueUtc);
    }
}

TEST_P(JobSubmissionTest, AJobAtATimeWaitsForItAndAJobToRunNowGoesFirst)
{
    auto desk = Desk();
    TestJob later;
    later.RunMode = 2;
    later.RunAt = EncodeDate(2024, 3, 1) + EncodeTime(2, 0, 0, 0).Value;  // 01:00 UTC
    const std::string atTime = desk->Request(JobParamsOf(later));
    const std::string queued = desk->Request(JobParamsOf({}));
    TestJob now;
    now.RunMode = 1;
    const std::string urgent = desk->Request(JobParamsOf(now));

    TJobWorker worker(setup_, "w1");
    // RunMode 1 runs first although it was submitted last.
    ASSERT_TRUE(worker.RunOnce());
    EXPECT_EQ(Job(urgent).State, TJobState::Succeeded);
    ASSERT_TRUE(worker.RunOnce());
    EXPECT_EQ(Job(queued).State, TJobState::Succeeded);
    // The job at 01:00 UTC is not yet due at 00:00, so the pass finds nothing.
    EXPECT_FALSE(worker.RunOnce());
    EXPECT_EQ(Job(atTime).State, TJobState::Queued);

    now_ = kMarch1st2024 + kHourMs;
    EXPECT_TRUE(worker.RunOnce());
    EXPECT_EQ(Job(atTime).State, TJobState::Succeeded);
}

TEST_P(JobSubmissionTest, AUserSeesOnlyOwnJobs)
{
    const std::string mine = Desk()->Request(JobParamsOf({}));
    TestJob theirs;
    theirs.UserID = "U02";
    const std::string other = Desk("U02")->Request(JobParamsOf(theirs));
    ASSERT_NE(other, "ERROR");

    auto desk = Desk();
    EXPECT_TRUE(desk->GetJob(mine));
    EXPECT_FALSE(desk->GetJob(other));
    // A string that is no ticket yields nothing rather than throwing.
    EXPECT_FALSE(desk->GetJob("not a ticket"));
    const auto jobs = desk->ListJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Ticket, mine);
}

TEST_P(JobSubmissionTest, ASubmissionSentAgainUnderItsKeyIsStoredOnceAndOnlyForItsOwnUser)
{
    const std::string first = Desk()->Request(JobParamsOf({}), "k-1");
    ASSERT_NE(first, "ERROR");
    EXPECT_EQ(Desk()->Request(JobParamsOf({}), "k-1"), first);  // the client lost the answer and asks again
    EXPECT_NE(Desk()->Request(JobParamsOf({}), "k-2"), first);
    EXPECT_NE(Desk()->Request1(JobParamsOf({}), "pc", "k-1"), first) << "a registration is another submission";
    TestJob theirs;
    theirs.UserID = "U02";
    const std::string other = Desk("U02")->Request(JobParamsOf(theirs), "k-1");
    ASSERT_NE(other, "ERROR");
    EXPECT_NE(other, first) << "another user's key never answers this user's job";
    // k-1, k-2 and the registration make three jobs for U01; the repeat of k-1 added none.
    EXPECT_EQ(Desk()->ListJobs().size(), 3u);
}

QVN_INSTANTIATE_DB_TEST(JobSubmissionTest);

}  // namespace
}  // namespace qvn::test
