#pragma once
// One worker of the job queue, on a database connection of its own: takes
// the next due job under a lease, runs it, records the outcome, and queues a
// periodic job's next run. TJobWorkers drives workers in threads; tests call
// RunOnce directly.

#include <memory>
#include <string>

#include "JobSetup.h"

namespace qvn {

class TDatabase;
class TJobStore;

class TJobWorker {
public:
    TJobWorker(const TJobSetup& setup, std::string workerID);
    ~TJobWorker();
    TJobWorker(const TJobWorker&) = delete;
    TJobWorker& operator=(const TJobWorker&) = delete;

    const std::string& WorkerID() const { return workerID_; }
    // Takes one due job and runs it; false when none was due.
    bool RunOnce();

private:
    TJobSetup setup_;
    std::string workerID_;
    std::unique_ptr<TDatabase> db_;
    std::unique_ptr<TJobStore> store_;
};

}  // namespace qvn
