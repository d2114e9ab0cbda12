#pragma once
// The time zone the job service works in (TJobSetup::TimeZone).

#include "JobSetup.h"
#include "util/TimeZone.h"

namespace qvn {

TimeZone JobTimeZone(const TJobSetup& setup);

// "host:pid:name", unique among the workers sharing a queue.
std::string JobWorkerName(const std::string& name);

}  // namespace qvn
