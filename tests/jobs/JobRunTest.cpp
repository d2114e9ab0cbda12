/*
 * Runs jobs through the fixture's workers and desks and checks what each outcome leaves in the job
 * record. The outcomes covered are success, a raising, crashing or hanging server program, a
 * missing library, a broken runner path and corrupted parameters. Direct jobs, registered with
 * Request1 and run through ExecSvrDLL, are checked separately. They are ignored by the queue's
 * workers and run once, only for their own user. They take the client's report through
 * UpdateStatus1, and the workers fail them once the run limit plus a lease span has passed without
 * a report.
 */
#include <functional>

#include "JobErrors.h"
#include "jobs/JobQueueFixture.h"

namespace qvn::test {
namespace {

using JobRunTest = JobQueueTest;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_P(JobRunTest, EachOutcomeOfTheServerProgramIsRecordedInTheJob)
{
    struct Case {
        const char* name;
        const char* programID;
        std::function<void(ServerProgramDouble&)> behave;
        TJobState state;
        const char* text;
        // Per-case run limit; the hanging case lowers it to 500 ms so the test does not wait the
        // default minute.
        int limitMs = 60000;
    };
    const Case cases[] = {
        {"succeeds", "OKAY", [](ServerProgramDouble& p) { p.AnswerResult("12 balances written"); },
         TJobState::Succeeded, "12 balances written"},
        {"raises", "RAISES", [](ServerProgramDouble& p) { p.RaiseWith("the month is closed"); }, TJobState::Failed,
         "the month is closed"},
        {"crashes", "CRASHES", [](ServerProgramDouble& p) { p.Crash(); }, TJobState::Failed, "stopped with signal"},
        {"hangs", "HANGS", [](ServerProgramDouble& p) { p.Hang(); }, TJobState::Failed, "did not finish within",
         500},
        {"is missing", "MISSING", nullptr, TJobState::Failed, "MISSINGS.so was not found"},
    };
    auto desk = Desk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own program ID, so one case's behaviour does not carry into the next;
        // MISSING gets no double, so its library file does not exist.
        if (c.behave) c.behave(Program(c.programID));
        setup_.RunLimitMs = c.limitMs;
        TestJob submitted;
        submitted.ProgramID = c.programID;
        const std::string ticket = desk->Request(JobParamsOf(submitted));
        ASSERT_EQ(Drain(), 1);
        const TJobRecord job = Job(ticket);
        EXPECT_EQ(job.State, c.state);
        EXPECT_TRUE(Contains(job.ResultText, c.text)) << job.ResultText;
        // Every outcome, failure included, counts as exactly one run with both start and end
        // recorded.
        EXPECT_EQ(job.RunCount, 1);
        EXPECT_TRUE(job.StartedAt && job.EndedAt);
    }
}

TEST_P(JobRunTest, ABrokenInstallationOrJobRowFailsTheJobWithTheReason)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& ticket)> breakIt;
        const char* text;
    };
    const Case cases[] = {
        {"run program missing", [this](const std::string&) { setup_.RunnerProgram = "/nonexistent/qvjobrun"; },
         "could not be started"},
        {"parameters not hexadecimal",
         [this](const std::string& ticket) {
             // The ticket is the decimal job number, so "00000001" selects JOBNO 1.
             db_->Execute("UPDATE QVJOB SET PARAMS = 'zz' WHERE JOBNO = :J", {{"J", Variant(static_cast<int64_t>(std::stoll(ticket)))}});
         },
         "parameters cannot be read"},
        {"parameters cut short",
         [this](const std::string& ticket) {
             db_->Execute("UPDATE QVJOB SET PARAMS = '9301' WHERE JOBNO = :J", {{"J", Variant(static_cast<int64_t>(std::stoll(ticket)))}});
         },
         "parameters cannot be read"},
    };
    const std::string runner = setup_.RunnerProgram;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored each time because the first case overwrites it.
        setup_.RunnerProgram = runner;
        const std::string ticket = Desk()->Request(JobParamsOf({}));
        c.breakIt(ticket);
        ASSERT_EQ(Drain(), 1);
        const TJobRecord job = Job(ticket);
        EXPECT_EQ(job.State, TJobState::Failed);
        EXPECT_TRUE(Contains(job.ResultText, c.text)) << job.ResultText;
    }
    // None of the breakages let the program run.
    EXPECT_TRUE(Executions().empty());
}

TEST_P(JobRunTest, TheServerProgramGetsTheBatchJobArray)
{
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    ASSERT_EQ(Drain(), 1);
    // LastJob is the last job the double was handed; the checks below look for its parts as
    // substrings.
    const std::string job = Program().LastJob();
    // ticket, company, user, values, company database, job number, edition
    for (const std::string& part : {ticket, std::string("C01"), std::string("U01"), std::string("20240315"),
                                   std::string("db1"), ticket + "0001"})
        EXPECT_TRUE(Contains(job, part)) << part << " in " << job;
}

