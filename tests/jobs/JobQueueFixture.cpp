/*
 * Sets up the queue fixture. SetUp creates the job tables on the test database and fills setup_,
 * so every desk and worker the tests build shares that database, the folder of the program doubles
 * and the hand-moved now_ clock. Desk, Drain, Job and Executions are thin helpers over TJobDesk,
 * TJobWorker and the recording doubles. JobParamsOf and DateRules build job parameters as nested
 * Variant arrays.
 */
#include "jobs/JobQueueFixture.h"

#include "JobTables.h"
#include "JobWorker.h"

namespace qvn::test {

namespace {

// Bounds run from low upward, one slot per item: low 1 with three items gives bounds 1..3, and low
// 0 gives 0..2.
Variant Array(int low, std::initializer_list<Variant> items)
{
    VarArray a(low, low + static_cast<int>(items.size()) - 1);
    int i = low;
    for (const Variant& v : items) a.Put(i++, v);
    return Variant(std::move(a));
}

}  // namespace

Variant JobParamsOf(const TestJob& job)
{
    const bool periodic = !job.Schedule.IsEmpty();
    Variant header = Array(1, {Variant(job.ProgramID), Variant(12), Variant(3), Variant(job.CompanyCode),
                               Variant(job.UserID), Variant("db1"), Variant(EncodeDate(2024, 3, 1)),
                               Variant(job.ProgramID + "S.Class1"), Variant(job.ProgramType), Variant(job.RunMode),
                               Variant(job.RunAt), Variant("")});
    Variant captions = Array(1, {Array(0, {Variant("a"), Variant("ed1")}), Array(0, {Variant("b"), Variant("chkLog")}),
                                 Array(0, {Variant("c"), Variant("edDate1")})});
    Variant values = Array(1, {Variant("v1"), Variant("N"), Variant("20240315")});
    // A one-off job is three arrays at 0..2; a periodic one appends the schedule and rules at 3
    // and 4.
    if (!periodic) return Array(0, {header, captions, values});
    return Array(0, {header, captions, values, job.Schedule, job.Rules});
}

Variant DateRules(const std::string& unit, int offset, int mode, int days)
{
    // The rule's fields are joined with the character of code 3.
    const std::string sep(1, '\3');
    const std::string rule = "1" + sep + "edDate1" + sep + "Y" + sep + std::to_string(offset) + sep + unit + sep +
                             std::to_string(mode) + sep + std::to_string(days) + sep + "D" + sep + "3";
    return Array(0, {Variant(1), Variant(rule)});
}

void JobQueueTest::SetUp()
{
    DbTest::SetUp();
    // Stops when the database test was skipped or failed to set up, since there is then no
    // database to create tables on.
    if (IsSkipped() || HasFatalFailure()) return;
    CreateJobTables(*db_);
    setup_.ConnectionString = ConnectionString();
    setup_.LibraryFolders = {dir_.Folder()};
    setup_.RunnerProgram = QVN_JOBRUN;
    setup_.TimeZone = "CET-1CEST,M3.5.0,M10.5.0/3";
    setup_.RunLimitMs = 60000;
    // Reads now_ on each call, so storing into now_ moves the queue's time.
    setup_.Clock = [this] { return now_.load(); };
    // Registers the default program's double up front.
    Program("QVTEST");
}

std::unique_ptr<TJobDesk> JobQueueTest::Desk(const std::string& user, const std::string& company)
{
    return std::make_unique<TJobDesk>(setup_, TJobCaller{user, company});
}

ServerProgramDouble& JobQueueTest::Program(const std::string& programID)
{
    auto& slot = programs_[programID];
    // Created on first use and kept, so later calls for the same program see the same recorded
    // events.
    if (!slot) slot = std::make_unique<ServerProgramDouble>(dir_.Path(), programID + "S.so");
    return *slot;
}

int JobQueueTest::Drain(const std::string& worker)
{
    TJobWorker w(setup_, worker);
    int runs = 0;
    while (w.RunOnce()) ++runs;
    return runs;
}

TJobRecord JobQueueTest::Job(const std::string& ticket)
{
    auto job = Desk()->GetJob(ticket);
    if (!job) throw std::runtime_error("no job " + ticket);
    return *job;
}

std::vector<std::string> JobQueueTest::Executions(const std::string& programID)
{
    std::vector<std::string> runs;
    for (const std::string& event : Program(programID).Events())
        if (event.rfind("execute ", 0) == 0) runs.push_back(event);
    return runs;
}

}  // namespace qvn::test
