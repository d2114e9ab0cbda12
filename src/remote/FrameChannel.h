#pragma once
// One TCP connection carrying frames (WireMessages.h), every step bounded by
// a deadline: connecting, sending a frame, receiving one. A step that misses
// its deadline or a peer that closes closes the channel and raises EWireError;
// a closed channel raises on every later step, so nothing waits on a
// connection that is gone. A frame that breaks the rules raises EWireError
// with the channel still open, so the receiver can tell the peer why before
// closing it (the stream cannot be trusted any more).
//
// A channel may carry TLS (TlsContext.h): after connecting, or after a
// server took the connection over, one handshake makes it secure before the
// first frame; the frames travel the same way on either.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "remote/WireMessages.h"

namespace qvn {

class TTlsContext;

using WireClock = std::chrono::steady_clock;
using WireDeadline = WireClock::time_point;

// No deadline: wait as long as it takes (a server waiting for the next call).
constexpr WireDeadline kNoDeadline = WireDeadline::max();

class TFrameChannel {
public:
    TFrameChannel();
    ~TFrameChannel();
    TFrameChannel(const TFrameChannel&) = delete;
    TFrameChannel& operator=(const TFrameChannel&) = delete;

    // Host: an IP address, or a name whose addresses are tried in turn.
    // Raises EWireError "Cannot connect to host:port: <reason>".
    void Connect(const std::string& host, int port, WireDeadline deadline);
    void Send(const WireMessage& message, WireDeadline deadline);
    // A frame longer than maxBytes is refused from its header. The payload's
    // buffer grows as its bytes arrive, never ahead of them from the length
    // the header declares, so a header without its body costs nothing.
    WireMessage Receive(WireDeadline deadline, uint32_t maxBytes = kMaxFrameBytes);
    // The payload of the next frame, not yet decoded (a reader that checks
    // its kind first, PeekFrameKind).
    std::vector<std::byte> ReceivePayload(WireDeadline deadline, uint32_t maxBytes = kMaxFrameBytes);

    bool IsOpen() const;
    void Close();
    // Closes the channel from another thread; a step running there ends with an error.
    void CloseFromElsewhere();

    // For a server: the channel takes over an accepted IPv4 connection (its descriptor).
    void Adopt(int nativeSocket);

    // The TLS handshake as the client, checking the server's certificate
    // against the authority and the address or name connected to. Raises
    // EWireError "Cannot connect to host:port: <reason>" (a certificate that
    // is not trusted, expired or made out for another name; a server that
    // does not answer with TLS) and closes the channel.
    void SecureAsClient(std::shared_ptr<TTlsContext> tls, const std::string& host, int port, WireDeadline deadline);
    // The TLS handshake as the server; raises EWireError and closes the channel.
    void SecureAsServer(std::shared_ptr<TTlsContext> tls, WireDeadline deadline);
    bool IsSecure() const;
    // For a server, before anything is read: whether the peer's first byte
    // begins a TLS handshake (a record of type 22, which no frame can begin
    // with: its length would be over the frame limit). The byte stays unread.
    bool PeerBeginsTls(WireDeadline deadline);
    // Drops the bytes that have arrived and nobody will read, so that closing
    // after an answer does not reset the connection before the peer read it.
    void DiscardArrived();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvn
