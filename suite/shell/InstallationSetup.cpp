#include "InstallationSetup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "InstallationCertificates.h"
#include "InstallationFiles.h"
#include "OwnerOnlyFiles.h"
#include "CompanyDatabaseEntry.h"
#include "SuiteSteps.h"
#include "db/Database.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompanyCode = "QVN";
constexpr const char* kUser = "ADMIN";
constexpr const char* kCompanyDB = "QVNDEMO";

int FreeLoopbackPort()
{
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    if (socketFd < 0) throw Exception("Cannot open a socket to find a free port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(socketFd);
    if (!bound) throw Exception("Cannot find a free loopback port: give one with --port N");
    return ntohs(address.sin_port);
}

// A password nobody chose: the sample user's, kept in the installation only.
std::string NewPassword()
{
    std::ifstream random("/dev/urandom", std::ios::binary);
    unsigned char bytes[12] = {};
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (!random) throw Exception("Cannot read /dev/urandom for the sample user's password");
    std::string text;
    char hex[3];
    for (unsigned char b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += hex;
    }
    return text;
}

// A direct run finds the server program in the server configuration's work
// folder, server/S_PKG, which is the folder qvserver serves it from: the copy
// is the server's own and there is nothing to fetch. The upgrade switch is
// off rather than missing, which the downloader would log as an error on
// every direct run.
std::string RegistryText(const TShellInstallation& installation)
{
    return "[HKEY_LOCAL_MACHINE\\Software\\QVN\\Zentor]\n"
           "ClientPath=" + installation.ClientFolder() + "\n"
           "ServerPath=" + installation.ServerFolder() + "\n"
           "ProfileType=0\n"
           "[HKEY_LOCAL_MACHINE\\Software\\PRAVIK\\Zarquel]\n"
           "GoAhead=0\n";
}

std::string ClientIniText(int port, const std::string& authorityFile)
{
    return "[Server Information]\n"
           "; the application server of this installation (qvshell serve), and the certificate\n"
           "; authority its certificate is checked against\n"
           "ComputerName=127.0.0.1\n"
           "ServerPort=" + std::to_string(port) + "\n"
           + kServerAuthorityKey + "=" + authorityFile + "\n"
           "\n[CodePage]\nUICodePage=936\nDBCodePage=936\n"
           "\n[Client Components]\nLangType=CHS\n";
}

std::string ServerIniText()
{
    // The company database's entry is added by the suite's own setup, below.
    return "[WorkDLLPath]\n"
           "Path1=S_PKG\n";
}

std::string LoginText()
{
    return std::string("[Login]\nCompany=") + kCompanyCode + "\nUser=" + kUser + "\nCompanyDB=" + kCompanyDB + "\n";
}

std::string ExistingPassword(const std::string& file)
{
    std::ifstream in(file);
    std::string password;
    std::getline(in, password);
    return password;
}

// The suite database is the notice database (the server names its own
// database as ResultConnectString). A notice's definitions come from the
// company database, which the notice writer reaches on SQLite as the file
// named after it beside the notice database: that file holds the company's
// message-center definitions. (It cannot be the suite database itself: one
// file attached twice to one connection locks itself out of a write.)
void SetUpMessageCenter(const TShellInstallation& target, const TSeedOptions& seed, TInstallationFiles& files)
{
    const std::string name = std::string(kCompanyDB) + ".db";
    const std::string file = (fs::path(target.DatabaseFile()).parent_path() / name).string();
    auto db = OpenDatabase("sqlite:" + file, TOpenMode::CreateIfMissing);
    for (const TSuiteStepOutcome& step : RunSuiteSteps(*db, MessageCenterSteps(seed)))
        if (step.Changes != 0)
            files.Changed("data/" + name + ": " + step.Name + ": " + std::to_string(step.Changes) + " added or changed");
}

// The suite's own setup steps (schema, sample company, sample scheme) on the
// database, and the company database's entry in the server configuration,
// which names the database where the installation keeps it.
void SetUpDatabase(const TShellInstallation& installation, const TShellInstallation& target,
                   const TSetupOptions& options, TInstallationFiles& files)
{
    MakeOwnerOnlyFolder(fs::path(target.DatabaseFile()).parent_path().string());
    MakeDatabaseFileOwnerOnly(target.DatabaseConnection());
    TSeedOptions seed;
    seed.CompanyCode = kCompanyCode;
    seed.User = kUser;
    seed.CompanyDB = kCompanyDB;
    seed.Password = ExistingPassword(target.PasswordFile());
    seed.Cost = options.Cost;
    auto db = OpenDatabase(target.DatabaseConnection(), TOpenMode::CreateIfMissing);
    std::vector<TSuiteStepOutcome> steps = RunSuiteSteps(*db, SuiteSchemaSteps());
    for (TSuiteStepOutcome& step : RunSuiteSteps(*db, SuiteSeedSteps(seed))) steps.push_back(std::move(step));
    for (TSuiteStepOutcome& step : RunSuiteSteps(*db, NoticeDatabaseSteps())) steps.push_back(std::move(step));
    for (const TSuiteStepOutcome& step : steps)
        if (step.Changes != 0) files.Changed("data/suite.db: " + step.Name + ": " + std::to_string(step.Changes) + " added or changed");
    SetUpMessageCenter(target, seed, files);
    switch (RecordCompanyDatabase(target.ServerIni(), kCompanyDB, installation.DatabaseConnection())) {
    case TCompanyEntryChange::Added:
        files.Changed(std::string("server/ZentorS.ini: company database ") + kCompanyDB + " recorded");
        break;
    case TCompanyEntryChange::KeptOther:
        files.Tell(std::string("server/ZentorS.ini names another database for ") + kCompanyDB + ": kept");
        break;
    case TCompanyEntryChange::AlreadyThere:
        break;
    }
}

// Everything of the installation, written into `files` (the installation's
// own folder, or the folder it is put together in); paths inside the files
// always name the installation's own folder.
void PutTogether(const TShellInstallation& installation, const TSetupSources& sources, const TSetupOptions& options,
                 TInstallationFiles& files)
{
    const TShellInstallation target(files.Folder());
    files.WriteIfMissing("registry.ini", RegistryText(installation));
    // A port and a password are made only for files that are not there yet.
    if (!fs::exists(target.ClientIni()))
        files.WriteIfMissing("client/ZentorC.ini", ClientIniText(options.Port == 0 ? FreeLoopbackPort() : options.Port,
                                                                installation.AuthorityFile()));
    files.WriteIfMissing("server/ZentorS.ini", ServerIniText());
    files.WriteIfMissing("login.ini", LoginText());
    if (!fs::exists(target.PasswordFile())) files.WriteIfMissing("login.pw", NewPassword() + "\n", true);
    files.CopyFolderCurrent(sources.ModuleFolder, "client/C_PKG/");
    files.CopyCurrent(sources.ServerProgramFolder + "VKLB58S.so", "server/S_PKG/VKLB58S.so");
    for (const char* language : {"CHS", "CHT", "ENG"})
        files.CopyFolderCurrent(sources.LanguageFolder + language, std::string("client/MultiLanguage/") + language + "/");
    std::string classes = "[Classes]\n";
    if (!sources.ServerManagerLibrary.empty()) {
        const std::string name = fs::path(sources.ServerManagerLibrary).filename().string();
        files.CopyCurrent(sources.ServerManagerLibrary, "client/C_PKG/" + name);
        classes += std::string(kServerManagerClass) + "=library:" + installation.ModuleFolder() + name + "\n";
    }
    files.WriteCurrent("classes.ini", classes);
    MakeOwnerOnlyFolder(target.Root() + "Log");
    MakeOwnerOnlyFolder(target.Root() + "run");
    SetUpCertificates(installation, files);

    SetUpDatabase(installation, target, options, files);
}

}  // namespace

