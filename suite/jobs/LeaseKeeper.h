#pragma once
// Keeps the lease of the job a worker holds alive while its run goes on:
// renews it every third of the lease span on a database connection of its
// own (a run blocks its worker's thread), and tells the run when to stop:
// when the job is no longer the worker's, or when the last renewal's lease
// is about to run out and another worker could take the job.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "JobSetup.h"
#include "JobStore.h"

namespace qvn {

class TDatabase;

class TLeaseKeeper {
public:
    explicit TLeaseKeeper(const TJobSetup& setup);
    ~TLeaseKeeper();
    TLeaseKeeper(const TLeaseKeeper&) = delete;
    TLeaseKeeper& operator=(const TLeaseKeeper&) = delete;

    // Starts keeping the claim's lease (its lease as claimed: leaseUntil).
    void Hold(const TStoredJob& claimed, int64_t leaseUntil);
    // Stops keeping it.
    void Release();
    // The run may go on: the job is still the worker's and its lease lasts
    // beyond the margin.
    bool Safe() const;

private:
    void Loop(std::stop_token stop);
    void Renew();
    const TJobSetup& setup_;
    std::unique_ptr<TDatabase> db_;
    std::unique_ptr<TJobStore> store_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<TStoredJob> held_;
    int64_t confirmedUntil_ = 0;
    bool lost_ = false;
    std::jthread thread_;
};

}  // namespace qvn
