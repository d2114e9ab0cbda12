/*
 * Checks the queue's leases. A claim made through TJobStore::Claim holds a job until a given
 * instant. After that instant a worker's Drain or RunOnce takes the job again and counts another
 * attempt, while the stale holder's Finish is refused. The fixture's now_ clock is moved by hand
 * to step over lease ends, and runs are counted from the recording program double's execute
 * events. Forked and threaded workers share one database, so the tests also check that a killed
 * worker's run dies with it and that concurrent workers run each job exactly once.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "JobStore.h"
#include "JobWorker.h"
#include "JobWorkers.h"
#include "jobs/JobQueueFixture.h"
#include "support/Processes.h"

namespace qvn::test {
namespace {

using JobLeaseTest = JobQueueTest;

// Adds each ticket whose first job number (the ticket followed by "0001") appears in an execution
// event, once per such event; the multiset keeps duplicates, so a ticket run twice shows up twice.
// For tickets {"00000001","00000002"} and one event naming "000000010001", the result is
// {"00000001"}.
std::multiset<std::string> TicketsRun(const std::vector<std::string>& executions, const std::vector<std::string>& tickets)
{
    std::multiset<std::string> run;
    for (const std::string& e : executions)
        for (const std::string& t : tickets)
            if (e.find(t + "0001") != std::string::npos) run.insert(t);
    return run;
}

TEST_P(JobLeaseTest, AClaimedJobIsTakenAgainOnlyAfterItsLeaseRanOut)
{
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    TJobStore store(*db_);
    const int64_t leaseUntil = now_ + 5000;
    const auto dead = store.Claim("dead-worker", now_, leaseUntil);
    ASSERT_TRUE(dead);
    EXPECT_EQ(Job(ticket).State, TJobState::Running);

    // At exactly leaseUntil the lease still holds; only one millisecond later may w2 take the job,
    // which makes Attempts 2.
    now_ = leaseUntil;
    EXPECT_EQ(Drain("w2"), 0);  // never twice at once
    now_ = leaseUntil + 1;
    EXPECT_EQ(Drain("w2"), 1);
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Succeeded);
    EXPECT_EQ(job.WorkerID, "w2");
    EXPECT_EQ(job.Attempts, 2);
    // The worker that lost its lease can no longer record an outcome.
    EXPECT_FALSE(store.Finish(*dead, TJobState::Failed, "late", now_, std::nullopt));
    EXPECT_EQ(Job(ticket).State, TJobState::Succeeded);
    EXPECT_EQ(Executions().size(), 1u);
}

TEST_P(JobLeaseTest, AJobWhoseWorkerKeepsDyingIsGivenUp)
{
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    TJobStore store(*db_);
    // Three claims, each with a 10 ms lease that is let run out by moving the clock 11 ms, use up
    // the attempts without any execution.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(store.Claim("dying-" + std::to_string(attempt), now_, now_ + 10));
        now_ += 11;
    }
    // The pass counts as one run although it only records the job failed.
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(Job(ticket).State, TJobState::Failed);
    EXPECT_NE(Job(ticket).ResultText.find("not run again"), std::string::npos);
    EXPECT_TRUE(Executions().empty());
}

TEST_P(JobLeaseTest, AKilledWorkerTakesItsRunAlongAndLeavesTheJobToTheNext)
{
    Program().Hang();
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    const pid_t worker = fork();
    if (worker == 0) {
        TJobWorker(setup_, "doomed").RunOnce();
        _exit(0);
    }
    ASSERT_GT(worker, 0);
    // Killing only after the execute event appears means the job was claimed and its run was under
    // way.
    ASSERT_TRUE(Eventually([&] { return Executions().size() == 1; }));
    kill(worker, SIGKILL);
    waitpid(worker, nullptr, 0);
    // The hanging run dies with its worker instead of running on beside the next one.
    EXPECT_TRUE(Eventually([&] { return !AnyProcessNames(Program().Path()); }));

    Program().Reset();
    // The dead worker's lease still holds, so no one takes the job yet.
    EXPECT_EQ(Drain(), 0);
    now_ += setup_.LeaseMs + 1;  // one lease span, not the run limit
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(Job(ticket).State, TJobState::Succeeded);
    EXPECT_EQ(Job(ticket).Attempts, 2);
}

TEST_P(JobLeaseTest, ARestartedServerLosesNoQueuedOrRunningJob)
{
    std::vector<std::string> tickets;
    {
        auto desk = Desk();
        for (int i = 0; i < 3; ++i) tickets.push_back(desk->Request(JobParamsOf({})));
        TJobStore store(*db_);
        ASSERT_TRUE(store.Claim("stopped-server", now_, now_ + 5000));  // running when the server stopped
    }
    // Only the two unclaimed jobs run at first; the third waits until the 5000 ms lease taken
    // before the restart has passed.
    EXPECT_EQ(Drain("restarted"), 2);
    now_ += 5001;
    EXPECT_EQ(Drain("restarted"), 1);
    for (const std::string& t : tickets) EXPECT_EQ(Job(t).State, TJobState::Succeeded) << t;
    EXPECT_EQ(TicketsRun(Executions(), tickets), std::multiset<std::string>(tickets.begin(), tickets.end()));
}

TEST_P(JobLeaseTest, TwoWorkersOnOneQueueRunEveryJobOnce)
{
    std::vector<std::string> tickets;
    auto desk = Desk();
    for (int i = 0; i < 12; ++i) tickets.push_back(desk->Request(JobParamsOf({})));
    std::atomic<int> runs{0};
    const auto work = [&](const std::string& name) {
        TJobWorker worker(setup_, name);
        while (worker.RunOnce()) ++runs;
    };
    std::thread first(work, "w1"), second(work, "w2");
    first.join();
    second.join();
    EXPECT_EQ(runs, 12);
    EXPECT_EQ(TicketsRun(Executions(), tickets), std::multiset<std::string>(tickets.begin(), tickets.end()));
}

TEST_P(JobLeaseTest, WorkerThreadsTakeAJobAsSoonAsItIsQueuedAndStopWhenAsked)
{
    // With a poll interval of one day, finishing within Eventually shows that the Nudge wired to
    // JobQueued woke a thread.
    setup_.PollIntervalMs = 24 * 3600 * 1000;  // only the nudge can wake them in time
    std::string ticket;
    {
        TJobWorkers workers(setup_, 2, "thread");
        // Hooked up before Request, so queueing this job nudges the workers.
        setup_.JobQueued = [&] { workers.Nudge(); };
        ticket = Desk()->Request(JobParamsOf({}));
        EXPECT_TRUE(Eventually([&] { return Job(ticket).State == TJobState::Succeeded; }));
    }
    EXPECT_EQ(Executions().size(), 1u);
}

QVN_INSTANTIATE_DB_TEST(JobLeaseTest);

}  // namespace
}  // namespace qvn::test
