#include "batch/JobTicket.h"

#include <exception>

#include "platform/AsciiText.h"

namespace qvn {

bool IsAcceptedTicket(const std::string& ticket) { return !TrimText(ticket).empty() && !SameTextAscii(ticket, "ERROR"); }

std::string RefusalReason(const DispatchPtr& server, const std::string& failure)
{
    try {
        if (server != nullptr) return server->Call("ErrorDescript").ToString();
    } catch (const std::exception&) {
    }
    return failure;
}

}  // namespace qvn
