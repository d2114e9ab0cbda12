// Faults at the worst moments of the job queue's life, each followed by the
// same three checks: every ticket a client was given names a stored job,
// every stored job ran exactly once to its end (the recording program's own
// log), and nothing is left running. The table of faults and outcomes is
// printed at the end of the run.

#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "JobStore.h"
#include "JobTables.h"
#include "JobWorker.h"
#include "JobWorkers.h"
#include "OutcomeJournal.h"
#include "db/Database.h"
#include "faults/CuttingProxy.h"
#include "faults/FaultTable.h"
#include "jobs/JobQueueFixture.h"
#include "support/Processes.h"

namespace qvn::test {
namespace {

// Parameterized over TDbKind, each test runs against the fixture's SQLite or PostgreSQL database
// and skips the faults only the other kind can show; the helpers count QVJOB rows, run the three
// checks and add one FaultTable row per test.
class ExactlyOnceTest : public JobQueueTest {
protected:
    std::string Engine() const { return GetParam() == TDbKind::PostgreSQL ? "PostgreSQL" : "SQLite"; }

    int64_t Count(const std::string& where, TDatabase* db = nullptr)
    {
        // The where text is spliced into the SQL as it stands; the count is read from the N column
        // of the single row.
        TRowSet rows = (db ? *db : *db_).Query("SELECT COUNT(*) AS N FROM QVJOB WHERE " + where);
        rows.First();
        return rows.FieldAsInt64("N");
    }

    // The three checks, given the tickets the clients received; a row of the table.
    void ExpectExactlyOnce(const std::string& fault, const std::vector<std::string>& tickets, TDatabase* on = nullptr)
    {
        TDatabase& db = on ? *on : *db_;
        // Shadows the member so every count below runs on the database being checked, which may be
        // a test's own database.
        const auto Count = [&](const std::string& where) { return this->Count(where, &db); };
        // Each failing check overwrites the outcome, so the table shows the last check that
        // failed, or held when all passed.
        std::string outcome = "held";
        for (const std::string& ticket : tickets) {
            const auto jobNo = JobOfTicket(ticket);
            // A ticket that names no job, or names a job that cannot be found, means a client was
            // told of a job that does not exist.
            const bool stored = jobNo && TJobStore(db).Find(*jobNo);
            EXPECT_TRUE(stored) << "ticket " << ticket << " names no stored job";
            if (!stored) outcome = "ticket for a job that does not exist";
        }
        // More rows than tickets means a job was stored twice, or stored for a request whose
        // client got no ticket.
        EXPECT_EQ(Count("1 = 1"), static_cast<int64_t>(tickets.size())) << "jobs stored without a ticket, or twice";
        if (Count("1 = 1") != static_cast<int64_t>(tickets.size())) outcome = "a job stored twice or without ticket";
        std::map<std::string, int> ends;
        // Counts, per ticket, the recording program's events that start with execute and contain
        // the ticket followed by 0001; exactly one is expected for each ticket.
        for (const std::string& event : Program().Events())
            if (event.rfind("execute ", 0) == 0)
                for (const std::string& ticket : tickets)
                    if (event.find(ticket + "0001") != std::string::npos) ++ends[ticket];
        for (const std::string& ticket : tickets) {
            EXPECT_EQ(ends[ticket], 1) << "job " << ticket << " ran " << ends[ticket] << " times";
            if (ends[ticket] != 1) outcome = "job ran " + std::to_string(ends[ticket]) + " times";
        }
        // A row still in R at this point is a stranded job.
        EXPECT_EQ(Count("STATE = 'R'"), 0) << "jobs left running";
        if (Count("STATE = 'R'") != 0) outcome = "jobs stranded in R";
        FaultTable::Add(fault, Engine(), outcome);
    }

    void RunWhileOutcomeBlocked(const std::string& fault, TDatabase& db, const std::function<void()>& block,
                                const std::function<void()>& unblock);

