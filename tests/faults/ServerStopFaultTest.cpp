// The application server as an operator stops or loses it: SIGTERM during a
// long run hands the job back and says so; kill -9 leaves the job to another
// server after one lease span, not after the run limit; bad bounds are refused.

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "JobDesk.h"
#include "JobStore.h"
#include "JobTables.h"
#include "db/Database.h"
#include "faults/FaultTable.h"
#include "jobs/JobQueueFixture.h"
#include "support/Processes.h"
#include "support/ServerProgramDouble.h"
#include "support/TempDir.h"

namespace qvn::test {
namespace {

// Reads the whole file into one string. A file that cannot be opened yields an empty string, so
// Output() can be called at any time, even before the server has written anything.
std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A port of 127.0.0.1 no one listens on now.
int FreePort()
{
    // Binding to port 0 makes the kernel pick an unused loopback port, and getsockname reads back
    // which one. The socket is closed before returning so that the server can bind that port
    // itself.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// A qvserver process serving the test's SQLite suite database, its output in a file.
class ServerProcess {
public:
    // Forks, and the child execs QVN_QVSERVER with args. The parent returns at once without
    // waiting for the server to start, which is why each test polls with Eventually.
    ServerProcess(const std::vector<std::string>& args, const std::string& output) : output_(output)
    {
        pid_ = fork();
        if (pid_ == 0) {
            // O_CLOEXEC closes only the descriptor out at exec. Descriptors 1 and 2, made by dup2,
            // stay open in the server, so all its stdout and stderr land in the output file.
            const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            std::vector<std::string> all = {QVN_QVSERVER};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            // The argv pointers point into the strings of all. Those strings live until execv
            // replaces the child's image.
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Exit code 127 is the child's status when execv fails. _exit skips the atexit
            // handlers and destructors copied from the test process.
            _exit(127);
        }
    }
    // Kills and reaps any server that Wait has not collected, so a failed ASSERT never leaves a
    // qvserver running after its test.
    ~ServerProcess()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Signal(int signal) { kill(pid_, signal); }
    int Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        // Gives the exit code, or 128 plus the signal number for a killed process. For example,
        // SIGKILL (9) gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Output() const { return FileText(output_); }

private:
    std::string output_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

class ServerStopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database_ = "sqlite:" + dir_.Folder() + "suite.db";
        CreateJobTables(*OpenDatabase(database_, TOpenMode::CreateIfMissing));
        setup_.ConnectionString = database_;
    }
    std::vector<std::string> ServeArgs(std::vector<std::string> more) const
    {
        // Each call picks a fresh free port. --programs points at the temp folder that holds the
        // program double. --server-config names none.ini, which these tests never write. The extra
        // options are appended after these defaults.
        std::vector<std::string> args = {"serve", database_, "--port", std::to_string(FreePort()), "--workers", "1",
                                         "--programs", dir_.Folder(), "--server-config", dir_.Folder() + "none.ini"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Submits a job with no parameters as U01 and C01, and returns its ticket.
    std::string Submit() { return TJobDesk(setup_, {"U01", "C01"}).Request(JobParamsOf({})); }
    TJobRecord Job(const std::string& ticket) { return *TJobDesk(setup_, {"U01", "C01"}).GetJob(ticket); }
    int Executions() const
    {
        int runs = 0;
        // rfind with position 0 tests only for the prefix, so each event that begins "execute "
        // counts as one run.
        for (const std::string& e : program_.Events()) runs += e.rfind("execute ", 0) == 0;
        return runs;
    }

    TempDir dir_;
    std::string database_;
    TJobSetup setup_;
    // Declared after dir_, so dir_ exists before the double is built inside its path; members are
    // initialised in declaration order.
    ServerProgramDouble program_{dir_.Path(), "QVTESTS.so"};
};

TEST_F(ServerStopTest, SigtermDuringALongRunHandsTheJobBackAndSaysSo)
{
    // Set before the job is submitted and the server is started, so the first run the server makes
    // uses it.
    program_.Hang();
    const std::string ticket = Submit();
    // A 500 ms stop grace tells the server how long it may wait for the hanging run after SIGTERM
    // before it hands the job back.
    ServerProcess server(ServeArgs({"--stop-grace", "500ms"}), dir_.Folder() + "server.out");
    ASSERT_TRUE(Eventually([&] { return Executions() == 1; })) << server.Output();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    EXPECT_NE(server.Output().find("runs handed back to the queue: 1: " + ticket), std::string::npos) << server.Output();
    EXPECT_EQ(Job(ticket).State, TJobState::Queued);

    // Reset happens before the next server starts. The expected count of 2 below takes in the run
    // of both servers.
    program_.Reset();
    ServerProcess next(ServeArgs({}), dir_.Folder() + "next.out");
    EXPECT_TRUE(Eventually([&] { return Job(ticket).State == TJobState::Succeeded; })) << next.Output();
    EXPECT_EQ(Executions(), 2);
    FaultTable::Add("qvserver: SIGTERM during a long run", "SQLite",
                    Job(ticket).State == TJobState::Succeeded ? "handed back, said so, run at the next start" : "failed");
}

TEST_F(ServerStopTest, AKilledServersJobIsTakenByAnotherAfterOneLeaseSpan)
{
    program_.Hang();
    const std::string ticket = Submit();
    {
        // The inner scope ends the killed server's object before the second server starts. Wait
        // has already reaped the process, so the destructor does nothing.
        ServerProcess killed(ServeArgs({"--lease", "3s"}), dir_.Folder() + "killed.out");
        ASSERT_TRUE(Eventually([&] { return Executions() == 1; })) << killed.Output();
        killed.Signal(SIGKILL);
        killed.Wait();
    }
    program_.Reset();
    // The run limit stays at its hour: only the lease can bring the job back within the wait.
    ServerProcess other(ServeArgs({"--lease", "3s"}), dir_.Folder() + "other.out");
    EXPECT_TRUE(Eventually([&] { return Job(ticket).State == TJobState::Succeeded; })) << other.Output();
    // Two attempts: one by the killed server and one by the server that took the job over.
    EXPECT_EQ(Job(ticket).Attempts, 2);
    FaultTable::Add("qvserver: kill -9 during a run (lease 3s, run limit 1h)", "SQLite",
                    Job(ticket).State == TJobState::Succeeded ? "taken by the next server after the lease" : "failed");
}

TEST_F(ServerStopTest, BoundsThatAreNoDurationsAreRefusedByName)
{
    // Each option and value pair goes alone after the defaults. The server must exit with 1 and
    // name the option in its output.
    for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
             {"--run-limit", "forever"}, {"--stop-grace", "-1s"}, {"--lease", "1s"}, {"--lease", "5d"}}) {
        ServerProcess server(ServeArgs({option, value}), dir_.Folder() + "bad.out");
        EXPECT_EQ(server.Wait(), 1) << option << ' ' << value;
        EXPECT_NE(server.Output().find(option), std::string::npos) << server.Output();
    }
    // A run limit that is no duration in the config file must also fail the start, and the output
    // must quote the offending line.
    std::ofstream(dir_.Folder() + "limits.ini") << "[Run Limits]\nQVTEST=soon\n";
    ServerProcess server(ServeArgs({"--server-config", dir_.Folder() + "limits.ini"}), dir_.Folder() + "bad.out");
    EXPECT_EQ(server.Wait(), 1);
    EXPECT_NE(server.Output().find("QVTEST=soon"), std::string::npos) << server.Output();
}

TEST_F(ServerStopTest, AProgramsOwnRunLimitStopsItsRun)
{
    program_.Hang();
    // Sets a 300 ms limit for qvtest. The hanging run must end in Failed, with a result text that
    // names the limit.
    std::ofstream(dir_.Folder() + "limits.ini") << "[Run Limits]\nqvtest=300ms\n";
    const std::string ticket = Submit();
    ServerProcess server(ServeArgs({"--server-config", dir_.Folder() + "limits.ini"}), dir_.Folder() + "limit.out");
    EXPECT_TRUE(Eventually([&] { return Job(ticket).State == TJobState::Failed; })) << server.Output();
    EXPECT_NE(Job(ticket).ResultText.find("did not finish within 300 ms"), std::string::npos) << Job(ticket).ResultText;
}

}  // namespace
}  // namespace qvn::test
