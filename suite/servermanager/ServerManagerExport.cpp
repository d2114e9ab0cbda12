// The class-table entry point of QvServerManager.so.

#include "ServerManager.h"
#include "platform/AsciiText.h"

extern "C" __attribute__((visibility("default"))) qvn::Dispatch* QvnCreateObject(const char* progId)
{
    // A null name or one that differs from the manager's class name (ignoring ASCII case) gives
    // null; a match gets a new manager.
    if (progId == nullptr || !qvn::SameTextAscii(progId, qvn::kServerManagerClass)) return nullptr;
    return new qvn::TServerManager();
}
