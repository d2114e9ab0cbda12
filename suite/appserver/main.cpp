// qvserver: sets up a suite database and serves it.
//
//   qvserver init  DATABASE [--company CODE] [--company-db NAME] [--user ID] --password-file FILE
//                           [--server-config ZENTORS_INI]
//   qvserver serve DATABASE [--port N] [--server-name NAME] [--workers N] [--programs FOLDER]
//                           [--time-zone ZONE] [--listen ADDRESS] [--idle-seconds N] [--db-connections N]
//                           [--tls-cert FILE --tls-key FILE] [--insecure-plaintext]
//                           [--run-limit DURATION] [--lease DURATION] [--stop-grace DURATION]
//                           [--journal FILE] [--server-config ZENTORS_INI]
//
// Durations: "90s", "30m", "2h", "500ms" (a bare number is seconds). The run
// limit bounds one run (default 1h; [Run Limits] PROGRAMID=DURATION in the
// server configuration for single programs); the lease (default 30s) is renewed
// while a run goes on, so a dead server's job is taken again after it; on
// SIGTERM or SIGINT the server stops claiming, lets running runs finish within
// the stop grace (default 60s), then stops them and hands them back to the
// queue, and says which. The journal (default: none) keeps outcomes of runs
// that could not be written to the database yet, for the next start.
//
// Serving listens on 127.0.0.1 unless --listen names another IPv4 address,
// which it refuses without TLS (--tls-cert, --tls-key) unless told
// --insecure-plaintext. The sessions share --db-connections database
// connections (default 10).
// A logged-in connection that sends no call for --idle-seconds (default 3600;
// 0: no limit) is closed; the program opens it again. --port 0 takes a free
// port, which the line "qvserver listening on ADDRESS:PORT" names.
// Serving also runs the job queue's workers (default 2; 0 on a machine that
// only answers calls), which load "<ProgramID>S.so" from the programs folder
// (default: the folder of qvserver); GetFileList describes the programs there
// to the clients that keep copies of their own.
// DATABASE is a connection string ("sqlite:/var/qvn/suite.db", "postgresql://...").
// The password is read from a file (first line), never from the command line,
// where every user of the machine could read it.
// init also records the sample company database in the server configuration
// (default: the ZentorS.ini the registry names), where the server programs
// look for it.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

#include "JobSetup.h"
#include "JobWorkers.h"
#include "OutcomeJournal.h"
#include "RunLimits.h"
#include "QueueSessionJobs.h"
#include "QvServer.h"
#include "SuiteInit.h"
#include "config/ZentorIni.h"
#include "db/Database.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "remote/TcpDispatchServer.h"
#include "remote/TlsCertificates.h"

namespace {

using namespace qvn;

// A stop signal may be handled by any of the server's threads, while only
// the main one waits for it: the handler wakes it through a pipe (pause()
// would go on waiting when another thread took the signal).
int stopPipe[2] = {-1, -1};

void RequestStop(int)
{
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = write(stopPipe[1], &stop, 1);
}

int Usage()
{
    std::fputs("usage: qvserver init DATABASE [--company CODE] [--company-db NAME] [--user ID] --password-file FILE\n"
               "                     [--server-config ZENTORS_INI]\n"
               "       qvserver serve DATABASE [--port N] [--server-name NAME] [--workers N] [--programs FOLDER]\n"
               "                      [--time-zone ZONE] [--listen ADDRESS] [--idle-seconds N] [--db-connections N]\n"
               "                      [--tls-cert FILE --tls-key FILE] [--insecure-plaintext]\n"
               "                      [--run-limit DURATION] [--lease DURATION] [--stop-grace DURATION]\n"
               "                      [--journal FILE] [--server-config ZENTORS_INI]\n",
               stderr);
    return 2;
}

// Options that stand alone; every other takes a value.
bool IsFlag(const std::string& name)
{
    return name == "insecure-plaintext";
}

// --name value pairs (and flags) after the command and the database.
bool ReadOptions(int argc, char** argv, std::map<std::string, std::string>& options)
{
    for (int i = 3; i < argc; i += 2) {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0) return false;
        if (IsFlag(name.substr(2))) {
            options[name.substr(2)] = "yes";
            --i;
            continue;
        }
        if (i + 1 >= argc) return false;
        options[name.substr(2)] = argv[i + 1];
    }
    return true;
}

