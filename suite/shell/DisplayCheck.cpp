/*
 * Checks whether an X display answers before a form is shown. A platform named in the second
 * argument skips the check. Otherwise DISPLAY is split into host and display number. An empty or
 * "unix" host is probed through the local socket file and then its abstract twin; any other host
 * is probed over TCP at port 6000 plus the number. Each probe socket is closed at once, and the
 * answer is "" or one sentence.
 */
#include "DisplayCheck.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace qvn {

namespace {

// Display 2 on a remote host is probed at port 6002.
constexpr int kX11TcpBase = 6000;

bool ConnectsLocally(int display)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    // The server listens on the file and, on Linux, on the abstract name of the same path.
    for (bool abstract : {false, true}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The abstract name starts with a zero byte; address{} already zeroed it, so the path is
        // copied from the second byte.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        // The length covers just the path bytes, plus the leading zero for the abstract name, with
        // no trailing terminator.
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        close(fd);
        if (connected) return true;
    }
    return false;
}

bool ConnectsOverTcp(const std::string& host, int display)
{
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(kX11TcpBase + display).c_str(), &hints, &found) != 0) return false;
    bool connected = false;
    // Tries each resolved address in turn and stops at the first that connects.
    for (addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        connected = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(found);
    return connected;
}

}  // namespace

std::string DisplayProblem(const std::string& displayName, const std::string& platform)
{
    if (!platform.empty()) return {};
    if (displayName.empty()) return "No display to show the form on (DISPLAY is not set)";
    // [host]:number[.screen]
    const size_t colon = displayName.rfind(':');
    // The last colon splits the name, so a host that contains colons keeps them.
    const std::string host = colon == std::string::npos ? std::string() : displayName.substr(0, colon);
    int display = -1;
    if (colon != std::string::npos) {
        // The number runs up to the first dot after the colon, or to the end: "host:10.0" gives
        // host "host" and number "10".
        const std::string number = displayName.substr(colon + 1, displayName.find('.', colon) - colon - 1);
        // At most five digits, so stoi cannot overflow; anything else leaves -1 and is reported as
        // naming no display.
        if (!number.empty() && number.size() < 6 && number.find_first_not_of("0123456789") == std::string::npos)
            display = std::stoi(number);
    }
    if (display < 0) return "DISPLAY \"" + displayName + "\" names no display";
    const bool local = host.empty() || host == "unix";
    if (local ? ConnectsLocally(display) : ConnectsOverTcp(host, display)) return {};
    return "The display " + displayName + " does not answer";
}

}  // namespace qvn
