#pragma once
// The transport that reaches server objects living in this process: a server
// object is registered under its server name and every connection that asks
// for that name, at whatever address, is handed the same object. Tests use it
// to stand an application server behind a form's connection; it is also the
// process's transport until another one is selected (Transport.h).

#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "platform/Dispatch.h"
#include "platform/Strings.h"
#include "remote/Transport.h"

namespace qvn {

class TInProcessTransport : public IRemoteTransport {
public:
    // A later registration of the same name replaces the earlier one. Raises
    // Exception for an empty name or no object.
    void Register(std::string_view serverName, DispatchPtr server);
    void Unregister(std::string_view serverName);

    // Server names compare without regard to ASCII case, as automation names do.
    // Raises Exception "Server "X" is not available at host:port" for a name
    // nobody registered.
    DispatchPtr Connect(const TConnectTarget& target) override;

private:
    std::mutex mutex_;
    std::unordered_map<std::string, DispatchPtr> servers_;  // by folded name
};

// The process's in-process transport (selected by default).
const std::shared_ptr<TInProcessTransport>& ProcessInProcessTransport();

// Registration with the process's in-process transport.
void RegisterInProcessServer(std::string_view serverName, DispatchPtr server);
void UnregisterInProcessServer(std::string_view serverName);

}  // namespace qvn