    // A proxy that cuts the worst moment of a commit (PostgreSQL only).
    std::unique_ptr<CuttingProxy> Proxy()
    {
        // setup_ is redirected to the proxy, so Desk() and workers made afterwards connect through
        // it, while those made earlier keep their direct connection; callers put the direct string
        // back before draining.
        auto proxy = std::make_unique<CuttingProxy>(ClusterSocket(ConnectionString()));
        setup_.ConnectionString = ThroughPort(ConnectionString(), proxy->Port());
        return proxy;
    }
};

TEST_P(ExactlyOnceTest, ASubmissionWhoseCommitIsLostIsStoredOnceAndAnswered)
{
    if (GetParam() != TDbKind::PostgreSQL) GTEST_SKIP() << "the cut connection is a database server's";
    for (const TCut cut : {TCut::WithholdCommit, TCut::SwallowCommitAnswer}) {
        SCOPED_TRACE(cut == TCut::WithholdCommit ? "withheld" : "swallowed");
        // Each pass starts from an empty table and a fresh program log, so the checks see only
        // this pass's job.
        db_->Execute("DELETE FROM QVJOB");
        Program().Reset();
        // The proxy comes before the desk so that the desk's connection is the one cut.
        auto proxy = Proxy();
        auto desk = Desk();
        proxy->Arm(cut);
        const std::string ticket = desk->Request(JobParamsOf({}));
        // One cut shows the request's COMMIT went through the proxy; the desk must still answer
        // with a ticket rather than ERROR, and the checks then demand that this ticket names
        // exactly one stored job.
        EXPECT_EQ(proxy->Cuts(), 1);
        ASSERT_NE(ticket, "ERROR") << desk->ErrorDescript();
        // Back to the direct connection so that the drain is not cut.
        setup_.ConnectionString = ConnectionString();
        Drain();
        ExpectExactlyOnce(std::string("submission, COMMIT ") + (cut == TCut::WithholdCommit ? "never arrives" : "answer lost"),
                          {ticket});
    }
}

TEST_P(ExactlyOnceTest, AClaimWhoseCommitIsLostIsReadBackNotRunTwiceNorStranded)
{
    if (GetParam() != TDbKind::PostgreSQL) GTEST_SKIP() << "the cut connection is a database server's";
    for (const TCut cut : {TCut::WithholdCommit, TCut::SwallowCommitAnswer}) {
        SCOPED_TRACE(cut == TCut::WithholdCommit ? "withheld" : "swallowed");
        db_->Execute("DELETE FROM QVJOB");
        Program().Reset();
        // Submitted before the proxy exists, so only the claim's COMMIT is exposed to the cut.
        const std::string ticket = Desk()->Request(JobParamsOf({}));
        auto proxy = Proxy();
        {
            // The worker is made after the proxy, so its connection goes through it; the first
            // RunOnce holds the claim being cut, later calls run until RunOnce reports nothing
            // more, and the worker is gone before another worker drains directly.
            TJobWorker worker(setup_, "cut");
            proxy->Arm(cut);
            worker.RunOnce();
            EXPECT_EQ(proxy->Cuts(), 1);
            while (worker.RunOnce()) {
            }
        }
        setup_.ConnectionString = ConnectionString();
        Drain("other");
        ExpectExactlyOnce(std::string("claim, COMMIT ") + (cut == TCut::WithholdCommit ? "never arrives" : "answer lost"),
                          {ticket});
    }
}

// The run ends (at its limit) while the fault keeps its outcome from being
// written; the fault goes; the outcome must be written once and the job never run again.
void ExactlyOnceTest::RunWhileOutcomeBlocked(const std::string& fault, TDatabase& db, const std::function<void()>& block,
                                             const std::function<void()>& unblock)
{
    // A short run limit with a hanging program, so the run ends by the limit while the block is in
    // force.
    setup_.RunLimitMs = 1500;
    Program().Hang();
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    std::jthread worker([this] { TJobWorker(setup_, "w1").RunOnce(); });
    // Waits until the program executes and the row is claimed before blocking, so the block hits
    // the outcome write and not the claim.
    ASSERT_TRUE(Eventually([&] { return Executions().size() == 1 && Count("STATE = 'R'", &db) == 1; }));
    block();
    // Past the run limit, and past the busy timeout of the worker's connection:
    // its first tries to write the outcome fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(7000));
    unblock();
    // Joined before the row is read, so the worker's outcome write is finished.
    worker.join();
    const auto job = TJobStore(db).Find(*JobOfTicket(ticket));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->Record.State, TJobState::Failed);
    // The run ended by the limit, so the job must be Failed with a did not finish result, not left
    // running.
    EXPECT_NE(job->Record.ResultText.find("did not finish"), std::string::npos) << job->Record.ResultText;
    Program().Reset();
    now_ += 2 * setup_.LeaseMs;  // long after the lease: no one may take the job again
    // Drain returning 0 shows that no worker claims the job again once its lease span has passed.
    EXPECT_EQ(Drain("w2"), 0);
    ExpectExactlyOnce(fault, {ticket}, &db);
}

TEST_P(ExactlyOnceTest, AnOutcomeBlockedByTheWriteLockIsWrittenOnceTheLockGoes)
{
    if (GetParam() != TDbKind::SQLite) GTEST_SKIP() << "a PostgreSQL writer waits for row locks instead of failing";
    // A second connection whose open transaction runs an update that changes no row, enough to
    // hold SQLite's write lock until unblock commits.
    auto locker = OpenDatabase(ConnectionString());
    RunWhileOutcomeBlocked(
        "outcome write blocked past the busy timeout", *db_,
        [&] {
            locker->StartTransaction();
            locker->Execute("UPDATE QVJOB SET COMPUTERNAME = COMPUTERNAME WHERE 1 = 0");
        },
        [&] { locker->Commit(); });
}

TEST_P(ExactlyOnceTest, AnOutcomeBlockedByAFullDiskIsWrittenOnceThereIsRoom)
{
    if (GetParam() != TDbKind::SQLite) GTEST_SKIP() << "the full disk is the database file's";
    // A 1 MB tmpfs mounted on a folder of the test directory gives a disk that fills quickly;
    // mounting needs privileges, so the test is skipped where it fails.
    const std::string folder = dir_.Folder() + "small";
    std::filesystem::create_directory(folder);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no small file system can be mounted here (" << std::strerror(errno) << ")";
    // Declared after the mount so the mount is undone when the test ends; MNT_DETACH detaches it
    // even while the database file is still open.
    struct Unmount {
        std::string Folder;
        ~Unmount() { umount2(Folder.c_str(), MNT_DETACH); }
    } unmount{folder};
    // The job database is made anew inside the small file system and setup_ points at it; the
    // checks run on this database.
    setup_.ConnectionString = "sqlite:" + folder + "/suite.db";
    auto db = OpenDatabase(setup_.ConnectionString, TOpenMode::CreateIfMissing);
    CreateJobTables(*db);
    const std::string filler = folder + "/filler";
    RunWhileOutcomeBlocked(
        "disk full when the outcome is written", *db,
        [&] {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            // Writes 4096-byte blocks until a write fails, which leaves the file system full;
            // removing the filler frees the room again.
            while (out.write(block.data(), block.size())) {
            }
        },
        [&] { std::filesystem::remove(filler); });
}

TEST_P(ExactlyOnceTest, AnOutcomeBlockedByAReadOnlyDatabaseIsWrittenOnceItIsWritable)
{
    if (GetParam() != TDbKind::SQLite) GTEST_SKIP() << "the read-only file is the database's";
    // The folder made immutable: even root cannot create the database's journal there.
    const std::string folder = dir_.Folder();
    // Probes that chattr can both set and clear the immutable flag here, leaving the folder as it
    // was; otherwise the test is skipped.
    if (std::system(("chattr +i '" + folder + "' 2>/dev/null && chattr -i '" + folder + "'").c_str()) != 0)
        GTEST_SKIP() << "this file system cannot make a folder read-only for root (chattr)";
    RunWhileOutcomeBlocked(
        "read-only database when the outcome is written", *db_,
        [&] { ASSERT_EQ(std::system(("chattr +i '" + folder + "'").c_str()), 0); },
        [&] { ASSERT_EQ(std::system(("chattr -i '" + folder + "'").c_str()), 0); });
}

TEST_P(ExactlyOnceTest, AKilledRunProcessFailsItsRunOnceAndIsNotRunAgain)
{
    Program().Hang();
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    std::jthread worker([this] { TJobWorker(setup_, "w1").RunOnce(); });
    ASSERT_TRUE(Eventually([&] { return Executions().size() == 1; }));
    // Exactly one process of the program's path must have been running and killed with kill -9.
    EXPECT_EQ(KillProcessesNaming(Program().Path()), 1);
    worker.join();
    EXPECT_EQ(Job(ticket).State, TJobState::Failed);
    // The worker records the killed run as failed, with signal 9 named in the result text.
    EXPECT_NE(Job(ticket).ResultText.find("signal 9"), std::string::npos) << Job(ticket).ResultText;
    Program().Reset();
    now_ += 2 * setup_.LeaseMs;
    // Two lease spans later the job is still not taken again, and nothing is left in R.
    EXPECT_EQ(Drain("w2"), 0);
    EXPECT_EQ(Count("STATE = 'R'"), 0);
    FaultTable::Add("kill -9 of a run process", Engine(),
                    Job(ticket).State == TJobState::Failed ? "run failed with the signal, not run again" : "not recorded");
}

TEST_P(ExactlyOnceTest, AnOutcomeThatCannotBeWrittenBeforeTheStopIsWrittenByTheNextStart)
{
    if (GetParam() != TDbKind::SQLite) GTEST_SKIP() << "the write lock of one file stands for the unreachable database";
    const std::string journal = dir_.Folder() + "outcomes.journal";
    // The worker gets a journal file in the test folder; the test waits for this file to appear
    // while the database is locked, and the next start must write the outcome and remove the file.
    setup_.Journal = std::make_shared<TOutcomeJournal>(journal, ConnectionString());
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    auto locker = OpenDatabase(ConnectionString());
    // The run ends while the database is locked; the server stops before the lock goes.
    setup_.RunLimitMs = 1500;
    Program().Hang();
    std::jthread worker([this] { TJobWorker(setup_, "stopping").RunOnce(); });
    // Started and claimed before the lock is taken, so the claim itself is not blocked.
    ASSERT_TRUE(Eventually([&] { return Program().Events().size() >= 1 && Count("STATE = 'R'") == 1; }));
    locker->StartTransaction();
    locker->Execute("UPDATE QVJOB SET COMPUTERNAME = COMPUTERNAME WHERE 1 = 0");
    // The file appearing shows the worker has turned to the journal; only then is the stop asked
    // for.
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(journal); }));
    setup_.Control->StopRuns = true;
    worker.join();
    // The lock goes only after the worker has stopped, so the database still shows the job
    // Running.
    locker->Commit();
    EXPECT_EQ(Job(ticket).State, TJobState::Running);

    // The next start: a fresh journal object reads the file and writes the outcome before claiming.
    TJobSetup restarted = setup_;
    // A fresh control, so the stop flag set on the old one does not reach the restarted worker.
    restarted.Control = std::make_shared<TJobControl>();
    restarted.Journal = std::make_shared<TOutcomeJournal>(journal, ConnectionString());
    Program().Reset();
    now_ += 2 * setup_.LeaseMs;
    {
        TJobWorker next(restarted, "restarted");
        // Past the lease, the restarted worker runs until RunOnce reports no more work; the job
        // must end Failed and the journal file must be gone.
        while (next.RunOnce()) {
        }
    }
    EXPECT_EQ(Job(ticket).State, TJobState::Failed);
    EXPECT_FALSE(std::filesystem::exists(journal));
    ExpectExactlyOnce("server stopped while the outcome could not be written", {ticket});
}

