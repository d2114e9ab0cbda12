#pragma once
// What the job service and its workers need to know about the installation:
// the suite database, where the server program libraries lie, how long a run
// may take, and the clock (tests move it instead of waiting).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qvn {

// Milliseconds since 1970-01-01 UTC.
using TJobClock = std::function<int64_t()>;
int64_t SystemClockMs();
// qvjobrun beside the running program, else the one of the build tree.
std::string DefaultRunnerProgram();

struct TJobSetup {
    // Connection string of the suite database (docs/database.md).
    std::string ConnectionString;
    // Folders searched in order for "<ProgramID>S.so".
    std::vector<std::string> LibraryFolders;
    // The program that runs one job in a process of its own (qvjobrun).
    std::string RunnerProgram = DefaultRunnerProgram();
    // A run still going after this long is killed and fails.
    int RunLimitMs = 60 * 60 * 1000;
    // A claim lasts this long beyond the run limit; a worker that dies
    // leaves its job to be taken again once the lease ran out.
    int LeaseGraceMs = 60 * 1000;
    // How often an idle worker looks for due jobs submitted elsewhere.
    int PollIntervalMs = 2000;
    // The installation's time zone: a zone name or a POSIX rule; empty: the
    // process's ($TZ, else /etc/localtime).
    std::string TimeZone;
    // The edition number handed to server programs.
    int ProductID = 3;
    TJobClock Clock = SystemClockMs;
    // Called after a job was queued here (wakes idle workers, TJobWorkers::Nudge).
    std::function<void()> JobQueued;
};

}  // namespace qvn
