#pragma once
// The seam between a socket connection and the way it reaches its server.
// A connection knows where its server is (address, port) and which server
// object it wants there (its ServerName); the transport turns that into a
// dispatch object whose calls reach that server. Dropping the object ends the
// session. The form and its connection never see which transport serves them:
// the process selects one, and every connection opened afterwards uses it.
//
// The in-process transport (InProcessTransport.h) is the default selection:
// it answers server objects registered in this process by server name. A
// transport that speaks to an application server over the network is
// selected the same way, once, by the program that sets the process up.

#include <cstdint>
#include <memory>

#include "platform/Dispatch.h"
#include "platform/Strings.h"

namespace qvn {

// Where a connection wants to go.
struct TConnectTarget {
    AnsiString Address;
    int32_t Port = 0;
    AnsiString ServerName;
};

class IRemoteTransport {
public:
    virtual ~IRemoteTransport() = default;
    // The server object named target.ServerName at target.Address:Port, never
    // nullptr. Raises Exception with a readable message when the server cannot
    // be reached or has no object of that name.
    virtual DispatchPtr Connect(const TConnectTarget& target) = 0;
};

// The transport connections of this process use (the in-process one unless
// another was selected).
std::shared_ptr<IRemoteTransport> RemoteTransport();
// Selects the transport for connections opened from now on and answers the
// one selected before; nullptr selects the in-process transport again.
// Open connections keep the server object they already have.
std::shared_ptr<IRemoteTransport> SelectRemoteTransport(std::shared_ptr<IRemoteTransport> transport);

}  // namespace qvn
