/*
 * Runs a server program library in a child process and turns what comes back into a TRunOutcome.
 * LocateServerLibrary finds <programID>S.so in the configured folders. RunLibrary forks the run
 * program with the library path as its argument and hands it one end of a socket pair as
 * descriptor 3. Exchange writes the serialized job array there and reads the serialized answer
 * back. A deadline and the keepRunning predicate can end the exchange, and Kill then ends the
 * whole process group. The answer is the [succeeded, error, text] array that EncodeRunResult
 * writes. When no such array arrives, the exit status explains the failure.
 */
#include "JobRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <algorithm>
#include <optional>
#include <thread>

#include "VariantBytes.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

using Clock = std::chrono::steady_clock;

// The descriptor on which the run program finds its end of the socket pair.
constexpr int kResultFd = 3;

TRunOutcome Failure(std::string text) { return TRunOutcome{false, std::move(text)}; }

std::string LibraryName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A negative timeout would make poll wait forever, so a passed deadline gives 0.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Child side between fork and exec: only calls that are safe there.
[[noreturn]] void StartRunProgram(int channel, pid_t parent, const char* program, char* const argv[])
{
    // The child gets a process group of its own, so Kill's kill(-pid) reaches whatever the library
    // starts. PR_SET_PDEATHSIG kills the child when its parent dies.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the worker died before the line above
    // The socket pair carries SOCK_CLOEXEC. If the child's end already is descriptor 3, dup2 would
    // change nothing, so the flag is cleared directly; a dup2 copy never has it.
    if (channel == kResultFd)
        fcntl(kResultFd, F_SETFD, 0);
    else
        dup2(channel, kResultFd);
    // The run program reads no input from the server's standard input.
    const int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    dup2(2, 1);  // whatever the library prints goes to the server's log, never into the result
    close_range(kResultFd + 1, ~0U, 0);  // the server's sockets and files stay the server's
    execv(program, argv);
    // Exit code 127 is what RunLibrary reports as a run program that could not be started.
    _exit(127);
}

// How often a run asks whether it may go on.
constexpr int kKeepRunningCheckMs = 100;

enum class TExchangeEnd { Answered, Deadline, Stopped };

// Sends the job and reads the answer until the run program closes its end,
// the deadline passes or keepRunning says no.
TExchangeEnd Exchange(int fd, const std::string& input, std::string& output, Clock::time_point deadline,
                      const TKeepRunning& keepRunning)
{
    std::size_t sent = 0;
    // With nothing to send, the write side closes at once, so the run program reads end-of-file.
    if (input.empty()) shutdown(fd, SHUT_WR);
    char buffer[65536];
    for (;;) {
        if (keepRunning && !keepRunning()) return TExchangeEnd::Stopped;
        pollfd p{fd, static_cast<short>(POLLIN | (sent < input.size() ? POLLOUT : 0)), 0};
        const int left = MillisecondsLeft(deadline);
        // With a predicate, poll waits at most 100 ms, so a stop is seen soon. With 5000 ms left,
        // each wait is 100 ms.
        const int ready = poll(&p, 1, keepRunning ? std::min(left, kKeepRunningCheckMs) : left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return TExchangeEnd::Deadline;
        if (ready == 0) {
            // When poll times out with 100 ms or less left, or without a predicate, it waited out
            // the deadline. With 80 ms left, poll waits 80 ms and returns Deadline.
            if (left <= kKeepRunningCheckMs || !keepRunning) return TExchangeEnd::Deadline;
            continue;
        }
        if (p.revents & POLLOUT) {
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE in the server. The input may
            // go out in several pieces, and the write side closes after the last one.
            const ssize_t n = send(fd, input.data() + sent, input.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                if (sent == input.size()) shutdown(fd, SHUT_WR);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                sent = input.size();  // the run program went away; its exit tells why
            }
        }
        // End-of-file or a hard read error ends the exchange as Answered. Whether the bytes form a
        // result is decided later.
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                output.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                return TExchangeEnd::Answered;
        }
    }
}