TSetupSources TSetupSources::OfThisBuild()
{
    TSetupSources sources;
    sources.ModuleFolder = QVN_SHELL_MODULE_FOLDER;
    sources.ServerProgramFolder = QVN_SHELL_SERVER_PROGRAM_FOLDER;
    sources.LanguageFolder = QVN_SHELL_LANGUAGE_FOLDER;
    sources.ServerManagerLibrary = QVN_SHELL_SERVER_MANAGER_LIBRARY;
    return sources;
}

std::vector<std::string> SetUpInstallation(const TShellInstallation& installation, const TSetupSources& sources,
                                           const TSetupOptions& options)
{
    std::vector<std::string> lines;
    const fs::path root = fs::path(installation.Root()).parent_path();
    std::error_code error;
    const bool fresh = !fs::exists(installation.RegistryFile(), error);
    if (fresh && fs::exists(root, error) && !fs::is_empty(root, error))
        throw Exception("The folder " + installation.Root() +
                        " is not empty and holds no installation: choose another folder");
    if (!fresh) {
        TInstallationFiles files(installation.Root(), lines);
        PutTogether(installation, sources, options, files);
        if (!files.ChangedAnything()) lines.push_back("installation at " + installation.Root() + " is up to date");
        return lines;
    }
    // A new installation is moved into place only when complete.
    const fs::path staging = root.string() + ".init-" + std::to_string(getpid());
    fs::remove_all(staging, error);
    try {
        fs::create_directories(staging);
        TInstallationFiles files(staging.string(), lines);
        PutTogether(installation, sources, options, files);
        fs::create_directories(root.parent_path());
        if (fs::exists(root, error)) fs::remove(root);  // empty, checked above
        fs::rename(staging, root);
    } catch (...) {
        fs::remove_all(staging, error);
        throw;
    }
    lines.push_back("installation ready at " + installation.Root());
    return lines;
}

}  // namespace qvn
