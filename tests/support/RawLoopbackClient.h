#pragma once
// A TCP client that speaks bytes, not the wire protocol: for tests that send
// a server what no well-behaved client would (a header without its body, a
// greeting of nils, nothing at all), from any loopback address (127.x.y.z),
// so that limits per address can be tried from one machine. Every read is
// bounded (a guard, never a measurement): a server that never answers fails
// the test instead of hanging it.

#include <cstddef>
#include <optional>
#include <string>

#include "remote/WireMessages.h"

namespace qvn::test {

class RawLoopbackClient {
public:
    // Connects to 127.0.0.1:port from `from` (a loopback address); raises
    // std::runtime_error when it cannot.
    explicit RawLoopbackClient(int port, const std::string& from = "127.0.0.1", int guardSeconds = 30);
    ~RawLoopbackClient();
    RawLoopbackClient(const RawLoopbackClient&) = delete;
    RawLoopbackClient& operator=(const RawLoopbackClient&) = delete;

    // False when the server has closed the connection.
    bool Send(const std::string& bytes);
    // The next whole frame's payload; nothing when the connection ends first.
    std::optional<std::string> ReadFrame();
    // The next frame decoded; nothing when the connection ends first.
    std::optional<WireMessage> ReadMessage();
    // True when the server closes the connection before sending another byte.
    bool ClosedByServer();
    void Close();

private:
    bool ReadExactly(char* into, size_t size);
    int fd_ = -1;
};

// A frame of the given payload bytes.
std::string FrameOf(const std::string& payload);

}  // namespace qvn::test
