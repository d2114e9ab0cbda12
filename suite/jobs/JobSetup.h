#pragma once
// What the job service and its workers need to know about the installation:
// the suite database, where the server program libraries lie, how long a run
// may take, and the clock (tests move it instead of waiting).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvn {

// Milliseconds since 1970-01-01 UTC.
using TJobClock = std::function<int64_t()>;
int64_t SystemClockMs();
// qvjobrun beside the running program, else the one of the build tree.
std::string DefaultRunnerProgram();

class TOutcomeJournal;

// How a stopping server tells its workers: first no new claims, then (after
// the grace time) running runs are stopped and handed back.
struct TJobControl {
    std::atomic<bool> StopClaiming{false};
    std::atomic<bool> StopRuns{false};
    // Told the ticket of each run handed back to the queue at the stop (set before the workers start).
    std::function<void(const std::string& ticket)> HandedBack;
};

struct TJobSetup {
    // Connection string of the suite database (docs/database.md).
    std::string ConnectionString;
    // Folders searched in order for "<ProgramID>S.so".
    std::vector<std::string> LibraryFolders;
    // The program that runs one job in a process of its own (qvjobrun).
    std::string RunnerProgram = DefaultRunnerProgram();
    // A run still going after this long is killed and fails.
    int RunLimitMs = 60 * 60 * 1000;
    // Run limits of single programs (by program ID, upper case), in place of RunLimitMs.
    std::map<std::string, int> ProgramRunLimitsMs;
    // A claim lasts this long and is renewed while its run goes on (every
    // third of it); a dead worker's job is taken again once it ran out.
    int LeaseMs = 30 * 1000;
    // The gap kept between the last renewal's lease and the moment a run
    // whose lease could not be renewed is stopped: a run never goes on
    // after its job may have been taken by another worker.
    int LeaseMarginMs = 5 * 1000;
    // The longest pause between two tries to record an outcome or reach the database again.
    int RetryBackoffMaxMs = 5 * 1000;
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
    // Shared by all copies of the setup of one server.
    std::shared_ptr<TJobControl> Control = std::make_shared<TJobControl>();
    // Outcomes of runs not yet written to the database; none: kept in memory only.
    std::shared_ptr<TOutcomeJournal> Journal;

    int RunLimitFor(const std::string& programID) const;
};

}  // namespace qvn
