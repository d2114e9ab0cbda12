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
        if (c.behave) c.behave(Program(c.programID));
        setup_.RunLimitMs = c.limitMs;
        TestJob spec;
        spec.ProgramID = c.programID;
        const std::string ticket = desk->Request(JobParamsOf(spec));
        ASSERT_EQ(Drain(), 1);
        const TJobRecord job = Job(ticket);
        EXPECT_EQ(job.State, c.state);
        EXPECT_TRUE(Contains(job.ResultText, c.text)) << job.ResultText;
        EXPECT_EQ(job.RunCount, 1);
        EXPECT_TRUE(job.StartedAt && job.EndedAt);
    }
}

TEST_P(JobRunTest, TheServerProgramGetsTheBatchJobArray)
{
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    ASSERT_EQ(Drain(), 1);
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
    EXPECT_EQ(Drain(), 0);  // never taken by the queue's workers

    Variant values = JobParamsOf({})[2];
    const auto exec = [&](TJobDesk& d) {
        d.ExecSvrDLL(ticket, "QVTEST", "", "C01", "U01", "QVTESTS.Class1", "B", "db1", values, 1, ticket + "0001", 3);
    };
    EXPECT_THROW(exec(*Desk("U02")), EJobFailed);  // another user's job
    exec(*desk);
    EXPECT_EQ(Job(ticket).State, TJobState::Succeeded);
    EXPECT_THROW(exec(*desk), EJobFailed);  // not run twice
    EXPECT_EQ(Executions().size(), 1u);

    desk->UpdateStatus1(ticket, "done: 3 objects", EncodeDate(2024, 3, 1) + EncodeTime(1, 0, 0, 0).Value);
    const TJobRecord job = Job(ticket);
    EXPECT_EQ(job.State, TJobState::Reported);
    EXPECT_EQ(job.ResultText, "done: 3 objects");
    EXPECT_EQ(job.EndedAt, kMarch1st2024);  // 01:00 in winter time
    desk->UpdateStatus1("ERROR", "refused", EncodeDate(2024, 3, 1));  // the ticket of a refused registration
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
        FAIL() << "the run did not raise";
    } catch (const EJobFailed& e) {
        EXPECT_TRUE(Contains(e.Message(), "no payable objects")) << e.Message();
    }
    EXPECT_TRUE(Contains(desk->ErrorDescript(), "no payable objects"));
    EXPECT_EQ(Job(ticket).State, TJobState::Failed);
}

QVN_INSTANTIATE_DB_TEST(JobRunTest);

}  // namespace
}  // namespace qvn::test
