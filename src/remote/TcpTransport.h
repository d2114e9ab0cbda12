#pragma once
// The transport to an application server over TCP (WireMessages.h): Connect
// opens a connection, says hello naming the server object, and answers a proxy
// whose every call is one request and one answer, each bounded by the call
// deadline. A missed deadline or a dropped connection fails that call with
// EWireError and closes the proxy's connection (a late answer could otherwise
// be taken for the next call's); later calls fail at once. A submission
// (Request, Request1) travels under a key of the client's making and is sent
// once more on a new connection when its answer was lost: the server answers
// the job the first one stored. Dropping the proxy closes the connection,
// which ends the session on the server.

#include <memory>
#include <string>

#include "remote/Transport.h"

namespace qvn {

class TFrameChannel;

// In milliseconds (the clock's header cannot be compiled for GBK literals).
struct TTcpTimeouts {
    int ConnectMs = 10'000;  // connecting and the handshake
    int CallMs = 300'000;    // one call, request to answer
};

// The user every connection of this transport logs in as. The program that
// logs the user in (the shell) selects a transport carrying it, so a form's
// connection reaches the server as that user without ever seeing a password.
struct TTcpLogin {
    std::string Company;
    std::string User;
    std::string Password;
};

// How the client makes sure it talks to its own server: TLS on every
// connection, the server's certificate checked against the certificate
// authority in AuthorityFile (PEM) and against the address or name the
// client connects to. Empty: no TLS (a server on the client's own machine
// that serves without a certificate).
struct TTcpTrust {
    std::string AuthorityFile;
};

class TTcpTransport : public IRemoteTransport {
public:
    explicit TTcpTransport(TTcpTimeouts timeouts = {}, TTcpLogin login = {}, TTcpTrust trust = {})
        : timeouts_(timeouts), login_(std::move(login)), trust_(std::move(trust))
    {
    }
    // The authority file is read at each connection, so a renewed one is
    // taken without restarting the program.
    DispatchPtr Connect(const TConnectTarget& target) override;

private:
    // A connection that has greeted the server and been welcomed.
    std::unique_ptr<TFrameChannel> Open(const TConnectTarget& target) const;

    TTcpTimeouts timeouts_;
    TTcpLogin login_;
    TTcpTrust trust_;
};

// Raises the remote exception as its own class where this side knows it
// (Exception, EOleError, EDatabaseError, EVariantError, EConvertError, EAbort),
// else as EOleError with the message.
[[noreturn]] void RaiseRemoteException(const std::string& className, const std::string& message);

}  // namespace qvn
