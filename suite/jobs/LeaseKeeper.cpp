/*
 * Renews one held lease from a background thread on its own lazily opened connection. Hold and
 * Release set the held claim under the mutex; Renew copies it, talks to the database without the
 * lock, and applies the result only while the same claim is still held; Safe reads the confirmed
 * end and the lost flag.
 */
#include "LeaseKeeper.h"

#include <cstdio>

#include "db/Database.h"

namespace qvn {

// thread_ is the last member, so the others are initialised before the loop starts, and it is
// joined first on destruction.
TLeaseKeeper::TLeaseKeeper(const TJobSetup& setup)
    : setup_(setup), thread_([this](std::stop_token stop) { Loop(stop); })
{
}

TLeaseKeeper::~TLeaseKeeper()
{
    thread_.request_stop();
    wake_.notify_all();
}

void TLeaseKeeper::Hold(const TStoredJob& claimed, int64_t leaseUntil)
{
    std::lock_guard lock(mutex_);
    held_ = claimed;
    confirmedUntil_ = leaseUntil;
    lost_ = false;
    wake_.notify_all();
}

void TLeaseKeeper::Release()
{
    std::lock_guard lock(mutex_);
    held_.reset();
}

bool TLeaseKeeper::Safe() const
{
    std::lock_guard lock(mutex_);
    // For example, a lease confirmed until 31000 with a margin of 5000 ms stays safe while the
    // clock reads below 26000.
    return !lost_ && setup_.Clock() < confirmedUntil_ - setup_.LeaseMarginMs;
}

void TLeaseKeeper::Renew()
{
    std::optional<TStoredJob> job;
    {
        std::lock_guard lock(mutex_);
        job = held_;
    }
    if (!job) return;
    const int64_t until = setup_.Clock() + setup_.LeaseMs;
    try {
        if (!db_) {
            db_ = OpenDatabase(setup_.ConnectionString);
            store_ = std::make_unique<TJobStore>(*db_);
        }
        const bool renewed = store_->RenewLease(*job, until);
        std::lock_guard lock(mutex_);
        // A Release or a new Hold during the call means the answer belongs to a claim no longer
        // kept, so it is dropped.
        if (!held_ || held_->JobNo != job->JobNo || held_->Record.Attempts != job->Record.Attempts) return;
        if (renewed) {
            confirmedUntil_ = until;
        } else {
            lost_ = true;
            std::fprintf(stderr, "job %s: %s no longer holds it; its run is stopped\n", job->Record.Ticket.c_str(),
                         job->Record.WorkerID.c_str());
        }
    } catch (const std::exception& e) {
        // Tried again at the next beat; the run stops if the lease comes near its end first.
        std::fprintf(stderr, "job %s: the lease cannot be renewed: %s\n", job->Record.Ticket.c_str(), e.what());
        store_.reset();
        db_.reset();
    }
}

void TLeaseKeeper::Loop(std::stop_token stop)
{
    // A lease of 30000 ms is renewed every 10000 ms; the floor of 10 ms keeps tiny leases from
    // spinning.
    const auto beat = std::chrono::milliseconds(std::max(setup_.LeaseMs / 3, 10));
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, stop, beat, [] { return false; });
        }
        if (stop.stop_requested()) break;
        Renew();
    }
}

}  // namespace qvn
