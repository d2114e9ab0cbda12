#pragma once
// Runs a job a worker (or a direct-processing call) holds and records the
// outcome on the job and in its run history. Shared by the queue's workers
// and the server's direct processing so that both record runs alike.

#include <string>

#include "JobRunner.h"
#include "JobSetup.h"
#include "JobStore.h"

namespace qvn {

// The user-interface code page a server-side run reports to its program: the
// server has no user interface, and its texts are stored in code page 936.
inline constexpr const char* kQueuedRunCodePage = "936";

// Claims of one run after which it is no longer taken again: its worker
// stopped during the run each time.
inline constexpr int kMaxRunAttempts = 3;

class TLeaseKeeper;

class TJobExecution {
public:
    // keeper: keeps the claim's lease while the run goes on and stops the
    // run when the job can no longer be kept (none: the run is not stopped).
    TJobExecution(const TJobSetup& setup, TJobStore& store, TLeaseKeeper* keeper = nullptr)
        : setup_(setup), store_(store), keeper_(keeper)
    {
    }
    // A queued job (one-time or periodic) claimed by a worker.
    void RunClaimed(const TStoredJob& claimed);
    // A direct job claimed for direct processing, with the job array the client's call described.
    TRunOutcome RunDirect(const TStoredJob& claimed, const Variant& jobArray);

private:
    Variant QueuedJobArray(const TStoredJob& job, const Variant& values) const;
    TRunOutcome Run(const std::string& programID, const Variant& jobArray) const;
    void Record(const TStoredJob& claimed, const TRunOutcome& outcome, const std::optional<TNextRun>& next);
    // A run stopped before its end: handed back to the queue when the server
    // stops, left to its lease otherwise.
    void Abandon(const TStoredJob& claimed);
    const TJobSetup& setup_;
    TJobStore& store_;
    TLeaseKeeper* keeper_;
};

}  // namespace qvn
