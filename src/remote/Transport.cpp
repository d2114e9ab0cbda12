#include "remote/Transport.h"

#include <mutex>

#include "remote/InProcessTransport.h"

namespace qvn {

namespace {

// The one selection of the process. It lives in the component model's package,
// so the shell, the module and the tests all see the same one. Never destroyed:
// connections may still be closed while static objects of other modules go.
struct TransportSelection {
    std::mutex mutex;
    std::shared_ptr<IRemoteTransport> selected;
};

TransportSelection& Selection()
{
    static auto* selection = new TransportSelection;
    return *selection;
}

}  // namespace

std::shared_ptr<IRemoteTransport> RemoteTransport()
{
    TransportSelection& s = Selection();
    std::lock_guard lock(s.mutex);
    if (s.selected) return s.selected;
    return ProcessInProcessTransport();
}

std::shared_ptr<IRemoteTransport> SelectRemoteTransport(std::shared_ptr<IRemoteTransport> transport)
{
    TransportSelection& s = Selection();
    std::lock_guard lock(s.mutex);
    std::shared_ptr<IRemoteTransport> before = s.selected ? std::move(s.selected) : ProcessInProcessTransport();
    s.selected = std::move(transport);
    return before;
}

}  // namespace qvn
