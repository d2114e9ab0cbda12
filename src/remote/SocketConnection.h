#pragma once
// TSocketConnection: a form's connection to its application server. It holds
// where the server is (Address, Port) and which server object to ask for
// there (ServerName); opening it asks the process's transport (Transport.h)
// for that object, and AppServer answers it as a dispatch variant for
// late-bound calls. A server object created in this process can be handed
// over instead (SetAppServer): the connection then answers it without ever
// being connected.

#include <cstdint>

#include "platform/Dispatch.h"
#include "platform/Strings.h"
#include "platform/Variant.h"
#include "vcl/Component.h"

namespace qvn {

class TSocketConnection : public TComponent {
    QVN_CLASS_INFO()
public:
    static constexpr int32_t kDefaultPort = 211;

    explicit TSocketConnection(TComponent* owner);
    ~TSocketConnection() override;

    // Changing where the connection goes closes it first, so it never claims
    // to be connected to a server it is not connected to.
    const AnsiString& Address() const { return address_; }
    void SetAddress(const AnsiString& address);
    int32_t Port() const { return port_; }
    void SetPort(int32_t port);
    const AnsiString& ServerName() const { return serverName_; }
    void SetServerName(const AnsiString& serverName);

    // Kept for the form's settings; no transport calls back yet.
    bool SupportCallbacks() const { return supportCallbacks_; }
    void SetSupportCallbacks(bool on) { supportCallbacks_ = on; }

    // Non-owning; cleared when the broker is freed.
    TComponent* ObjectBroker() const { return objectBroker_; }
    void SetObjectBroker(TComponent* broker);

    bool Connected() const { return server_ != nullptr; }
    void SetConnected(bool on);
    // Reaches the server through the transport; drops a handed-over object.
    // Raises Exception with a readable message (no address, a port out of
    // range, no server name, the transport's reason) and stays closed.
    void Open();
    // Drops the connected server object; a handed-over one stays.
    void Close();

    // The server object as a dispatch variant: the handed-over one, else the
    // connected one (opening the connection first when it is closed).
    Variant AppServer();
    // Hands over a server object made in this process (closing a connection
    // first); Empty, Null or a dispatch without object clears it. Any other
    // variant raises Exception.
    void SetAppServer(const Variant& server);
    bool HasAppServer() const { return localServer_ != nullptr || server_ != nullptr; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    AnsiString address_;
    int32_t port_ = kDefaultPort;
    AnsiString serverName_;
    bool supportCallbacks_ = true;
    TComponent* objectBroker_ = nullptr;
    DispatchPtr server_;       // the connected server object
    DispatchPtr localServer_;  // the handed-over one
};

}  // namespace qvn