TEST_P(ExactlyOnceTest, AWorkerThatCannotKeepItsLeaseStopsItsRunBeforeTheLeaseRunsOut)
{
    Program().Hang();
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    std::jthread worker([this] { TJobWorker(setup_, "cut-off").RunOnce(); });
    ASSERT_TRUE(Eventually([&] { return Executions().size() == 1; }));
    // The clock moves to within the margin of the lease, which was not renewed (the
    // renewals come every third of the lease in real time): the run must stop now.
    now_ += setup_.LeaseMs - setup_.LeaseMarginMs;
    // RunOnce returns once the worker has stopped the run; the table still shows Running because
    // nothing was written.
    worker.join();
    EXPECT_TRUE(Eventually([&] { return !AnyProcessNames(Program().Path()); }));
    EXPECT_EQ(Job(ticket).State, TJobState::Running);
    // Now one ms past the lease's end, the job may be claimed again; the second attempt succeeds,
    // giving Attempts 2.
    now_ += setup_.LeaseMarginMs + 1;
    Program().Reset();
    EXPECT_EQ(Drain("next"), 1);
    EXPECT_EQ(Job(ticket).State, TJobState::Succeeded);
    EXPECT_EQ(Job(ticket).Attempts, 2);
    FaultTable::Add("lease not renewable during a run", Engine(),
                    Job(ticket).State == TJobState::Succeeded ? "run stopped, taken after one lease span" : "failed");
}

