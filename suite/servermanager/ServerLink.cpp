/*
 * Keeps one dispatch session to the application server and opens it only when needed. Connect
 * stores the endpoint and connects at once. Call reuses the session and drops it after a wire
 * error, so the next call reconnects.
 */
#include "ServerLink.h"

#include "platform/Exceptions.h"
#include "remote/Transport.h"
#include "remote/WireError.h"

namespace qvn {

void TServerLink::Connect(TServerEndpoint endpoint)
{
    endpoint_ = std::move(endpoint);
    // Dropping the old session first makes Session connect to the new endpoint instead of
    // returning the previous session.
    session_.reset();
    Session();
}

DispatchPtr TServerLink::Session()
{
    if (session_ != nullptr) return session_;
    if (!endpoint_) throw EOleError("The server manager is connected to no application server");
    const TConnectTarget target{endpoint_->Address, endpoint_->Port, endpoint_->ServerName};
    session_ = endpoint_->Login ? TTcpTransport(TTcpTimeouts{}, *endpoint_->Login, endpoint_->Trust).Connect(target)
                                : RemoteTransport()->Connect(target);
    return session_;
}

Variant TServerLink::Call(std::string_view member, std::span<Variant> args)
{
    DispatchPtr session = Session();
    try {
        return session->Invoke(member, CallKind::Method, args);
    } catch (const EWireError&) {
        // The proxy refuses every later call; the next one connects anew.
        session_.reset();
        throw;
    }
}

}  // namespace qvn
