#pragma once
// The failure of the wire between the module and its application server:
// malformed or oversized frames, a refused handshake, a missed deadline, a
// dropped connection. It is an automation error, as a refused call is.

#include "platform/Exceptions.h"

namespace qvn {

QVN_DECLARE_EXCEPTION(EWireError, EOleError)

}  // namespace qvn
