/*
 * Answers the members programs call on the server manager object by name. It serves the ProductID
 * and CodePage properties, hands out one service object per Com_ name (made on first request),
 * connects on Connect, and forwards GetFileList and GetMessage to the application server. All
 * services share the manager's link, and the F2 window service also shares its code page text, so
 * a later Connect or CodePage put reaches objects handed out earlier.
 */
#include "ServerManager.h"

#include <exception>
#include <string>

#include "CounterService.h"
#include "F2WindowService.h"
#include "ValidatorService.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "util/ZentorConfigFile.h"

namespace qvn {
namespace {

constexpr int kVersionType = 1;

// Member names match ignoring ASCII case, so "getmessage" and "GetMessage" are the same member.
bool Is(std::string_view member, const char* name) { return SameTextAscii(member, name); }

[[noreturn]] void Refuse(std::string_view member, std::string_view shape)
{
    throw EOleError(std::string(member) + ": expects " + std::string(shape));
}

AnsiString ScalarText(std::string_view member, const Variant& value, std::string_view shape)
{
    if (value.IsArray()) Refuse(member, shape);
    try {
        // Empty and Null become empty text; a value that cannot be turned into text is refused
        // with the shape.
        return value.IsEmpty() || value.IsNull() ? AnsiString() : value.ToString();
    } catch (const Exception&) {
        Refuse(member, shape);
    }
}

bool IsRowOf(const Variant& value, int count)
{
    // Counts elements from any low bound, so an array 1..2 is a row of two.
    return value.IsArray() && value.DimCount() == 1 && value.HighBound() - value.LowBound() + 1 == count;
}

}  // namespace

TServerManager::TServerManager()
    : link_(std::make_shared<TServerLink>()), codePage_(std::make_shared<std::string>(ClientUICodePage()))
{
}

TServerManager::TServerManager(TServerEndpoint endpoint) : TServerManager() { Connect(std::move(endpoint)); }

Variant TServerManager::Invoke(std::string_view member, CallKind kind, std::span<Variant> args)
{
    // These two properties are checked before the put test because they are the only members that
    // accept a put.
    if (Is(member, "ProductID") || Is(member, "CodePage")) return Property(member, kind, args);
    if (kind == CallKind::PropertyPut) RaiseUnknownMember(member);
    if (Is(member, "Com_Counter") || Is(member, "Com_Validator") || Is(member, "Com_F2Window")) return Service(member);
    if (Is(member, "Connect")) return ConnectCall(args);
    if (Is(member, "VersionType")) return Variant(kVersionType);
    if (Is(member, "GetMessage")) return GetMessage(args);
    if (Is(member, "GetFileList")) {
        if (args.size() != 1 || !IsRowOf(args[0], 1)) Refuse(member, "[file name]");
        return link_->Call("GetFileList", args);
    }
    if (Is(member, "CallHelp")) {
        if (args.size() != 1 || !IsRowOf(args[0], 2)) Refuse(member, "[module, topic]");
        return Variant();
    }
    RaiseUnknownMember(member);
}

Variant TServerManager::ConnectCall(std::span<Variant> args)
{
    constexpr const char* shape = "address, port [, company, user, password [, certificate authority file]]";
    // Two arguments connect through the process's transport; five add a TCP login; six also name a
    // certificate authority file for TLS.
    if (args.size() != 2 && args.size() != 5 && args.size() != 6) Refuse("Connect", shape);
    TServerEndpoint endpoint;
    endpoint.Address = TrimText(ScalarText("Connect", args[0], shape));
    try {
        endpoint.Port = args[1].ToInt();
    } catch (const Exception&) {
        Refuse("Connect", shape);
    }
    if (args.size() >= 5)
        endpoint.Login = TTcpLogin{TrimText(ScalarText("Connect", args[2], shape)),
                                   TrimText(ScalarText("Connect", args[3], shape)), ScalarText("Connect", args[4], shape)};
    if (args.size() == 6) endpoint.Trust.AuthorityFile = TrimText(ScalarText("Connect", args[5], shape));
    Connect(std::move(endpoint));
    return Variant();
}

Variant TServerManager::GetMessage(std::span<Variant> args)
{
    constexpr const char* shape = "message type and code";
    if (args.size() != 2) Refuse("GetMessage", shape);
    Variant call[] = {Variant(ScalarText("GetMessage", args[0], shape)),
                      Variant(ScalarText("GetMessage", args[1], shape)),
                      Variant(*codePage_ == "437" ? "437" : "936")};
    return link_->Call("GetMessage", call);
}

Variant TServerManager::Property(std::string_view member, CallKind kind, std::span<Variant> args)
{
    const bool edition = Is(member, "ProductID");
    if (kind != CallKind::PropertyPut) return edition ? Variant(productID_) : Variant(*codePage_);
    if (args.size() != 1) Refuse(member, "one value");
    try {
        if (edition)
            productID_ = args[0].ToInt();
        else
            *codePage_ = TrimText(args[0].ToString());
    } catch (const Exception&) {
        Refuse(member, edition ? "a whole number" : "a code page text");
    }
    return Variant();
}

Variant TServerManager::Service(std::string_view member)
{
    // A generic lambda takes the service type as a null pointer, so one body makes and keeps each
    // of the services that need only the link.
    const auto made = [this]<typename T>(DispatchPtr& service, T*) {
        if (service == nullptr) service = std::make_shared<T>(link_);
        return Variant(service);
    };
    if (Is(member, "Com_Counter")) return made(counter_, static_cast<TCounterService*>(nullptr));
    if (Is(member, "Com_Validator")) return made(validator_, static_cast<TValidatorService*>(nullptr));
    // The F2 window service is made separately because it also needs the shared code page.
    if (f2Window_ == nullptr) f2Window_ = std::make_shared<TF2WindowService>(link_, codePage_);
    return Variant(f2Window_);
}

void RegisterServerManagerClass()
{
    RegisterOleClass(kServerManagerClass, [] { return std::make_shared<TServerManager>(); });
}

}  // namespace qvn
