/*
 * Implements a form's connection component: the property table exposes its settings, the setters
 * close an open connection when its target changes, and Open validates the trimmed address, port
 * and server name before asking the selected transport for the server object. AppServer prefers an
 * object handed over through SetAppServer and otherwise opens on demand.
 */
#include "remote/SocketConnection.h"

#include <exception>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "remote/Transport.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TSocketConnection, TComponent, [](TPropTable& t) {
    using C = TSocketConnection;
    AddStrProp<C, &C::Address, &C::SetAddress>(t, "Address");
    AddIntProp<C, &C::Port, &C::SetPort>(t, "Port");
    AddStrProp<C, &C::ServerName, &C::SetServerName>(t, "ServerName");
    // Opening belongs to the running program, never to reading a description.
    AddBoolProp<C, &C::Connected, &C::SetConnected>(t, "Connected").WithStored(false);
    AddBoolProp<C, &C::SupportCallbacks, &C::SetSupportCallbacks>(t, "SupportCallbacks");
    AddObjectProp<C, &C::ObjectBroker, &C::SetObjectBroker>(t, "ObjectBroker", "TComponent");
})

TSocketConnection::TSocketConnection(TComponent* owner) : TComponent(owner) {}

TSocketConnection::~TSocketConnection() = default;

void TSocketConnection::SetAddress(const AnsiString& address)
{
    // Setting the current value again returns early, so it does not drop an open connection.
    if (address == address_) return;
    Close();
    address_ = address;
}

void TSocketConnection::SetPort(int32_t port)
{
    if (port == port_) return;
    Close();
    port_ = port;
}

void TSocketConnection::SetServerName(const AnsiString& serverName)
{
    if (serverName == serverName_) return;
    Close();
    serverName_ = serverName;
}

// Together with ForgetIfFreed in Notification this keeps objectBroker_ from outliving the broker
// it points to.
void TSocketConnection::SetObjectBroker(TComponent* broker) { ReferTo(objectBroker_, broker); }

void TSocketConnection::SetConnected(bool on)
{
    // Open returns at once when already connected, so switching on twice costs nothing.
    if (on)
        Open();
    else
        Close();
}

void TSocketConnection::Open()
{
    if (Connected()) return;
    const TConnectTarget target{TrimText(address_), port_, TrimText(serverName_)};
    if (target.Address.empty()) throw Exception("No address of the application server is set");
    // Only 1 to 65535 are TCP ports; Port 0 or 70000 raises here before the transport is asked.
    if (target.Port <= 0 || target.Port > 65535)
        throw Exception("Port " + std::to_string(target.Port) + " of the application server is out of range");
    if (target.ServerName.empty()) throw Exception("No server name is set for " + target.Address);
    DispatchPtr server;
    try {
        server = RemoteTransport()->Connect(target);
    } catch (const Exception&) {
        throw;
    } catch (const std::exception& e) {
        // Whatever a transport lets through still reaches the form as one of ours.
        throw Exception("Cannot connect to " + target.Address + ":" + std::to_string(target.Port) + ": " + e.what());
    }
    if (!server)
        throw Exception("Server \"" + target.ServerName + "\" at " + target.Address + " answered no object");
    // The handed-over object is dropped only after a connection succeeds, so a failed Open leaves
    // it in place.
    localServer_.reset();
    server_ = std::move(server);
}

void TSocketConnection::Close() { server_.reset(); }

Variant TSocketConnection::AppServer()
{
    if (localServer_) return Variant(localServer_);
    // Without a handed-over object, Open either raises or leaves server_ set, so the variant
    // returned below holds a server object.
    Open();
    return Variant(server_);
}

void TSocketConnection::SetAppServer(const Variant& server)
{
    // Clearing leaves a connected server object alone; only the handed-over one goes.
    if (server.IsEmpty() || server.IsNull()) {
        localServer_.reset();
        return;
    }
    if (server.Type() != VarType::Dispatch)
        throw Exception(std::string("An application server must be an automation object, not ") +
                        VarTypeName(server.Type()));
    Close();
    localServer_ = server.ToDispatch();
}

void TSocketConnection::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    ForgetIfFreed(objectBroker_, component, operation);
}

}  // namespace qvn
