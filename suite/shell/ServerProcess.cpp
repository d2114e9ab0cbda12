/*
 * Starts, finds and stops an installation's application server as a detached child process. Start
 * forks, the child turns into the server through ExecServer with its output appended to the log,
 * and the parent polls until the port accepts connections, then records the process and port in
 * the state file. Running reads that file back and counts it only while the process still runs a
 * program named qvserver. Stop builds on Running, signals the process and removes the state file.
 * WriteState and ReadState share the one-line "PID PORT" format of that file.
 */
#include "ServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileText.h"

namespace qvn {

namespace fs = std::filesystem;

namespace {

// Start polls every kPollStep for up to this long, so about 1200 checks, before it kills a server
// that never answered.
constexpr auto kStartLimit = std::chrono::seconds(60);
// Beyond the server's own stop grace: stopping the runs, handing them back, closing.
constexpr auto kStopMargin = std::chrono::seconds(30);
constexpr auto kPollStep = std::chrono::milliseconds(50);

// Reads the "PID PORT" line WriteState leaves, for example "4321 8080" giving {4321, 8080}; a
// missing or unreadable file, a process number of 0 or 1, or a port outside 1..65535 gives no
// state.
std::optional<TServerState> ReadState(const std::string& file)
{
    std::ifstream in(file);
    TServerState state;
    if (!(in >> state.Pid >> state.Port) || state.Pid <= 1 || state.Port < 1 || state.Port > 65535)
        return std::nullopt;
    return state;
}

// The process is alive and runs a qvserver: a process number the system gave
// to another program since is never taken for the server.
bool IsServerProcess(pid_t pid)
{
    // Our own child that ended is reaped here, so it no longer looks alive.
    int status = 0;
    // waitpid on a process that is not our child fails with -1, so only our own ended child is
    // caught here; other processes go on to the /proc check.
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string program;
    // cmdline holds the arguments separated by NUL bytes, so the first read up to '\0' is the
    // program path; a process that is gone has no such file and counts as no server.
    if (!std::getline(cmdline, program, '\0')) return false;
    return fs::path(program).filename() == "qvserver";
}

// The last lines of the server's log, for an error that says why it stopped.
std::string LogTail(const std::string& file)
{
    // Gives only the last non-empty line, or "(no output)" when the log is empty or cannot be
    // opened.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines.empty() ? std::string("(no output)") : lines.back();
}

// Runs in the forked child and never returns: it either becomes the server through execv or ends
// with status 127.
[[noreturn]] void ExecServer(const TShellInstallation& installation, const std::string& program, int port)
{
    // A new session detaches the server from the shell's terminal, so it keeps running after the
    // shell exits.
    setsid();
    // O_CLOEXEC closes these two descriptors at exec; the dup2 copies on 0, 1 and 2 do not carry
    // the flag and stay open in the server.
    const int log = open(installation.ServerLogFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (log >= 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
    }
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    // Sets the environment variables before execv, which passes this process's environment on to
    // the server.
    installation.UseInThisProcess();
    std::vector<std::string> args = {program,   "serve",   installation.DatabaseConnection(),
                                      "--port",  std::to_string(port), "--programs", installation.ServerProgramFolder(),
                                      "--journal", installation.OutcomeJournalFile(), "--server-config",
                                      installation.ServerIni()};
    // Each [Job Queue] setting becomes "--option value", for example Workers=4 giving "--workers
    // 4".
    for (const auto& [option, value] : installation.JobQueueOptions()) {
        args.push_back("--" + option);
        args.push_back(value);
    }
    // With the installation's certificate the server takes TLS connections only.
    if (installation.HasServerCertificate())
        args.insert(args.end(), {"--tls-cert", installation.ServerCertificateFile(), "--tls-key", installation.ServerKeyFile()});
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // execv only returns when it failed; the error goes to the log through the redirected stderr.
    execv(program.c_str(), argv.data());
    std::fprintf(stderr, "qvshell: cannot start %s\n", program.c_str());
    _exit(127);
}

}  // namespace

bool AcceptsConnections(int port)
{
    const int socketFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(socketFd);
    return connected;
}

TServerProcess::TServerProcess(const TShellInstallation& installation, std::string program)
    : installation_(installation), program_(std::move(program))
{
}

std::string TServerProcess::DefaultProgram()
{
    const char* given = std::getenv("QVN_QVSERVER");
    // An unset or empty QVN_QVSERVER falls back to the program path fixed when this shell was
    // built.
    return given != nullptr && *given != '\0' ? std::string(given) : std::string(QVN_SHELL_QVSERVER_PROGRAM);
}

std::optional<TServerState> TServerProcess::Running() const
{
    const auto state = ReadState(installation_.ServerStateFile());
    if (!state || !IsServerProcess(state->Pid)) return std::nullopt;
    return state;
}

void TServerProcess::WriteState(const TServerState& state) const
{
    const std::string file = installation_.ServerStateFile();
    fs::create_directories(fs::path(file).parent_path());
    const std::string text = std::to_string(state.Pid) + ' ' + std::to_string(state.Port) + '\n';
    // Written in the format ReadState expects, so a later shell can find this server again.
    if (!ReplaceFileText(file, text, 0644)) throw Exception("Cannot write " + file);
}

TServerState TServerProcess::Start() const
{
    const int port = installation_.ServerPort();
    // Checked before forking: a port that already accepts connections at this point belongs to
    // some other program.
    if (AcceptsConnections(port))
        throw Exception("Port " + std::to_string(port) + " of 127.0.0.1 is taken by another program: change ServerPort in " +
                        installation_.ClientIni());
    std::error_code error;
    if (!fs::is_regular_file(program_, error))
        throw Exception("The application server " + program_ + " is missing: build the project first (scripts/build.sh)");
    // The log folder must exist before the fork, because the child opens the log file right away.
    fs::create_directories(fs::path(installation_.ServerLogFile()).parent_path());
    const pid_t pid = fork();
    if (pid < 0) throw Exception("Cannot start the application server");
    if (pid == 0) ExecServer(installation_, program_, port);
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // A child that exited before the port opened has failed at its start; its log's last line
        // says why.
        if (waitpid(pid, &status, WNOHANG) == pid)
            throw Exception("The application server stopped at its start: " + LogTail(installation_.ServerLogFile()));
        if (AcceptsConnections(port)) {
            const TServerState state{pid, port};
            WriteState(state);
            return state;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    // After the time limit the child is killed and reaped, so no zombie is left and no state file
    // is written.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw Exception("The application server did not answer on port " + std::to_string(port) + ": see " +
                    installation_.ServerLogFile());
}

bool TServerProcess::Stop() const
{
    const auto state = Running();
    std::error_code error;
    // A state file without a live qvserver is stale and is removed, so a later Running also finds
    // nothing.
    if (!state) {
        fs::remove(installation_.ServerStateFile(), error);
        return false;
    }
    kill(state->Pid, SIGTERM);
    // With the default grace of 60000 ms the shell waits up to 90 seconds for the server to finish
    // on its own.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(installation_.StopGraceMs()) + kStopMargin;
    while (IsServerProcess(state->Pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollStep);
    // Only a server still running after the deadline is killed; the state file is removed either
    // way.
    if (IsServerProcess(state->Pid)) kill(state->Pid, SIGKILL);
    fs::remove(installation_.ServerStateFile(), error);
    return true;
}

std::string TServerProcess::StopSummary() const
{
    std::ifstream in(installation_.ServerLogFile());
    std::string summary;
    // rfind with position 0 tests for the prefix; the log is appended to across starts, so the
    // result is the latest such line it holds.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("qvserver stopped;", 0) == 0) summary = line;
    return summary;
}

TServerState RequireRunningServer(const TShellInstallation& installation)
{
    const auto state = TServerProcess(installation, TServerProcess::DefaultProgram()).Running();
    // A live process is not enough: its port must also accept a connection before commands use it.
    if (!state || !AcceptsConnections(state->Port))
        throw Exception("The application server of " + installation.Root() + " is not running: start it with `qvshell serve`");
    return *state;
}

}  // namespace qvn
