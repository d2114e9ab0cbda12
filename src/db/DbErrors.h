#pragma once
// Database failures callers tell apart from the rest: a refused duplicate key
// (a writer may number again and retry) and a lock that was not granted in time.

#include "platform/Exceptions.h"

namespace qvn {

QVN_DECLARE_EXCEPTION(EDbUniqueViolation, EDatabaseError)
QVN_DECLARE_EXCEPTION(EDbLockTimeout, EDatabaseError)

}  // namespace qvn