// Waits for the run program to end; false when it is still running at the deadline.
bool Reap(pid_t pid, int& status, Clock::time_point deadline)
{
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        // A waitpid error other than EINTR counts as ended; status then keeps the value it had.
        if (done < 0 && errno != EINTR) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Kill(pid_t pid)
{
    kill(-pid, SIGKILL);  // the run program's process group: whatever the library started as well
    // The pid is also killed alone, in case the child had not yet made its group. The blocking
    // waitpid then reaps it.
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string WithResultText(std::string reason, const std::string& resultText)
{
    // For example, "Bad date" with result text "Row 3" becomes "Bad date\nRow 3". The text is not
    // added when it is empty or equals the reason.
    if (!resultText.empty() && resultText != reason) reason += "\n" + resultText;
    return reason;
}

std::optional<TRunOutcome> DecodeResult(const std::string& output)
{
    // No bytes and no valid array give no outcome, and RunLibrary falls back to the exit status.
    if (output.empty()) return std::nullopt;
    try {
        const Variant result = VariantFromBytes(output);
        if (!result.IsArray() || result.LowBound() != 0 || result.HighBound() != 2) return std::nullopt;
        const bool ok = result[0].ToBool();
        const std::string error = result[1].ToString();
        const std::string text = result[2].ToString();
        if (ok) return TRunOutcome{true, text};
        return TRunOutcome{false, WithResultText(error, text)};
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Writes the same 0..2 layout that DecodeResult reads.
std::string EncodeRunResult(bool succeeded, const std::string& errorText, const WideString& resultText)
{
    VarArray result(0, 2);
    result.Put(0, Variant(succeeded));
    result.Put(1, Variant(errorText));
    result.Put(2, Variant(resultText));
    return VariantToBytes(Variant(std::move(result)));
}

// Folders are tried in order, and the first one holding a regular file wins. Empty entries are
// skipped, and a slash is added only when missing: "/opt/lib" and "GL01" give "/opt/lib/GL01S.so".
std::string LocateServerLibrary(const std::vector<std::string>& folders, const std::string& programID)
{
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string path = folder + (folder.back() == '/' ? "" : "/") + programID + "S.so";
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
    }
    return {};
}

TRunOutcome TJobRunner::Run(const std::string& programID, const Variant& jobArray,
                            const TKeepRunning& keepRunning) const
{
    const std::string path = LocateServerLibrary(setup_.LibraryFolders, programID);
    if (path.empty()) return Failure("The server program library " + programID + "S.so was not found");
    return RunLibrary(path, jobArray, setup_.RunLimitFor(programID), keepRunning);
}

TRunOutcome TJobRunner::RunLibrary(const std::string& libraryPath, const Variant& jobArray, int runLimitMs,
                                   const TKeepRunning& keepRunning) const
{
    const std::string name = LibraryName(libraryPath);
    std::string input;
    try {
        // Serializing before the fork means a job that cannot be encoded never starts a process.
        input = VariantToBytes(jobArray);
    } catch (const Exception& e) {
        return Failure("The job cannot be handed to " + name + ": " + e.Message());
    }
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0)
        return Failure(std::string("The job cannot be started: ") + std::strerror(errno));

    // Writable copies serve as argv, and they are made before the fork.
    std::string program = setup_.RunnerProgram, library = libraryPath;
    char* argv[] = {program.data(), library.data(), nullptr};
    // The pid is taken before the fork, so the child can tell whether its parent died before prctl
    // took effect.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) StartRunProgram(channel[1], parent, program.c_str(), argv);
    // The parent closes the child's end, so end-of-file arrives when the child closes its own.
    // This close also covers a failed fork.
    close(channel[1]);
    if (pid < 0) {
        close(channel[0]);
        return Failure(std::string("The job cannot be started: ") + std::strerror(errno));
    }

    // One deadline covers both the exchange and the reaping. With a 60000 ms limit and an answer
    // at 59990 ms, the program has 10 ms left to exit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(runLimitMs);
    std::string output;
    int status = 0;
    const TExchangeEnd end = Exchange(channel[0], input, output, deadline, keepRunning);
    close(channel[0]);
    if (end == TExchangeEnd::Stopped) {
        Kill(pid);
        TRunOutcome stopped = Failure(name + " was stopped before its end");
        // Stopped tells TJobExecution::Record to abandon the claim rather than record a failure.
        stopped.Stopped = true;
        return stopped;
    }
    if (end == TExchangeEnd::Deadline || !Reap(pid, status, deadline)) {
        Kill(pid);
        return Failure(name + " did not finish within " + std::to_string(runLimitMs) + " ms and was stopped");
    }
    // A decoded result stands even if the process crashed after writing it.
    if (auto outcome = DecodeResult(output)) return *outcome;
    if (WIFSIGNALED(status))
        return Failure(name + " stopped with signal " + std::to_string(WTERMSIG(status)) + " (" +
                       strsignal(WTERMSIG(status)) + ")");
    // Code 127 comes from StartRunProgram when exec fails, or from a run program that itself exits
    // with 127.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return Failure("The run program " + setup_.RunnerProgram + " could not be started");
    // The exit code reads -1 when the process neither exited nor was signalled.
    return Failure(name + " ended without a result (exit code " +
                   std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
}

}  // namespace qvn
