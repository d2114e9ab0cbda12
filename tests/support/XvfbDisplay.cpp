/*
 * Starts a private Xvfb in a child process, learns its display number through a pipe, and points
 * DISPLAY at it; the destructor stops the server and restores the earlier DISPLAY.
 */
#include "support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace qvn::test {
namespace {

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Each character waits up to 20 seconds; a timeout, end of file or read error gives an
        // empty number.
        if (poll(&p, 1, 20000) <= 0) return {};
        char ch = 0;
        if (read(fd, &ch, 1) != 1) return {};
        if (ch == '\n') return number;
        number += ch;
    }
}

}  // namespace

XvfbDisplay::XvfbDisplay()
{
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
    pid_ = fork();
    // The child keeps the pipe's write end open across exec; Xvfb writes the number there, for
    // example "99" and a newline, which becomes ":99".
    if (pid_ == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent closes its write end, so the read ends once the child exits instead of waiting
    // out the timeout.
    close(fds[1]);
    const std::string number = pid_ > 0 ? ReadDisplayNumber(fds[0]) : std::string();
    close(fds[0]);
    if (number.empty()) {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    name_ = ":" + number;
    if (const char* d = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = d;
    }
    setenv("DISPLAY", name_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay()
{
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    if (hadDisplay_) setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace qvn::test
