#pragma once
// Follows one job of the queue from its ticket to its end: a progress line
// while it waits or runs (rewritten in place on a terminal, one line per
// change otherwise), and the job as it ended.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

#include "JobRecord.h"

namespace qvn {

class TDatabase;

struct TFollowOptions {
    bool Terminal = false;  // rewrite the progress line in place
    std::chrono::milliseconds Poll{200};
    // How long a job may take before the shell stops waiting (0: no limit).
    std::chrono::seconds Limit{0};
};

// The job as it ended. Raises when the ticket names no job or the limit passed.
TJobRecord FollowJob(TDatabase& db, const std::string& ticket, std::ostream& out,
                                    const TFollowOptions& options);

// Whether the job ended as it should: succeeded, or a direct run reported.
bool JobEndedWell(const TJobRecord& job);

}  // namespace qvn
