#pragma once
// The server manager's one connection to the application server. Every
// service calls through it; a call made while no connection is open opens
// one, so a server started after the manager, or one that dropped the
// connection, is reached again on the next call.

#include <optional>
#include <span>
#include <string_view>

#include "platform/Dispatch.h"
#include "remote/TcpTransport.h"

namespace qvn {

struct TServerEndpoint {
    AnsiString Address = "127.0.0.1";
    int Port = 211;
    AnsiString ServerName = "RazariDavuzevO.dmReportCounter";
    // Without a login the process's selected transport is used, which the
    // shell gives the user's login.
    std::optional<TTcpLogin> Login;
    // With a login: the certificate authority the server's certificate is
    // checked against (TLS); empty: plain text.
    TTcpTrust Trust;
};

class TServerLink {
public:
    // Keeps the endpoint and connects to it; raises the reason when the
    // server cannot be reached or refuses the login (the endpoint is kept:
    // later calls try again).
    void Connect(TServerEndpoint endpoint);
    bool HasEndpoint() const { return endpoint_.has_value(); }

    // A member of the application server; arguments are written back.
    // Raises EOleError when no endpoint is set, and what the server or the
    // wire raises otherwise (a broken connection is dropped first).
    Variant Call(std::string_view member, std::span<Variant> args);

private:
    DispatchPtr Session();

    std::optional<TServerEndpoint> endpoint_;
    DispatchPtr session_;
};

}  // namespace qvn
