#pragma once
// Where the parts of an embedded installation live. One folder holds the
// registry and class-table files of the platform stand-ins, the client and
// server folders with their configuration and work folders, the suite
// database, the sample user's login and the running server's state:
//
//   registry.ini, classes.ini          what the module and the server read
//   login.ini, login.pw                the sample user; the password (0600)
//   client/ZentorC.ini, client/C_PKG/  the program module and its libraries
//   client/MultiLanguage/<lang>/       language files
//   server/ZentorS.ini, server/S_PKG/  the server program libraries
//   data/suite.db                      the suite database (SQLite)
//   tls/ca.crt, tls/ca.key             the installation's own certificate authority
//   tls/server.crt, tls/server.key     the server's certificate it signed (keys 0600)
//   run/qvserver.state, Log/           the running server; logs

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvn {

// The server manager's class, which the installation's class table names.
inline constexpr const char* kServerManagerClass = "TolvanWorkCenter.Manager";

// The key of the client configuration's [Server Information] that names the
// certificate authority (a PEM file) the clients check the server against.
inline constexpr const char* kServerAuthorityKey = "ServerCAFile";

// The sample user the shell logs in as.
struct TShellLogin {
    std::string CompanyCode;
    std::string User;
    std::string CompanyDB;
    std::string Password;
};

class TShellInstallation {
public:
    // root: the installation folder (a trailing '/' is added).
    explicit TShellInstallation(std::string root);

    // --home when given, else $QVN_HOME, else $XDG_DATA_HOME/qvn, else
    // $HOME/.local/share/qvn.
    static std::string DefaultRoot(const std::map<std::string, std::string>& environment);
    static std::map<std::string, std::string> ProcessEnvironment();

    const std::string& Root() const { return root_; }
    std::string RegistryFile() const { return root_ + "registry.ini"; }
    std::string ClassesFile() const { return root_ + "classes.ini"; }
    std::string LoginFile() const { return root_ + "login.ini"; }
    std::string PasswordFile() const { return root_ + "login.pw"; }
    std::string ClientFolder() const { return root_ + "client/"; }
    std::string ServerFolder() const { return root_ + "server/"; }
    std::string ClientIni() const { return ClientFolder() + "ZentorC.ini"; }
    std::string ServerIni() const { return ServerFolder() + "ZentorS.ini"; }
    std::string ModuleFolder() const { return ClientFolder() + "C_PKG/"; }
    std::string ServerProgramFolder() const { return ServerFolder() + "S_PKG/"; }
    std::string LanguageFolder() const { return ClientFolder() + "MultiLanguage/"; }
    std::string DatabaseFile() const { return root_ + "data/suite.db"; }
    std::string DatabaseConnection() const { return "sqlite:" + DatabaseFile(); }
    std::string ServerStateFile() const { return root_ + "run/qvserver.state"; }
    std::string ServerLogFile() const { return root_ + "Log/qvserver.log"; }
    // Outcomes of runs the server could not write to the database yet, for its next start.
    std::string OutcomeJournalFile() const { return root_ + "Log/qvserver-outcomes.journal"; }
    // The job queue's settings of the server configuration ([Job Queue] Workers,
    // RunLimit, Lease, StopGrace) as qvserver's options; the server checks them.
    std::vector<std::pair<std::string, std::string>> JobQueueOptions() const;
    // [Job Queue] StopGrace in milliseconds (default one minute).
    int StopGraceMs() const;
    std::string TlsFolder() const { return root_ + "tls/"; }
    std::string AuthorityFile() const { return TlsFolder() + "ca.crt"; }
    std::string AuthorityKeyFile() const { return TlsFolder() + "ca.key"; }
    std::string ServerCertificateFile() const { return TlsFolder() + "server.crt"; }
    std::string ServerKeyFile() const { return TlsFolder() + "server.key"; }

    // Raises Exception naming what is missing and what to do, when the
    // installation has not been set up (or lost a part a command needs).
    void RequireSetUp() const;
    // The port the client configuration names for the server.
    int ServerPort() const;
    // The certificate authority the client configuration trusts for the
    // server (ServerCAFile in [Server Information]); "" when it names none,
    // and the clients then speak to the server without TLS.
    std::string ServerAuthorityFile() const;
    // Whether the installation has the server's certificate and key: its
    // server then serves with TLS only.
    bool HasServerCertificate() const;
    // The sample user's login; raises when it cannot be read.
    TShellLogin Login() const;
    // Makes the platform stand-ins of this process read this installation.
    void UseInThisProcess() const;

private:
    std::string root_;
};

}  // namespace qvn