TEST_P(ExactlyOnceTest, AGracefulStopHandsRunningRunsBackToRunAgainFirst)
{
    // A short poll, so the workers pick up the job quickly.
    setup_.PollIntervalMs = 20;
    Program().Hang();
    const std::string ticket = Desk()->Request(JobParamsOf({}));
    std::vector<std::string> handedBack;
    {
        TJobWorkers workers(setup_, 2, "graceful");
        ASSERT_TRUE(Eventually([&] { return Executions().size() == 1; }));
        // Stop(300) gives the runs 300 ms to end; the hanging one does not, so it is handed back
        // and its ticket returned, and the block ends the workers before the checks.
        handedBack = workers.Stop(300);
    }
    EXPECT_EQ(handedBack, std::vector<std::string>{ticket});
    const TJobRecord job = Job(ticket);
    // Handed back means queued again and already due, with no process left.
    EXPECT_EQ(job.State, TJobState::Queued);
    EXPECT_LE(job.DueAt, now_.load());
    EXPECT_FALSE(AnyProcessNames(Program().Path()));
    Program().Reset();
    // The drain gets a new control, as a restarted server would.
    setup_.Control = std::make_shared<TJobControl>();
    EXPECT_EQ(Drain("after-restart"), 1);
    EXPECT_EQ(Job(ticket).State, TJobState::Succeeded);
    EXPECT_EQ(Job(ticket).Attempts, 1);  // a stop is not counted as a worker's death
    FaultTable::Add("SIGTERM during a long run (stop grace passed)", Engine(),
                    handedBack.size() == 1 ? "handed back, run once after restart" : "not handed back");
}

