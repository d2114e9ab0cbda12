/*
 * Keeps a mutex-guarded map from folded server names to server objects, filled by Register and
 * Unregister and read by Connect; one process-wide instance is reached through
 * ProcessInProcessTransport and the two free functions that forward to it.
 */
#include "remote/InProcessTransport.h"

#include <string>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

// Each character goes through FoldAscii, so names that fold alike map to one key and Register,
// Unregister and Connect agree on it.
std::string NameKey(std::string_view serverName)
{
    std::string key(serverName);
    for (char& c : key) c = static_cast<char>(FoldAscii(c));
    return key;
}

}  // namespace

void TInProcessTransport::Register(std::string_view serverName, DispatchPtr server)
{
    // Both checks run before the lock is taken, so a refused registration leaves the map
    // untouched.
    if (TrimView(serverName).empty()) throw Exception("An in-process server needs a server name");
    if (!server) throw Exception("No server object given for \"" + std::string(serverName) + "\"");
    std::lock_guard lock(mutex_);
    servers_[NameKey(serverName)] = std::move(server);
}

void TInProcessTransport::Unregister(std::string_view serverName)
{
    std::lock_guard lock(mutex_);
    // Erasing a name nobody registered does nothing.
    servers_.erase(NameKey(serverName));
}

DispatchPtr TInProcessTransport::Connect(const TConnectTarget& target)
{
    std::lock_guard lock(mutex_);
    auto it = servers_.find(NameKey(target.ServerName));
    if (it == servers_.end())
        throw Exception("Server \"" + target.ServerName + "\" is not available at " + target.Address + ":" +
                        std::to_string(target.Port));
    // Every caller asking for this name gets the same shared object; address and port only shape
    // the error message above.
    return it->second;
}

const std::shared_ptr<TInProcessTransport>& ProcessInProcessTransport()
{
    // Never destroyed, as the selection that refers to it (Transport.cpp).
    static auto* transport = new std::shared_ptr<TInProcessTransport>(std::make_shared<TInProcessTransport>());
    return *transport;
}

void RegisterInProcessServer(std::string_view serverName, DispatchPtr server)
{
    ProcessInProcessTransport()->Register(serverName, std::move(server));
}

void UnregisterInProcessServer(std::string_view serverName) { ProcessInProcessTransport()->Unregister(serverName); }

}  // namespace qvn
