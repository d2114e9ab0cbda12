#pragma once
// TServerManager: the object a shell hands to a program's controller as its
// Server (class "TolvanWorkCenter.Manager"). It answers the members the
// program forms call from the application server `qvserver`:
//
//   Connect(address, port [, company, user, password])   opens the connection
//   VersionType, ProductID (get; put by the shell)        the edition, 3 unless told
//   CodePage (get/put)                                    "437" asks for English messages and lookups
//   GetMessage(type, code)                                the message text, "" when unknown
//   GetFileList([file name])                              the server's description of a server program
//   CallHelp([module, topic])                             no help is installed: does nothing
//   Com_Counter, Com_Validator, Com_F2Window              the services (the same object each time)
//
// Without a connection, or when the server cannot be reached, the members
// that need the server raise EOleError with the reason; the forms then use
// their neutral answers.

#include <memory>

#include "ServerLink.h"
#include "platform/Dispatch.h"

namespace qvn {

inline constexpr const char* kServerManagerClass = "TolvanWorkCenter.Manager";

class TServerManager : public Dispatch {
public:
    TServerManager();
    // Connected at once (raises the reason when it cannot connect).
    explicit TServerManager(TServerEndpoint endpoint);

    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;

    void Connect(TServerEndpoint endpoint) { link_->Connect(std::move(endpoint)); }
    void SetProductID(int id) { productID_ = id; }
    // The code page of the messages and the lookup window's words: "437"
    // English, anything else Chinese. The client installation's UICodePage
    // unless told.
    void SetCodePage(std::string codePage) { *codePage_ = std::move(codePage); }

private:
    Variant ConnectCall(std::span<Variant> args);
    Variant GetMessage(std::span<Variant> args);
    Variant Property(std::string_view member, CallKind kind, std::span<Variant> args);
    Variant Service(std::string_view member);

    std::shared_ptr<TServerLink> link_;
    DispatchPtr counter_, validator_, f2Window_;
    int productID_ = 3;
    // Shared with the lookup window service, which speaks the same language.
    std::shared_ptr<std::string> codePage_;
};

// Registers the class in this process (tests, a shell linking the manager).
void RegisterServerManagerClass();

}  // namespace qvn
