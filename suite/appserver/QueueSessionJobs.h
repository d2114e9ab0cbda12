#pragma once
// The job members of a connection served by the suite's job queue.

#include "SessionJobs.h"

namespace qvn {

struct TJobSetup;

// Each call of a connection goes to a desk of the queue on a connection
// borrowed from the server's pool.
TSessionJobsFactory QueueSessionJobs(const TJobSetup& setup);

}  // namespace qvn
