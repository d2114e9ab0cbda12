/*
 * Opens a TCP socket with send and receive timeouts and binds it to a chosen loopback source
 * address before connecting. Frames carry a 4-byte big-endian length followed by that many payload
 * bytes. ReadExactly underlies every read: end of stream or reset gives false, a timeout an
 * exception.
 */
#include "support/RawLoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace qvn::test {

namespace {

sockaddr_in LoopbackAddress(const std::string& ip, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    // inet_pton returns 1 only for a valid dotted IPv4 address; anything else throws before a
    // socket is touched.
    if (inet_pton(AF_INET, ip.c_str(), &address.sin_addr) != 1) throw std::runtime_error("not an address: " + ip);
    return address;
}

}  // namespace

RawLoopbackClient::RawLoopbackClient(int port, const std::string& from, int guardSeconds)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("no socket");
    // The guard bounds each single send or recv call, not a whole frame.
    const timeval guard{guardSeconds, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &guard, sizeof guard);
    const sockaddr_in source = LoopbackAddress(from, 0);
    const sockaddr_in target = LoopbackAddress("127.0.0.1", port);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        // errno is saved before close can change it.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("cannot connect from " + from + ": errno " + std::to_string(error));
    }
}

RawLoopbackClient::~RawLoopbackClient() { Close(); }

void RawLoopbackClient::Close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool RawLoopbackClient::Send(const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed connection fail with an error instead of raising
        // SIGPIPE; any failure, a timeout included, returns false.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool RawLoopbackClient::ReadExactly(char* into, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::recv(fd_, into + got, size - got, 0);
        // Zero bytes means the peer closed in order; interrupted calls are retried, a reset is
        // false, and any other error, such as the receive timeout, throws.
        if (n == 0) return false;
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == ECONNRESET) return false;
            throw std::runtime_error("no answer within the guard time (errno " + std::to_string(errno) + ")");
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> RawLoopbackClient::ReadFrame()
{
    unsigned char header[4];
    if (!ReadExactly(reinterpret_cast<char*>(header), 4)) return std::nullopt;
    // Big-endian: header bytes 00 00 01 02 give 258.
    const size_t length = (size_t{header[0]} << 24) | (size_t{header[1]} << 16) | (size_t{header[2]} << 8) | header[3];
    std::string payload(length, '\0');
    // A length of 0 reads nothing and returns an empty payload.
    if (!ReadExactly(payload.data(), length)) return std::nullopt;
    return payload;
}

std::optional<WireMessage> RawLoopbackClient::ReadMessage()
{
    const std::optional<std::string> payload = ReadFrame();
    if (!payload) return std::nullopt;
    // The payload's bytes are decoded as they are, with no copy.
    return DecodeFramePayload(std::as_bytes(std::span(*payload)));
}

bool RawLoopbackClient::ClosedByServer()
{
    char byte;
    // Consumes one byte if one arrives, and throws like any read when the guard time runs out.
    return !ReadExactly(&byte, 1);
}

std::string FrameOf(const std::string& payload)
{
    std::string frame(4, '\0');
    // Writes the size big-endian, most significant byte first: 258 bytes give 00 00 01 02.
    for (int i = 0; i < 4; ++i) frame[i] = static_cast<char>((payload.size() >> (8 * (3 - i))) & 0xFF);
    return frame + payload;
}

}  // namespace qvn::test
