#pragma once
// What the application server answers when a job is handed to it: a ticket,
// or a refusal whose reason the server keeps.

#include <string>

#include "platform/Dispatch.h"

namespace qvn {

// Only a ticket that is not blank and not "ERROR" (any case) means the
// server took the job; a server that answers nothing has not.
bool IsAcceptedTicket(const std::string& ticket);

// The server's ErrorDescript; when that call fails as well (the connection
// may be the very thing that failed), the text of the first failure.
std::string RefusalReason(const DispatchPtr& server, const std::string& failure);

}  // namespace qvn
