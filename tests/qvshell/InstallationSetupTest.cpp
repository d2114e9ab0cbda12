// `qvshell init`: an installation put together in full or not at all, kept
// (configuration, data) and brought up to date (programs) when set up again.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

#include "InstallationCertificates.h"
#include "InstallationSetup.h"
#include "ShellInstallation.h"
#include "SuiteSteps.h"
#include "db/Database.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "remote/TlsCertificates.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace qvn::test {
namespace {

namespace fs = std::filesystem;

// Port 0 leaves the choice to setup, which then records a positive port. The minimal hash cost
// keeps password hashing quick in tests.
TSetupOptions QuickSetup()
{
    TSetupOptions options;
    options.Port = 0;
    options.Cost = THashCost::Minimal;
    return options;
}

// Returns permission bits only, or 0 when stat fails, so a missing file never matches an expected
// mode.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

std::string TextOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Mentions(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class InstallationSetup : public ::testing::Test {
protected:
    TempDir scratch;
    // The root sits inside scratch and does not exist before setup runs.
    TShellInstallation installation{scratch.Folder() + "qvn"};
    TSetupSources sources = TSetupSources::OfThisBuild();
};

TEST_F(InstallationSetup, PutsEveryPartInPlaceAndPointsTheStandInsAtIt)
{
    // SetUpInstallation returns the report as lines of text, which the tests search or compare
    // exactly.
    const auto lines = SetUpInstallation(installation, sources, QuickSetup());
    EXPECT_TRUE(Mentions(lines, "installation ready at " + installation.Root()));
    for (const std::string& part : {std::string("registry.ini"), std::string("classes.ini"),
                                    std::string("client/ZentorC.ini"), std::string("server/ZentorS.ini"),
                                    std::string("client/C_PKG/VKLB58C.so"), std::string("server/S_PKG/VKLB58S.so"),
                                    std::string("client/MultiLanguage/CHS/TfrmBaseGene.Lng"), std::string("data/suite.db")})
        EXPECT_TRUE(fs::is_regular_file(installation.Root() + part)) << part;
    // Setup assembles the installation in a staging folder beside the root, named with the process
    // id.
    EXPECT_FALSE(fs::exists(scratch.Folder() + "qvn.init-" + std::to_string(getpid()))) << "no staging folder is left";

    const TIniFile registry(installation.RegistryFile());
    EXPECT_EQ(registry.ReadString("HKEY_LOCAL_MACHINE\\Software\\QVN\\Zentor", "ClientPath", ""), installation.ClientFolder())
        << "paths name the installation, not the folder it was put together in";
    EXPECT_EQ(registry.ReadString("HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel", "GoAhead", ""), "0")
        << "the form runs the server's own programs: no updates are looked for";
    // The server's company database entry names the same connection the installation reports.
    EXPECT_EQ(TIniFile(installation.ServerIni()).ReadString("Company Databases", "QVNDEMO", ""),
              installation.DatabaseConnection());
    const int port = installation.ServerPort();
    EXPECT_GT(port, 0);

    struct stat info {};
    ASSERT_EQ(stat(installation.PasswordFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the owner reads the password";
    const TShellLogin login = installation.Login();
    EXPECT_EQ(login.User, "ADMIN");
    // The generated password has at least 16 characters.
    EXPECT_GE(login.Password.size(), 16u);

    auto db = OpenDatabase(installation.DatabaseConnection());
    EXPECT_EQ(db->Query("SELECT MA001 FROM ADMMA WHERE MA001 = 'ADMIN'").RecordCount(), 1) << "the sample user";

    // Its own certificate authority, which the clients are told to trust,
    // and the server's certificate signed by it; keys for the owner only.
    EXPECT_EQ(installation.ServerAuthorityFile(), installation.AuthorityFile());
    EXPECT_TRUE(installation.HasServerCertificate());
    EXPECT_TRUE(SignedBy(TextOf(installation.ServerCertificateFile()),
                         {TextOf(installation.AuthorityFile()), TextOf(installation.AuthorityKeyFile())}));
    EXPECT_EQ(ModeOf(installation.AuthorityKeyFile()), 0600u);
    EXPECT_EQ(ModeOf(installation.ServerKeyFile()), 0600u);
    // The tls folder is 0700, so only the owner can even list the keys.
    EXPECT_EQ(ModeOf(installation.TlsFolder()), 0700u);
}

TEST_F(InstallationSetup, SettingUpAgainKeepsConfigurationAndDataAndRenewsPrograms)
{
    SetUpInstallation(installation, sources, QuickSetup());
    const std::string password = installation.Login().Password;
    const int port = installation.ServerPort();
    // A second run over an unchanged installation reports only that it is up to date, which means
    // nothing was rewritten.
    EXPECT_EQ(SetUpInstallation(installation, sources, QuickSetup()),
              std::vector<std::string>{"installation at " + installation.Root() + " is up to date"});

    // A person's edit stays, a damaged program file is replaced.
    const std::string client = "[Server Information]\nComputerName=localhost\nServerPort=4711\n";
    // The client ini is replaced with text written before TLS: it has a port and a host but no
    // authority entry.
    fs::remove(installation.ClientIni());
    { std::ofstream(installation.ClientIni()) << client; }
    { std::ofstream(installation.ModuleFolder() + "VKLB58C.so") << "broken"; }
    const auto lines = SetUpInstallation(installation, sources, QuickSetup());
    // A configuration from before TLS gets the installation's authority added, and keeps the rest.
    EXPECT_EQ(lines, (std::vector<std::string>{"updated client/C_PKG/VKLB58C.so", "updated client/ZentorC.ini"}));
    EXPECT_EQ(installation.ServerPort(), 4711);
    EXPECT_EQ(installation.ServerAuthorityFile(), installation.AuthorityFile());
    EXPECT_EQ(TIniFile(installation.ClientIni()).ReadString("Server Information", "ComputerName", ""), "localhost");
    EXPECT_EQ(installation.Login().Password, password) << "the user keeps the password";
    // The original port differs from 4711, so reading 4711 proves the edit was kept rather than
    // matching by chance.
    EXPECT_NE(port, 4711);
}

TEST_F(InstallationSetup, AServerCertificateThatRunsOutSoonOrCameFromAnotherAuthorityIsRenewed)
{
    SetUpInstallation(installation, sources, QuickSetup());
    const TPemPair authority{TextOf(installation.AuthorityFile()), TextOf(installation.AuthorityKeyFile())};
    constexpr int64_t kDay = 24 * 3600;
    // Valid from a day ago for five days, so it runs out within the renewal window.
    const TPemPair soon = MakeServerCertificate(authority, "qvserver", {"127.0.0.1"}, {-kDay, 5 * kDay});
    // Long enough to last, but signed by another authority, so it is renewed for that reason
    // alone.
    const TPemPair foreign = MakeServerCertificate(MakeCertificateAuthority("other", {-kDay, 900 * kDay}), "qvserver",
                                                   {"127.0.0.1"}, {-kDay, 300 * kDay});
    for (const TPemPair& old : {soon, foreign}) {
        { std::ofstream(installation.ServerCertificateFile(), std::ios::trunc) << old.Certificate; }
        const auto lines = SetUpInstallation(installation, sources, QuickSetup());
        EXPECT_TRUE(Mentions(lines, "updated tls/server.crt")) << lines.front();
        EXPECT_TRUE(Mentions(lines, "`qvshell stop`, `qvshell serve`")) << "says the server must start again";
        const std::string renewed = TextOf(installation.ServerCertificateFile());
        EXPECT_TRUE(SignedBy(renewed, authority));
        // The renewed certificate must outlast now plus the renewal window plus 300 days. A
        // value_or of 0 turns an unreadable expiry into a failure.
        EXPECT_GT(CertificateExpiry(renewed).value_or(0), std::time(nullptr) + (kCertificateRenewalDays + 300) * kDay);
        EXPECT_EQ(ModeOf(installation.ServerKeyFile()), 0600u);
    }
    EXPECT_EQ(TextOf(installation.AuthorityFile()), authority.Certificate) << "the clients keep trusting the same authority";
    // After renewal, a further run has nothing left to change.
    EXPECT_EQ(SetUpInstallation(installation, sources, QuickSetup()),
              std::vector<std::string>{"installation at " + installation.Root() + " is up to date"});
}

TEST(ClientConfiguration, TheAuthorityGoesIntoServerInformationAndTheRestStays)
{
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    for (const Case& c : std::vector<Case>{
             {"section there", "[CodePage]\nUICodePage=936\n[Server Information]\nServerPort=1\n",
              "[CodePage]\nUICodePage=936\n[Server Information]\nServerCAFile=/ca.crt\nServerPort=1\n"},
             {"CRLF lines", "[Server Information]\r\nServerPort=1\r\n", "[Server Information]\r\nServerCAFile=/ca.crt\nServerPort=1\r\n"},
             {"no section", "[CodePage]\nUICodePage=936", "[CodePage]\nUICodePage=936\n[Server Information]\nServerCAFile=/ca.crt\n"},
             {"empty file", "", "[Server Information]\nServerCAFile=/ca.crt\n"},
         }) {
        // ServerCAFile goes in as the first line of the section and ends with a bare LF even in a
        // CRLF file. A missing section is appended after a newline, which is added when the text
        // lacks a final one.
        const std::string after = WithServerAuthority(c.before, "/ca.crt");
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(TIniFile::FromText(after).ReadString("Server Information", "ServerCAFile", ""), "/ca.crt") << c.name;
    }
}

TEST_F(InstallationSetup, AFailedSetupLeavesNothingBehind)
{
    // A server program folder that does not exist makes setup fail partway through.
    TSetupSources missing = sources;
    missing.ServerProgramFolder = scratch.Folder() + "nowhere/";
    const std::string error = ErrorOf<Exception>([&] { SetUpInstallation(installation, missing, QuickSetup()); });
    EXPECT_NE(error.find("Cannot read"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(installation.Root()));
    // Neither the root nor a staging folder may remain in scratch.
    for (const auto& entry : fs::directory_iterator(scratch.Path())) ADD_FAILURE() << "left behind: " << entry.path();
}

TEST_F(InstallationSetup, RefusesAFolderThatHoldsSomethingElse)
{
    // A foreign file in the root makes setup refuse, and the file is left as it was.
    scratch.Write("qvn/notes.txt", "mine");
    const std::string error = ErrorOf<Exception>([&] { SetUpInstallation(installation, sources, QuickSetup()); });
    EXPECT_NE(error.find("is not empty and holds no installation"), std::string::npos) << error;
    EXPECT_EQ(scratch.Read("qvn/notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(installation.RegistryFile()));
}

TEST(ShellInstallationRoot, FollowsTheDataFolderRules)
{
    using Env = std::map<std::string, std::string>;
    // QVN_HOME wins. Otherwise an absolute XDG_DATA_HOME is used, with its trailing slash dropped,
    // before HOME/.local/share/qvn. With neither set, the error points to --home.
    EXPECT_EQ(TShellInstallation::DefaultRoot(Env{{"HOME", "/home/a"}}), "/home/a/.local/share/qvn");
    EXPECT_EQ(TShellInstallation::DefaultRoot(Env{{"HOME", "/home/a"}, {"XDG_DATA_HOME", "/data/"}}), "/data/qvn");
    EXPECT_EQ(TShellInstallation::DefaultRoot(Env{{"HOME", "/home/a"}, {"XDG_DATA_HOME", "rel"}}), "/home/a/.local/share/qvn")
        << "a relative data folder is no data folder";
    EXPECT_EQ(TShellInstallation::DefaultRoot(Env{{"QVN_HOME", "/opt/q"}, {"XDG_DATA_HOME", "/data"}}), "/opt/q");
    EXPECT_NE(ErrorOf<Exception>([] { TShellInstallation::DefaultRoot({}); }).find("--home"), std::string::npos);
}

TEST(ShellInstallationParts, AMissingPartNamesItAndWhatToDo)
{
    TempDir scratch;
    const TShellInstallation installation(scratch.Folder());
    // registry.ini is checked first, and the message tells the user to run `qvshell init`.
    EXPECT_NE(ErrorOf<Exception>([&] { installation.RequireSetUp(); }).find("registry.ini is missing): run `qvshell init"),
              std::string::npos);
    scratch.Write("registry.ini", "");
    // Port 99999 is refused as no server port, though the key is present.
    scratch.Write("client/ZentorC.ini", "[Server Information]\nServerPort=99999\n");
    EXPECT_NE(ErrorOf<Exception>([&] { installation.RequireSetUp(); }).find("data/suite.db"), std::string::npos);
    EXPECT_NE(ErrorOf<Exception>([&] { installation.ServerPort(); }).find("no server port"), std::string::npos);
    // A login section with only a company and an empty password file count as incomplete.
    scratch.Write("login.ini", "[Login]\nCompany=QVN\n");
    scratch.Write("login.pw", "");
    EXPECT_NE(ErrorOf<Exception>([&] { installation.Login(); }).find("incomplete"), std::string::npos);
}

}  // namespace
}  // namespace qvn::test

namespace qvn::test {
namespace {

TEST(ShellInstallationJobQueue, TheServerConfigurationsBoundsBecomeTheServersOptions)
{
    TempDir dir;
    const TShellInstallation installation(dir.Folder());
    fs::create_directories(installation.ServerFolder());
    EXPECT_TRUE(installation.JobQueueOptions().empty());
    EXPECT_EQ(installation.StopGraceMs(), 60'000);
    // The temporary stream is flushed and closed at the end of this statement, before the options
    // are read. The empty Lease is left out of the options.
    std::ofstream(installation.ServerIni()) << "[Job Queue]\nWorkers=4\nRunLimit=2h\nStopGrace=90s\nLease=\n";
    EXPECT_EQ(installation.JobQueueOptions(), (std::vector<std::pair<std::string, std::string>>{
                                                  {"workers", "4"}, {"run-limit", "2h"}, {"stop-grace", "90s"}}));
    EXPECT_EQ(installation.StopGraceMs(), 90'000);
    // A grace that is no duration: the server refuses it by name; the shell waits the default.
    std::ofstream(installation.ServerIni()) << "[Job Queue]\nStopGrace=soon\n";
    EXPECT_EQ(installation.StopGraceMs(), 60'000);
}

}  // namespace
}  // namespace qvn::test
