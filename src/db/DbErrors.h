#pragma once
// Database failures callers tell apart from the rest: a refused duplicate key
// (a writer may number again and retry), a lock that was not granted in time,
// and a connection that went away. After a lost connection the outcome of the
// statement in flight is unknown when it could have committed (a COMMIT sent
// and never answered, a statement outside a transaction): the caller finds out
// by reading back what it wrote, never by taking it as done or as not done.

#include "platform/Exceptions.h"

namespace qvn {

QVN_DECLARE_EXCEPTION(EDbUniqueViolation, EDatabaseError)
QVN_DECLARE_EXCEPTION(EDbLockTimeout, EDatabaseError)
QVN_DECLARE_EXCEPTION(EDbConnectionLost, EDatabaseError)

}  // namespace qvn
