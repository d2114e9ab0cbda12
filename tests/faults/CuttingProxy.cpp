/*
 * Runs a loopback TCP proxy in front of a PostgreSQL Unix socket that can break one connection
 * around a COMMIT. The constructor binds a free loopback port and starts an accept thread. Each
 * accepted client gets its own relay thread, which connects to the socket and copies bytes both
 * ways, checking client chunks for a COMMIT message while a cut is armed. The armed cut sits in an
 * atomic shared by all relays, and only one relay can claim it; stopping_ ends every loop within
 * one poll timeout. ClusterSocket and ThroughPort derive the socket path and the redirected
 * connection string from the host= parameter.
 */
#include "faults/CuttingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <ctime>
#include <cstring>
#include <stdexcept>

namespace qvn::test {

namespace {

// COMMIT together with the protocol's terminating NUL, so only a statement that is exactly COMMIT
// matches, not text that merely begins with it.
constexpr std::string_view kCommit{"COMMIT\0", 7};

// Where the frontend message holding a COMMIT starts in the bytes, or npos:
// a Parse of the unnamed statement ('P', length, "", "COMMIT") or a simple
// Query ('Q', length, "COMMIT").
size_t CommitMessageStart(const std::string& bytes)
{
    const size_t at = bytes.find(kCommit);
    if (at == std::string::npos) return at;
    // Parse: 'P', four length bytes, the NUL of the empty statement name, then the query, so the
    // 'P' lies six bytes before COMMIT. Only the first COMMIT in the chunk is examined.
    if (at >= 6 && bytes[at - 6] == 'P' && bytes[at - 1] == '\0') return at - 6;
    // Query: 'Q' and four length bytes; e.g. a chunk holding Q, length 11, COMMIT and its NUL has
    // COMMIT at 5, so the message starts at 0.
    if (at >= 5 && bytes[at - 5] == 'Q') return at - 5;
    return std::string::npos;
}

int64_t MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // A monotonic clock, so a change of the wall clock cannot move a cut's deadline; e.g. 12 s and
    // 345678901 ns give 12345 ms.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error return instead of SIGPIPE, and an error or a zero return ends with false.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string ClusterSocket(const std::string& connectionString)
{
    const size_t host = connectionString.find("host=");
    if (host == std::string::npos) throw std::runtime_error("no host= in " + connectionString);
    const size_t end = connectionString.find('&', host);
    // The host= value runs to the next & or to the end; e.g. host=/tmp/pg&dbname=q gives
    // /tmp/pg/.s.PGSQL.5432, the socket name for port 5432 in that folder.
    return connectionString.substr(host + 5, end == std::string::npos ? std::string::npos : end - host - 5) +
           "/.s.PGSQL.5432";
}

std::string ThroughPort(const std::string& connectionString, int port)
{
    const size_t host = connectionString.find("host=");
    const size_t end = connectionString.find('&', host);
    return connectionString.substr(0, host) + "host=127.0.0.1&port=" + std::to_string(port) +
           (end == std::string::npos ? "" : connectionString.substr(end));
}

CuttingProxy::CuttingProxy(std::string unixSocketPath) : target_(std::move(unixSocketPath))
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is zero, so the kernel picks a free port; getsockname then reads back which one.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 64) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the proxy cannot listen");
    port_ = ntohs(address.sin_port);
    // Started last, after port_ is set and the socket is listening, because the thread uses both.
    acceptor_ = std::thread([this] { Accept(); });
}

CuttingProxy::~CuttingProxy()
{
    // The order matters: shutdown wakes the acceptor's poll, and joining the acceptor first means
    // no relay is added afterwards. Each relay then ends on seeing stopping_ within its 50 ms
    // poll.
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    close(listener_);
    std::lock_guard lock(mutex_);
    for (auto& relay : relays_) relay.join();
}

void CuttingProxy::Accept()
{
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // The 100 ms timeout lets the loop see stopping_ even when no client comes.
        if (poll(&p, 1, 100) <= 0) continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        // Relay threads stay in the list until the destructor joins them.
        relays_.emplace_back([this, client] { Relay(client); });
    }
}

void CuttingProxy::Relay(int client)
{
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most sun_path size minus one bytes are copied, so the zeroed address keeps its
    // terminating NUL.
    std::strncpy(address.sun_path, target_.c_str(), sizeof address.sun_path - 1);
    if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        if (server >= 0) close(server);
        return;
    }
    // swallowAnswers drops server replies after a SwallowCommitAnswer cut; dropRequests drops
    // client bytes after a WithholdCommit cut.
    bool swallowAnswers = false, dropRequests = false;
    int64_t cutAt = 0;  // when the cut connection is closed; 0: not cut
    char buffer[65536];
    while (!stopping_) {
        // 300 ms after a cut the loop ends and both sockets close, so the client sees a lost
        // connection.
        if (cutAt != 0 && MonotonicMs() >= cutAt) break;
        pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (poll(p, 2, 50) <= 0) continue;
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            std::string bytes(buffer, static_cast<size_t>(n));
            if (dropRequests) continue;
            TCut cut = armed_.load();
            // A connection that was already cut is not examined again; only a chunk holding a
            // COMMIT can take the armed cut.
            const size_t commit = cut == TCut::None || cutAt != 0
                                      ? std::string::npos
                                      : CommitMessageStart(bytes);
            TCut expected = cut;
            // The compare-exchange lets exactly one relay consume an arm even if several
            // connections commit at once; a relay that loses forwards its bytes unchanged.
            if (commit != std::string::npos && armed_.compare_exchange_strong(expected, TCut::None)) {
                ++cuts_;
                if (cut == TCut::WithholdCommit) {
                    // Messages in front of the COMMIT in the same chunk are still sent; the COMMIT
                    // and everything after it are not.
                    bytes.resize(commit);
                    dropRequests = true;
                } else {
                    swallowAnswers = true;
                }
                // Answers the server gives before the cut still come (withheld) or are dropped (swallowed).
                cutAt = MonotonicMs() + 300;
            }
            if (!SendAll(server, bytes.data(), bytes.size())) break;
        }
        if (p[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = recv(server, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            if (!swallowAnswers && !SendAll(client, buffer, static_cast<size_t>(n))) break;
        }
    }
    close(client);
    close(server);
}

}  // namespace qvn::test
