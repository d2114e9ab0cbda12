#pragma once
// `qvshell jobs`: a user's jobs as the job queue keeps them, one line each:
// ticket, program, state, when it was submitted, the next run of a job that
// is still to run, and the result text of its latest run.

#include <string>
#include <vector>

#include "JobRecord.h"

namespace qvn {

class TDatabase;

// Lines of the user's jobs, the newest first; one line saying so when none.
std::vector<std::string> JobListingLines(TDatabase& db, const std::string& companyCode, const std::string& user);
// One job's line.
std::string JobLine(const TJobRecord& job);
// How the job was asked to run: "queue", "now", "at 2024-03-01 09:15",
// "periodic, next run 2024-03-01 09:15", "direct" (run by the form itself).
std::string RunModeText(const TJobRecord& job);
// "queued", "running", "succeeded", ...
const char* JobStateName(TJobState state);
// Whether the job will not change any more.
bool JobEnded(TJobState state);

}  // namespace qvn
