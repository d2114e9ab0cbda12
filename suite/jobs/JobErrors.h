#pragma once
// Failures of the job service that a caller tells apart: a job refused at
// submission (malformed parameters, another user's job) and a run that failed.

#include "platform/Exceptions.h"

namespace qvn {

QVN_DECLARE_EXCEPTION(EJobRefused, Exception)
QVN_DECLARE_EXCEPTION(EJobFailed, Exception)

}  // namespace qvn