TEST_P(JobRunTest, ADirectJobRunsOnceOnRequestAndTakesTheClientsReport)
{
    auto desk = Desk();
    const std::string ticket = desk->Request1(JobParamsOf({}), "PC01");
    ASSERT_NE(ticket, "ERROR");
    EXPECT_EQ(Job(ticket).State, TJobState::Registered);
    EXPECT_EQ(Job(ticket).ComputerName, "PC01");
    // Drain finds nothing: a registered direct job waits for ExecSvrDLL.
    EXPECT_EQ(Drain(), 0);  // never taken by the queue's workers

    // Item 2 of the parameters is the values array, as JobParamsOf packs it.
    Variant values = JobParamsOf({})[2];
    const auto exec = [&](TJobDesk& d) {
        d.ExecSvrDLL(ticket, "QVTEST", "", "C01", "U01", "QVTESTS.Class1", "B", "db1", values, 1, ticket + "0001", 3);
    };
    EXPECT_THROW(exec(*Desk("U02")), EJobFailed);  // another user's job
    exec(*desk);
    EXPECT_EQ(Job(ticket).State, TJobState::Succeeded);
    EXPECT_THROW(exec(*desk), EJobFailed);  // not run twice
    EXPECT_EQ(Executions().size(), 1u);

    // The report time is client local time; 01:00 CET on 1 March becomes midnight UTC.
    desk->UpdateStatus1(ticket, "done: 3 objects", EncodeDate(2024, 3, 1) + EncodeTime(1, 0, 0, 0).Value);
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Reported);
    EXPECT_EQ(job.ResultText, "done: 3 objects");
    EXPECT_EQ(job.EndedAt, kMarch1st2024);  // 01:00 in winter time
    // Reporting on the ERROR ticket must not throw; nothing else is checked.
    desk->UpdateStatus1("ERROR", "refused", EncodeDate(2024, 3, 1));  // the ticket of a refused registration
}

// A client reports only a run that succeeded: a registered direct job that is
// never reported must not stay open. Once it could no longer be running, the
// queue's workers record it failed; what was reported or ran on the server
// stays as it is, and a report that comes too late changes nothing.
TEST_P(JobRunTest, ADirectJobTheClientNeverReportsFailsWhenItsLeaseRanOut)
{
    auto desk = Desk();
    const std::string unreported = desk->Request1(JobParamsOf({}), "PC01");
    const std::string reported = desk->Request1(JobParamsOf({}), "PC01");
    const std::string ranOnServer = desk->Request1(JobParamsOf({}), "PC01");
    desk->UpdateStatus1(reported, "done", EncodeDate(2024, 3, 1));
    Variant values = JobParamsOf({})[2];
    desk->ExecSvrDLL(ranOnServer, "QVTEST", "", "C01", "U01", "QVTESTS.Class1", "B", "db1", values, 1,
                     ranOnServer + "0001", 3);

    // Moves to exactly the run limit plus the lease span after registration; at that instant the
    // job still counts as possibly running.
    now_ += setup_.RunLimitMs + setup_.LeaseMs;
    EXPECT_EQ(Drain(), 0);
    EXPECT_EQ(Job(unreported).State, TJobState::Registered) << "the client may still be running it";
    now_ += 1;
    // One millisecond later the pass fails the unreported job but runs nothing, so it reports 0
    // runs.
    EXPECT_EQ(Drain(), 0);
    const TJobRecord failed = Job(unreported);
    EXPECT_EQ(failed.State, TJobState::Failed);
    EXPECT_EQ(failed.ResultText, "no report from the client: the run failed or was interrupted");
    // The failure is stamped with the clock of the pass that found it.
    EXPECT_EQ(failed.EndedAt, now_.load());
    EXPECT_EQ(Job(reported).State, TJobState::Reported);
    EXPECT_EQ(Job(reported).ResultText, "done");
    EXPECT_EQ(Job(ranOnServer).State, TJobState::Succeeded);

    // A report after the failure leaves the job failed.
    desk->UpdateStatus1(unreported, "late", EncodeDate(2024, 3, 1));
    EXPECT_EQ(Job(unreported).State, TJobState::Failed);
    EXPECT_EQ(Executions().size(), 1u);
}

TEST_P(JobRunTest, AFailedDirectRunRaisesWithTheReason)
{
    Program().RaiseWith("no payable objects");
    auto desk = Desk();
    const std::string ticket = desk->Request1(JobParamsOf({}), "PC01");
    Variant values = JobParamsOf({})[2];
    try {
        desk->ExecSvrDLL(ticket, "QVTEST", "", "C01", "U01", "QVTESTS.Class1", "B", "db1", values, 1,
                         ticket + "0001", 3);
        // Reached only if ExecSvrDLL returned normally.
        FAIL() << "the run did not raise";
    } catch (const EJobFailed& e) {
        EXPECT_TRUE(Contains(e.Message(), "no payable objects")) << e.Message();
    }
    // The desk also keeps the message for ErrorDescript after the throw.
    EXPECT_TRUE(Contains(desk->ErrorDescript(), "no payable objects"));
    EXPECT_EQ(Job(ticket).State, TJobState::Failed);
}

QVN_INSTANTIATE_DB_TEST(JobRunTest);

}  // namespace
}  // namespace qvn::test
