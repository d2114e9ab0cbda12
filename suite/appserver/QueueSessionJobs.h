#pragma once
// The job members of a connection served by the suite's job queue.

#include "SessionJobs.h"

namespace qvn {

struct TJobSetup;

// Each connection gets a desk of the queue on its own database connection.
TSessionJobsFactory QueueSessionJobs(const TJobSetup& setup);

}  // namespace qvn