TEST_P(ExactlyOnceTest, ManySubmissionsFromSeveralClientsWhileCommitsAreCut)
{
    if (GetParam() != TDbKind::PostgreSQL) GTEST_SKIP() << "the cut connection is a database server's";
    auto proxy = Proxy();
    std::mutex ticketsMutex;
    std::vector<std::string> tickets;
    std::vector<std::thread> clients;
    // 4 clients with 25 requests each; all 100 must give a ticket, none ERROR.
    for (int c = 0; c < 4; ++c)
        clients.emplace_back([&] {
            auto desk = Desk();
            for (int i = 0; i < 25; ++i) {
                const std::string ticket = desk->Request(JobParamsOf({}));
                if (ticket == "ERROR") continue;
                std::lock_guard lock(ticketsMutex);
                tickets.push_back(ticket);
            }
        });
    std::thread cutter([&] {
        // Ten arms 40 ms apart, alternating the two cuts; an arm not taken before the next Arm is
        // replaced, so Cuts() may be under ten and is put in the table row.
        for (int i = 0; i < 10; ++i) {
            proxy->Arm(i % 2 == 0 ? TCut::WithholdCommit : TCut::SwallowCommitAnswer);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
    });
    for (auto& c : clients) c.join();
    cutter.join();
    // Disarmed before the workers start, since they still connect through the proxy.
    proxy->Arm(TCut::None);
    {
        TJobWorkers workers(setup_, 2, "busy");
        // Waits until no job is Q or R; the block ends the workers before the checks.
        ASSERT_TRUE(Eventually([&] { return Count("STATE = 'Q' OR STATE = 'R'") == 0; }));
    }
    EXPECT_EQ(tickets.size(), 100u);
    ExpectExactlyOnce("100 submissions from 4 clients, " + std::to_string(proxy->Cuts()) + " commits cut", tickets);
}

// A PostgreSQL cluster of the test's own, so that restarting it disturbs no other test.
class PrivateCluster {
public:
    // Runs the cluster script with start durable and scans its output lines for the connection
    // string and the cluster folder; if popen fails or the lines are absent, Uri() stays empty.
    PrivateCluster()
    {
        // Durable: a commit confirmed before a crash must still be there after it.
        FILE* out = popen((Script() + " start durable").c_str(), "r");
        if (!out) return;
        char line[4096];
        while (std::fgets(line, sizeof line, out)) {
            const std::string text(line);
            const auto value = [&](const std::string& name) {
                // Takes what lies between name=' and the last quote of the line; e.g. N='ab' with
                // name N: at 0, substr(3, 5 − 0 − 1 − 2 = 2) gives ab.
                const size_t at = text.find(name + "='");
                return at == std::string::npos ? std::string()
                                               : text.substr(at + name.size() + 2, text.rfind('\'') - at - name.size() - 2);
            };
            if (text.find("QVN_TEST_POSTGRESQL") != std::string::npos) uri_ = value("QVN_TEST_POSTGRESQL");
            if (text.find("QVN_PG_TEST_CLUSTER") != std::string::npos) folder_ = value("QVN_PG_TEST_CLUSTER");
        }
        pclose(out);
    }
    ~PrivateCluster()
    {
        // The cluster is stopped only if the script named a folder.
        if (!folder_.empty()) Run(" stop " + folder_);
    }
    const std::string& Uri() const { return uri_; }
    // Stopped at once, as a crash would, and started again after the given seconds.
    bool Restart(int downSeconds) { return Run(" restart " + folder_ + " " + std::to_string(downSeconds)); }

private:
    static std::string Script() { return std::string(QVN_SOURCE_DIR) + "/scripts/pg-test-cluster.sh"; }
    // True when the script exits with status 0.
    static bool Run(const std::string& arguments) { return std::system((Script() + arguments).c_str()) == 0; }
    std::string uri_, folder_;
};

TEST_P(ExactlyOnceTest, PostgreSQLRestartedWhileJobsAreSubmittedAndClaimed)
{
    if (GetParam() != TDbKind::PostgreSQL) GTEST_SKIP() << "a database server's restart";
    PrivateCluster cluster;
    ASSERT_FALSE(cluster.Uri().empty()) << "no cluster of the test's own could be started";
    auto db = OpenDatabase(cluster.Uri());
    CreateJobTables(*db);
    setup_.ConnectionString = cluster.Uri();
    // Real time, because restarts and reconnects take real time; the short lease, margin, poll and
    // backoff let the work recover within the test's seconds.
    setup_.Clock = SystemClockMs;
    setup_.LeaseMs = 3000;
    setup_.LeaseMarginMs = 500;
    setup_.PollIntervalMs = 50;
    setup_.RetryBackoffMaxMs = 500;

    std::mutex ticketsMutex;
    std::vector<std::string> tickets;
    std::atomic<int> refused{0};
    std::atomic<bool> submitting{true};
    int restarts = 0;
    {
        TJobWorkers workers(setup_, 2, "restarts");
        // New submissions wake the workers; the callback is reset to nullptr before the block ends
        // because it refers to the workers.
        setup_.JobQueued = [&] { workers.Nudge(); };
        std::vector<std::thread> clients;
        for (int c = 0; c < 4; ++c)
            clients.emplace_back([&] {
                std::unique_ptr<TJobDesk> desk;
                // 50 requests per client, 20 ms apart; an ERROR counts as refused, and an
                // exception also drops the desk so the next request connects anew.
                for (int i = 0; i < 50; ++i) {
                    try {
                        if (!desk) desk = Desk();  // a client connects again after its connection failed
                        const std::string ticket = desk->Request(JobParamsOf({}));
                        if (ticket == "ERROR") {
                            ++refused;
                            continue;
                        }
                        std::lock_guard lock(ticketsMutex);
                        tickets.push_back(ticket);
                    } catch (const std::exception&) {
                        ++refused;
                        desk.reset();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
        std::thread restarter([&] {
            // Up to three restarts, each 1 s down and 600 ms apart, stopping once the clients are
            // done; only restarts the script reports as successful are counted.
            for (int i = 0; i < 3 && submitting; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                if (cluster.Restart(1)) ++restarts;
            }
        });
        for (auto& c : clients) c.join();
        submitting = false;
        restarter.join();
        // A restart may have broken the checking connection; on an error it is reopened and the
        // wait goes on.
        ASSERT_TRUE(Eventually([&] {
            try {
                return Count("STATE IN ('Q', 'R')", db.get()) == 0;
            } catch (const std::exception&) {
                db = OpenDatabase(cluster.Uri());
                return false;
            }
        }));
        setup_.JobQueued = nullptr;
    }
    EXPECT_GE(restarts, 1);
    // At least 150 of the 200 requests must have got a ticket; each of them is then checked like
    // any other.
    EXPECT_GE(tickets.size(), 150u) << refused << " submissions refused";
    ExpectExactlyOnce(std::to_string(tickets.size()) + " jobs from 4 clients, " + std::to_string(restarts) +
                          " restarts (" + std::to_string(refused) + " refused)",
                      tickets, db.get());
}

// Instantiates the tests for the database kinds; each test skips the kinds its fault does not
// apply to.
QVN_INSTANTIATE_DB_TEST(ExactlyOnceTest);

}  // namespace
}  // namespace qvn::test
