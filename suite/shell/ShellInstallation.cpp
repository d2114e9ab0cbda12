/*
 * Locates the parts of an installation under one root folder and reads its settings. The root
 * comes from the caller or from DefaultRoot's search of an environment map that ProcessEnvironment
 * builds. The other methods read the client, server and login configuration files and raise
 * Exceptions that tell the user which shell command to run.
 */
#include "ShellInstallation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "RunLimits.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

// The process environment as a NULL-terminated array of "NAME=VALUE" strings.
extern char** environ;

namespace qvn {

namespace {

// "a" becomes "a/", "a/" stays the same, and an empty string becomes "/".
std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string ValueOf(const std::map<std::string, std::string>& environment, const char* name)
{
    const auto found = environment.find(name);
    return found != environment.end() ? found->second : std::string();
}

}  // namespace

TShellInstallation::TShellInstallation(std::string root) : root_(WithSlash(std::move(root))) {}

std::string TShellInstallation::DefaultRoot(const std::map<std::string, std::string>& environment)
{
    // QVN_HOME is returned as given; the constructor adds the trailing slash.
    if (const std::string home = ValueOf(environment, "QVN_HOME"); !home.empty()) return home;
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and ignored.
    if (const std::string data = ValueOf(environment, "XDG_DATA_HOME"); !data.empty() && data.front() == '/')
        return WithSlash(data) + "qvn";
    // For HOME=/home/u this gives "/home/u/.local/share/qvn".
    const std::string home = ValueOf(environment, "HOME");
    if (home.empty()) throw Exception("No home folder ($HOME is not set): name the installation with --home DIR");
    return WithSlash(home) + ".local/share/qvn";
}

std::map<std::string, std::string> TShellInstallation::ProcessEnvironment()
{
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        // Split at the first '=', so values may contain '='; emplace keeps the first of two
        // entries with the same name.
        if (equals != std::string::npos) environment.emplace(text.substr(0, equals), text.substr(equals + 1));
    }
    return environment;
}

void TShellInstallation::RequireSetUp() const
{
    namespace fs = std::filesystem;
    const auto missing = [this](const std::string& what) {
        return Exception("No installation at " + root_ + " (" + what + " is missing): run `qvshell init" +
                         (root_.empty() ? "" : " " + root_) + "` first");
    };
    std::error_code error;
    // Checked in this order, and only the first missing part is named; a filesystem error counts
    // as missing.
    if (!fs::is_regular_file(RegistryFile(), error)) throw missing("registry.ini");
    if (!fs::is_regular_file(ClientIni(), error)) throw missing("client/ZentorC.ini");
    if (!fs::is_regular_file(DatabaseFile(), error)) throw missing("the database data/suite.db");
    if (!fs::is_regular_file(LoginFile(), error) || !fs::is_regular_file(PasswordFile(), error))
        throw missing("the login of the sample user");
}

int TShellInstallation::ServerPort() const
{
    // A missing key reads as 0, so an unset port is reported like one out of range.
    const int port = TIniFile(ClientIni()).ReadInteger("Server Information", "ServerPort", 0);
    if (port < 1 || port > 65535)
        throw Exception(ClientIni() + " names no server port from 1 to 65535: run `qvshell init " + root_ + "` again");
    return port;
}

std::string TShellInstallation::ServerAuthorityFile() const
{
    return TIniFile(ClientIni()).ReadString("Server Information", kServerAuthorityKey, "");
}

bool TShellInstallation::HasServerCertificate() const
{
    std::error_code error;
    return std::filesystem::is_regular_file(ServerCertificateFile(), error) &&
           std::filesystem::is_regular_file(ServerKeyFile(), error);
}

TShellLogin TShellInstallation::Login() const
{
    const TIniFile ini(LoginFile());
    TShellLogin login;
    login.CompanyCode = ini.ReadString("Login", "Company", "");
    login.User = ini.ReadString("Login", "User", "");
    login.CompanyDB = ini.ReadString("Login", "CompanyDB", "");
    // The password is only the first line of the password file.
    std::ifstream password(PasswordFile());
    std::getline(password, login.Password);
    if (login.CompanyCode.empty() || login.User.empty() || login.CompanyDB.empty() || login.Password.empty())
        throw Exception("The sample user's login in " + LoginFile() + " is incomplete: run `qvshell init " + root_ +
                        "` again");
    return login;
}

void TShellInstallation::UseInThisProcess() const
{
    // The third argument 1 overwrites existing values; the variables also reach every process
    // started from here afterwards, as ExecServer relies on.
    setenv("QVN_REGISTRY", RegistryFile().c_str(), 1);
    setenv("QVN_CLASSES", ClassesFile().c_str(), 1);
}

std::vector<std::pair<std::string, std::string>> TShellInstallation::JobQueueOptions() const
{
    const TIniFile ini(ServerIni());
    std::vector<std::pair<std::string, std::string>> options;
    // Maps each [Job Queue] key to its qvserver option, in this fixed order; empty or missing keys
    // are left out.
    for (const auto& [key, option] : {std::pair<const char*, const char*>{"Workers", "workers"},
                                      {"RunLimit", "run-limit"},
                                      {"Lease", "lease"},
                                      {"StopGrace", "stop-grace"}}) {
        const std::string value = ini.ReadString("Job Queue", key, "");
        if (!value.empty()) options.emplace_back(option, value);
    }
    return options;
}

int TShellInstallation::StopGraceMs() const
{
    const auto ms = ParseDuration(TIniFile(ServerIni()).ReadString("Job Queue", "StopGrace", ""));
    // An empty or unreadable StopGrace gives the 60000 ms default.
    return ms ? *ms : 60 * 1000;
}

}  // namespace qvn
