// qvshell as a person or a scheduler runs it: each command's errors are one
// line naming what to do with a non-zero status, and the sample payable job
// runs end to end on a fresh installation: set up, server started, the job
// submitted through the loaded module and the server manager, run by the
// server's worker, its balances written, listed among the user's jobs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ShellInstallation.h"
#include "ShellProgram.h"
#include "db/Database.h"
#include "remote/TcpTransport.h"
#include "remote/TlsCertificates.h"
#include "remote/WireError.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace qvn::test {
namespace {

namespace fs = std::filesystem;

// True when part occurs anywhere in text. An empty part always matches, so each check passes a
// non-empty phrase.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The last line of an output (an error is one line).
int LineCount(const std::string& text)
{
    // Counts newline characters, so only terminated lines count: "a\n" and "a\nb" both give 1,
    // "a\nb\n" gives 2.
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// With no installation in the folder, each command that needs one exits 1 with a single line that
// names the folder and points to `qvshell init`.
TEST(QvshellWithoutInstallation, EveryCommandSaysToSetOneUp)
{
    TempDir empty;
    // The commands cover starting the server, listing jobs and running a program. VKLB58 is the
    // sample program every later test runs.
    for (const auto& args : std::vector<std::vector<std::string>>{{"serve"}, {"jobs"}, {"run", "VKLB58"}}) {
        const ShellOutcome outcome = RunQvshell(args, empty.Folder());
        EXPECT_EQ(outcome.status, 1) << args[0];
        EXPECT_TRUE(Has(outcome.err, "No installation at " + empty.Folder())) << outcome.err;
        EXPECT_TRUE(Has(outcome.err, "run `qvshell init")) << outcome.err;
        // One newline in the error output means exactly one terminated line.
        EXPECT_EQ(LineCount(outcome.err), 1) << outcome.err;
    }
    // stop is the exception: with nothing set up there is no server to stop, and it exits 0.
    EXPECT_EQ(RunQvshell({"stop"}, empty.Folder()).status, 0) << "nothing to stop is no error";
}

TEST(QvshellUsage, MistakesOnTheCommandLineShowTheUsage)
{
    // Covers no command at all, an unknown command, a misspelled option and an option the command
    // does not take. Usage errors exit 2, unlike the 1 of a command that ran and failed.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"fly"}, {"run", "--sett", "x"}, {"jobs", "--watch=1"}}) {
        const ShellOutcome outcome = RunQvshell(args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_TRUE(Has(outcome.err, "usage: qvshell")) << outcome.err;
    }
}

// One installation for the suite: setting one up hashes a password at the
// cost real users get and copies the programs.
class QvshellInstallation : public ::testing::Test {
protected:
    // Runs once before the fixture's first test. Every test of the fixture then shares this one
    // installation, including whether its server is running.
    static void SetUpTestSuite()
    {
        // A static pointer keeps the scratch folder alive from suite set-up to suite tear-down,
        // across every test of the fixture.
        scratch_ = new TempDir;
        const ShellOutcome init = RunQvshell({"init", Home(), "--port", "0"});
        ASSERT_EQ(init.status, 0) << init.err;
        ASSERT_TRUE(Has(init.out, "installation ready at")) << init.out;
    }
    static void TearDownTestSuite()
    {
        // Stops whatever server the last test left running before the scratch folder's owner is
        // deleted.
        RunQvshell({"stop"}, Home());
        delete scratch_;
        scratch_ = nullptr;
    }
    // Home ends with a slash, and expected messages such as the up-to-date line are built with it
    // as it is.
    static std::string Home() { return scratch_->Folder() + "qvn/"; }
    static ShellOutcome Shell(std::vector<std::string> args) { return RunQvshell(args, Home()); }
    // serve succeeds whether or not a server already runs, so each test can call this without
    // knowing what earlier tests left.
    static void Serve() { ASSERT_EQ(Shell({"serve"}).status, 0); }

    static TempDir* scratch_;
};

TempDir* QvshellInstallation::scratch_ = nullptr;

TEST_F(QvshellInstallation, InitAgainChangesNothingAndSaysSo)
{
    // A second init on the finished installation exits 0 and prints only the up-to-date line,
    // nothing else.
    const ShellOutcome again = RunQvshell({"init", Home()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "installation at " + Home() + " is up to date\n");
}

TEST_F(QvshellInstallation, RunWithoutServerSaysToStartIt)
{
    // Stopped first because the shared installation may still have a server from an earlier test.
    Shell({"stop"});
    const ShellOutcome run = Shell({"run", "VKLB58"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "is not running: start it with `qvshell serve`")) << run.err;
}

TEST_F(QvshellInstallation, ServeStartsOneServerAndTellsWhereItRuns)
{
    // The second serve finds the first server and reports where it runs; the port after the colon
    // is not checked.
    const ShellOutcome first = Shell({"serve"});
    ASSERT_EQ(first.status, 0) << first.err;
    const ShellOutcome second = Shell({"serve"});
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(Has(second.out, "qvserver is running for " + Home() + " on 127.0.0.1:")) << second.out;
    // The first stop ends the running server, and the second finds none.
    EXPECT_TRUE(Has(Shell({"stop"}).out, "stopped"));
    EXPECT_TRUE(Has(Shell({"stop"}).out, "no qvserver was running"));
}

TEST_F(QvshellInstallation, RunRefusesWhatItCannotRun)
{
    Serve();
    // The first cases are refused from their arguments. The last names a control the program lacks
    // and is refused at submission, still before any ticket is printed.
    struct Bad {
        std::vector<std::string> args;
        const char* said;
    } const bad[] = {
        {{"run", "VKLB99"}, "Unknown program VKLB99"},
        {{"run", "../VKLB58"}, "is no program ID"},
        {{"run", "VKLB58", "--set", "ed01"}, "--set takes NAME=VALUE"},
        {{"run", "VKLB58", "--mode", "tomorrow"}, "--mode is now, queue or at:"},
        {{"run", "VKLB58", "--scheme", "no such"}, "No scheme \"no such\" of VKLB58 for user ADMIN"},
        {{"run", "VKLB58", "--set", "nosuchcontrol=1"}, "The job was not submitted"},
    };
    for (const Bad& b : bad) {
        const ShellOutcome outcome = Shell(b.args);
        EXPECT_EQ(outcome.status, 1) << b.said << "\n" << outcome.out << outcome.err;
        EXPECT_TRUE(Has(outcome.err, b.said)) << outcome.err;
        // "ticket" appears in the output only once a job has been submitted, as the end-to-end
        // test shows.
        EXPECT_FALSE(Has(outcome.out, "ticket")) << "nothing was submitted";
    }
}

TEST_F(QvshellInstallation, OpenWithoutAReachableDisplaySaysSo)
{
    Serve();
    // QT_QPA_PLATFORM is emptied for this test, so only DISPLAY varies between the cases.
    ScopedEnv noPlatform("QT_QPA_PLATFORM", "");
    struct Case {
        const char* display;
        const char* said;
    } const cases[] = {
        {"", "No display to show the form on (DISPLAY is not set)"},
        {":4711", "The display :4711 does not answer"},
        {"tv", "DISPLAY \"tv\" names no display"},
        {"host:x.0", "names no display"},
    };
    for (const Case& c : cases) {
        // DISPLAY is empty, set to a display number nothing answers on, or set to two values that
        // name no display.
        ScopedEnv display("DISPLAY", c.display);
        const ShellOutcome open = Shell({"open", "VKLB58"});
        EXPECT_EQ(open.status, 1) << c.display << ": the window toolkit never ends the shell";
        // A build without Qt refuses open with its own message, which also passes.
        EXPECT_TRUE(Has(open.err, c.said) || Has(open.err, "built without Qt")) << open.err;
    }
}

TEST_F(QvshellInstallation, AWrongPasswordIsSaidAsSuch)
{
    Serve();
    const TShellInstallation installation(Home());
    // The real password is kept so it can be written back right after the run, since the
    // installation is shared with the other tests.
    const std::string kept = installation.Login().Password;
    { std::ofstream(installation.PasswordFile()) << "wrong\n"; }
    // Runs with the wrong password; the file is restored before any check runs.
    const ShellOutcome run = Shell({"run", "VKLB58", "--scheme", "sample"});
    { std::ofstream(installation.PasswordFile()) << kept << "\n"; }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "refused the login: Login refused: wrong user, password or company")) << run.err;
}

// The shell's clients reach the server through TLS (the job run below too):
// a client that does not check the server against the installation's
// authority is refused before its login is read.
TEST_F(QvshellInstallation, TheServerTakesOnlyClientsThatCheckItAgainstTheInstallationsAuthority)
{
    Serve();
    const TShellInstallation installation(Home());
    const TShellLogin login = installation.Login();
    // The port is the one the installation records for its running server.
    const TConnectTarget target{"127.0.0.1", installation.ServerPort(), "RazariDavuzevO.dmReportCounter"};
    const TTcpLogin user{login.CompanyCode, login.User, login.Password};
    // With the installation's authority file as its trust list, the client's connection and login
    // are accepted.
    EXPECT_NO_THROW(TTcpTransport({}, user, {installation.ServerAuthorityFile()}).Connect(target));
    // Without an authority the transport connects without TLS, and the server's refusal comes back
    // as an EWireError whose message ErrorOf returns.
    const std::string plain = ErrorOf<EWireError>([&] { TTcpTransport({}, user).Connect(target); });
    EXPECT_TRUE(Has(plain, "accepts TLS connections only")) << plain;
}

TEST_F(QvshellInstallation, AServerWhoseCertificateHasExpiredIsNotTrustedAndInitRenewsIt)
{
    // Stopped so that the next serve starts with the replaced certificate.
    Shell({"stop"});
    const TShellInstallation installation(Home());
    // Reads a whole file as raw bytes, so the PEM texts pass unchanged to the certificate maker.
    const auto text = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const TPemPair authority{text(installation.AuthorityFile()), text(installation.AuthorityKeyFile())};
    // The certificate is signed by the installation's own authority. Its validity runs from ten
    // days ago to one day ago: at 86400 seconds a day, the offsets from now are -864000 and -86400
    // seconds.
    const TPemPair expired = MakeServerCertificate(authority, "qvserver", {"127.0.0.1"}, {-10 * 86400, -86400});
    { std::ofstream(installation.ServerCertificateFile(), std::ios::trunc) << expired.Certificate; }
    { std::ofstream(installation.ServerKeyFile(), std::ios::trunc) << expired.Key; }
    // The server still starts with the expired certificate and writes a warning to its log.
    Serve();
    const ShellOutcome run = Shell({"run", "VKLB58", "--scheme", "sample"});
    // Stopped before the checks, so no server with the expired certificate stays up for other
    // tests.
    Shell({"stop"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, "The application server cannot be reached")) << run.err;
    EXPECT_TRUE(Has(run.err, "the server's certificate has expired")) << run.err;
    EXPECT_TRUE(Has(text(installation.ServerLogFile()), "tls/server.crt has expired: clients refuse it"))
        << "the server warned at its start";

    // init finds the expired certificate and writes a new one, saying so. serve then starts with
    // it, and a client that checks the authority connects again.
    const ShellOutcome init = RunQvshell({"init", Home()});
    EXPECT_EQ(init.status, 0) << init.err;
    EXPECT_TRUE(Has(init.out, "updated tls/server.crt")) << init.out;
    Serve();
    const TShellLogin login = installation.Login();
    EXPECT_NO_THROW(TTcpTransport({}, {login.CompanyCode, login.User, login.Password}, {installation.ServerAuthorityFile()})
                        .Connect({"127.0.0.1", installation.ServerPort(), "RazariDavuzevO.dmReportCounter"}));
}

TEST_F(QvshellInstallation, TheSamplePayableJobRunsEndToEnd)
{
    Serve();
    // With --mode now the job runs at once, and the shell exits 0 only when it succeeded.
    const ShellOutcome run = Shell({"run", "VKLB58", "--scheme", "sample", "--mode", "now"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "ticket ")) << run.out;
    EXPECT_TRUE(Has(run.out, ": succeeded")) << run.out;
    EXPECT_TRUE(Has(run.out, "Payable balances ")) << run.out;
    EXPECT_TRUE(Has(run.out, "balances written")) << run.out;

    const TShellInstallation installation(Home());
    // The balances the job wrote are read straight from the installation's database.
    auto db = OpenDatabase(installation.DatabaseConnection());
    TRowSet balances = db->Query("SELECT MB001, MB004, MB005, MB006, MB007 FROM ACPMB");
    ASSERT_GT(balances.RecordCount(), 0) << "the balances were written";
    // Each row must hold MB007 = MB004 + MB005 - MB006; with 100, 30 and 20 the row holds 80. A
    // failing row is named by its MB001.
    for (balances.First(); !balances.Eof(); balances.Next()) {
        const int64_t opening = balances.FieldByName("MB004").ToInt64();
        const int64_t increase = balances.FieldByName("MB005").ToInt64();
        const int64_t decrease = balances.FieldByName("MB006").ToInt64();
        ASSERT_EQ(balances.FieldByName("MB007").ToInt64(), opening + increase - decrease)
            << "month " << balances.FieldByName("MB001").ToString();
    }

    // The finished job is then listed as succeeded among the user's jobs.
    const ShellOutcome jobs = Shell({"jobs"});
    EXPECT_EQ(jobs.status, 0);
    EXPECT_TRUE(Has(jobs.out, "VKLB58  succeeded")) << jobs.out;
}

TEST_F(QvshellInstallation, ADirectRunIsMadeByTheFormAndReported)
{
    Serve();
    // --set ed01=202406 overrides the scheme's value, and --direct makes the form run the job,
    // which ends with ": reported".
    const ShellOutcome run = Shell({"run", "VKLB58", "--scheme", "sample", "--set", "ed01=202406", "--direct"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, ": reported")) << run.out;
    EXPECT_TRUE(Has(run.out, "Payable balances 202406-")) << "the --set value won over the scheme's: " << run.out;

    // The run's completion notice landed in the installation's notice database, and nothing failed on the way.
    const TShellInstallation installation(Home());
    auto db = OpenDatabase(installation.DatabaseConnection());
    // Exactly one notice row is expected, addressed to ADMIN for company QVN.
    TRowSet notices = db->Query("SELECT TC002, TC003, TC005, TC006, COMPANY FROM ADMTC");
    ASSERT_EQ(notices.RecordCount(), 1);
    EXPECT_EQ(notices.FieldAsString("TC002"), "ADMIN");
    EXPECT_TRUE(Has(notices.FieldAsString("TC003"), "<R1 ID=\"ADMIN\"")) << notices.FieldAsString("TC003");
    EXPECT_EQ(notices.FieldAsString("TC005"), "N");
    EXPECT_FALSE(notices.FieldAsString("TC006").empty());
    EXPECT_EQ(notices.FieldAsString("COMPANY"), "QVN");
    // Any file under Log whose name holds CompletionNotice fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(installation.Root() + "Log"))
        EXPECT_FALSE(Has(entry.path().filename().string(), "CompletionNotice")) << "logged: " << entry.path();
}

TEST_F(QvshellInstallation, AJobThatFailsEndsTheRunWithAnError)
{
    Serve();
    const TShellInstallation installation(Home());
    // The server program cannot find the company database.
    const std::string serverIni = installation.ServerIni();
    // The server ini's full text, written back right after the run.
    std::string kept;
    {
        std::ifstream in(serverIni);
        kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    { std::ofstream(serverIni) << "[WorkDLLPath]\nPath1=S_PKG\n"; }
    // The ini then holds only the work path section. The job is submitted and gets a ticket but
    // fails, its result text naming QVNDEMO, and the shell exits 1 saying "failed".
    const ShellOutcome run = Shell({"run", "VKLB58", "--scheme", "sample"});
    { std::ofstream(serverIni) << kept; }
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "ticket ")) << run.out;
    EXPECT_TRUE(Has(run.out, "QVNDEMO")) << "the reason is the result text: " << run.out;
    EXPECT_TRUE(Has(run.err, "failed")) << run.err;
}

}  // namespace
}  // namespace qvn::test
