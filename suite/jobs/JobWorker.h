#pragma once
// One worker of the job queue, on a database connection of its own: takes
// the next due job under a short lease that it keeps alive while the run
// goes on, runs it, records the outcome (never giving up on that while the
// server runs), and queues a periodic job's next run. TJobWorkers drives
// workers in threads; tests call RunOnce directly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "JobSetup.h"

namespace qvn {

class TDatabase;
class TJobStore;
class TLeaseKeeper;
struct TStoredJob;

class TJobWorker {
public:
    TJobWorker(const TJobSetup& setup, std::string workerID);
    ~TJobWorker();
    TJobWorker(const TJobWorker&) = delete;
    TJobWorker& operator=(const TJobWorker&) = delete;

    const std::string& WorkerID() const { return workerID_; }
    // Takes one due job and runs it; false when none was due (or the
    // server stops, or outcomes wait to be written).
    bool RunOnce();

private:
    TJobStore& Store();
    std::optional<TStoredJob> Claim(int64_t now);
    // After a claim whose commit was not confirmed: the job it took, if it took one.
    std::optional<TStoredJob> ReadBackClaim();
    // Jobs whose lease ran out are taken over only by a worker whose database
    // has answered for a whole lease span: after an outage every worker
    // first gets the time to renew its own leases or write its outcomes.
    bool MayTakeOver(int64_t now) const;
    void NoteDatabaseFailure(const std::exception& e);

    TJobSetup setup_;
    std::string workerID_;
    std::unique_ptr<TDatabase> db_;
    std::unique_ptr<TJobStore> store_;
    std::unique_ptr<TLeaseKeeper> keeper_;
    std::optional<int64_t> lastFailureAt_;
};

}  // namespace qvn
