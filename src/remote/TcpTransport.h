#pragma once
// The transport to an application server over TCP (WireMessages.h): Connect
// opens a connection, says hello naming the server object, and answers a proxy
// whose every call is one request and one answer, each bounded by the call
// deadline. A missed deadline or a dropped connection fails that call with
// EWireError and closes the proxy's connection (a late answer could otherwise
// be taken for the next call's); later calls fail at once. Dropping the proxy
// closes the connection, which ends the session on the server.

#include "remote/Transport.h"

namespace qvn {

// In milliseconds (the clock's header cannot be compiled for GBK literals).
struct TTcpTimeouts {
    int ConnectMs = 10'000;  // connecting and the handshake
    int CallMs = 300'000;    // one call, request to answer
};

class TTcpTransport : public IRemoteTransport {
public:
    explicit TTcpTransport(TTcpTimeouts timeouts = {}) : timeouts_(timeouts) {}
    DispatchPtr Connect(const TConnectTarget& target) override;

private:
    TTcpTimeouts timeouts_;
};

// Raises the remote exception as its own class where this side knows it
// (Exception, EOleError, EDatabaseError, EVariantError, EConvertError, EAbort),
// else as EOleError with the message.
[[noreturn]] void RaiseRemoteException(const std::string& className, const std::string& message);

}  // namespace qvn