std::string FirstLineOf(const std::string& file)
{
    std::ifstream in(file);
    if (!in) throw Exception("Cannot read the password file " + file);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Checked before anything is set up: without it no server program would find
// the company database.
std::string ServerConfigFile(std::map<std::string, std::string>& options)
{
    if (options.count("server-config")) return options["server-config"];
    const TZentorIniS registered;
    if (registered.IniFileName().empty())
        throw Exception("No server configuration: the registry names no server folder; give --server-config ZENTORS_INI");
    return registered.IniFileName();
}

int Init(const std::string& database, std::map<std::string, std::string>& options)
{
    TSeedOptions seed;
    if (options.count("company")) seed.CompanyCode = options["company"];
    if (options.count("company-db")) seed.CompanyDB = options["company-db"];
    if (options.count("user")) seed.User = options["user"];
    if (!options.count("password-file")) return Usage();
    seed.Password = FirstLineOf(options["password-file"]);
    const std::string serverConfig = ServerConfigFile(options);
    const TSuiteInitOutcome outcome = InitSuite(database, serverConfig, seed);
    for (const std::string& line : DescribeInit(outcome, seed, serverConfig)) std::printf("%s\n", line.c_str());
    return 0;
}

// A whole number in [low, high] or an Exception naming the option.
int NumberOption(std::map<std::string, std::string>& options, const std::string& name, int fallback, int low, int high)
{
    if (!options.count(name)) return fallback;
    int value = low - 1;
    try {
        size_t used = 0;
        value = std::stoi(options[name], &used);
        if (used != options[name].size()) value = low - 1;
    } catch (const std::exception&) {
    }
    if (value < low || value > high)
        throw Exception("--" + name + " must be a number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

std::string ProgramFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.find_last_of('/'));
}

// A duration option in milliseconds, or an Exception naming the option.
int DurationOption(std::map<std::string, std::string>& options, const std::string& name, int fallback)
{
    if (!options.count(name)) return fallback;
    const auto ms = ParseDuration(options[name]);
    if (!ms) throw Exception("--" + name + " must be a duration such as 90s, 30m or 2h (at most 24 days)");
    return *ms;
}

std::map<std::string, int> ProgramRunLimits(std::map<std::string, std::string>& options)
{
    if (options.count("server-config")) return ReadProgramRunLimits(TIniFile(options["server-config"]));
    const TZentorIniS registered;
    if (registered.IniFileName().empty()) return {};
    return ReadProgramRunLimits(TIniFile(registered.IniFileName()));
}

void SayHandedBack(const std::vector<std::string>& tickets)
{
    std::string list;
    for (const std::string& ticket : tickets) list += (list.empty() ? "" : " ") + ticket;
    std::printf("qvserver stopped; runs handed back to the queue: %zu%s%s\n", tickets.size(),
                tickets.empty() ? "" : ": ", list.c_str());
    std::fflush(stdout);
}

// Clients refuse a certificate that ran out; the operator hears of it
// before they do.
void WarnOfExpiry(const std::string& certificateFile)
{
    std::ifstream in(certificateFile, std::ios::binary);
    const std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto expiry = CertificateExpiry(pem);
    if (!expiry) return;
    constexpr int64_t kDay = 24 * 3600;
    const int64_t left = *expiry - static_cast<int64_t>(std::time(nullptr));
    if (left <= 0)
        std::fprintf(stderr, "qvserver: warning: the TLS certificate %s has expired: clients refuse it\n",
                     certificateFile.c_str());
    else if (left < 30 * kDay)
        std::fprintf(stderr, "qvserver: warning: the TLS certificate %s runs out in %lld days\n", certificateFile.c_str(),
                     static_cast<long long>(left / kDay) + 1);
}

int Serve(const std::string& database, std::map<std::string, std::string>& options)
{
    TJobSetup jobs;
    jobs.ConnectionString = database;
    jobs.LibraryFolders = {options.count("programs") ? options["programs"] : ProgramFolder()};
    if (options.count("time-zone")) jobs.TimeZone = options["time-zone"];
    jobs.RunLimitMs = DurationOption(options, "run-limit", jobs.RunLimitMs);
    jobs.LeaseMs = DurationOption(options, "lease", jobs.LeaseMs);
    if (jobs.LeaseMs < 3000) throw Exception("--lease must be at least 3s");
    jobs.LeaseMarginMs = jobs.LeaseMs / 6;
    jobs.ProgramRunLimitsMs = ProgramRunLimits(options);
    const int stopGraceMs = DurationOption(options, "stop-grace", 60 * 1000);
    if (options.count("journal")) jobs.Journal = std::make_shared<TOutcomeJournal>(options["journal"], database);
    const int workerCount = NumberOption(options, "workers", 2, 0, 64);
    std::unique_ptr<TJobWorkers> workers;
    if (workerCount > 0) {
        workers = std::make_unique<TJobWorkers>(jobs, workerCount, "qvserver-" + std::to_string(getpid()));
        jobs.JobQueued = [w = workers.get()] { w->Nudge(); };
    }
    TQvServerConfig config;
    config.ConnectionString = database;
    config.Port = NumberOption(options, "port", config.Port, 0, 65535);
    config.Limits.IdleMs = 1000 * NumberOption(options, "idle-seconds", config.Limits.IdleMs / 1000, 0, 7 * 24 * 3600);
    if (options.count("server-name")) config.ServerName = options["server-name"];
    if (options.count("listen")) config.Address = options["listen"];
    config.DatabaseConnections = NumberOption(options, "db-connections", config.DatabaseConnections, 1, 1000);
    config.Tls = {options["tls-cert"], options["tls-key"]};
    if (config.Tls.Given() && (config.Tls.CertificateFile.empty() || config.Tls.KeyFile.empty()))
        throw Exception("--tls-cert and --tls-key go together");
    config.InsecurePlaintext = options.count("insecure-plaintext") != 0;
    if (config.InsecurePlaintext && !config.Tls.Given() && !TTcpDispatchServer::IsLoopback(config.Address))
        std::fprintf(stderr,
                     "qvserver: warning: listening on %s without TLS: logins and data cross the network "
                     "unencrypted\n",
                     config.Address.c_str());
    config.Jobs = QueueSessionJobs(jobs);
    config.ProgramFolder = jobs.LibraryFolders.front();
    TQvServer server(config);
    if (config.Tls.Given()) WarnOfExpiry(config.Tls.CertificateFile);
    if (pipe2(stopPipe, O_CLOEXEC) != 0) throw Exception("Cannot wait for the stop signal");
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::printf("qvserver listening on %s:%d%s\n", config.Address.c_str(), server.Port(),
                config.Tls.Given() ? " (TLS)" : "");
    std::fflush(stdout);
    char stop = 0;
    while (read(stopPipe[0], &stop, 1) < 0 && errno == EINTR) {
    }
    std::printf("qvserver stopping: no new runs; running runs may finish within %d ms\n", stopGraceMs);
    std::fflush(stdout);
    SayHandedBack(workers ? workers->Stop(stopGraceMs) : std::vector<std::string>{});
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The server's narrow texts are the data code page of the suite.
    SetProcessCodePage(CP_GBK);
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> options;
    if (!ReadOptions(argc, argv, options)) return Usage();
    try {
        if (command == "init") return Init(argv[2], options);
        if (command == "serve") return Serve(argv[2], options);
    } catch (const Exception& e) {
        std::fprintf(stderr, "qvserver: %s\n", AnsiToUtf8(e.Message()).c_str());
        return 1;
    }
    return Usage();
}
