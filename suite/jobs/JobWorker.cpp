#include "JobWorker.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "JobExecution.h"
#include "JobStore.h"
#include "LeaseKeeper.h"
#include "OutcomeRecorder.h"
#include "db/Database.h"
#include "db/DbErrors.h"

namespace qvn {

namespace {

constexpr int kReadBackTries = 5;

}  // namespace

TJobWorker::TJobWorker(const TJobSetup& setup, std::string workerID)
    : setup_(setup), workerID_(std::move(workerID)), db_(OpenDatabase(setup.ConnectionString)),
      store_(std::make_unique<TJobStore>(*db_)), keeper_(std::make_unique<TLeaseKeeper>(setup_))
{
}

TJobWorker::~TJobWorker() = default;

TJobStore& TJobWorker::Store() { return *store_; }

void TJobWorker::NoteDatabaseFailure(const std::exception& e)
{
    lastFailureAt_ = setup_.Clock();
    std::fprintf(stderr, "job worker %s: %s\n", workerID_.c_str(), e.what());
}

bool TJobWorker::MayTakeOver(int64_t now) const
{
    return !lastFailureAt_ || now - *lastFailureAt_ >= setup_.LeaseMs;
}

std::optional<TStoredJob> TJobWorker::ReadBackClaim()
{
    int pause = 50;
    for (int i = 0; i < kReadBackTries && !setup_.Control->StopRuns; ++i) {
        try {
            return Store().HeldBy(workerID_);
        } catch (const EDatabaseError& e) {
            NoteDatabaseFailure(e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = std::min(pause * 2, setup_.RetryBackoffMaxMs);
    }
    // Left to its lease: taken again once it ran out, by this worker or another.
    return std::nullopt;
}

std::optional<TStoredJob> TJobWorker::Claim(int64_t now)
{
    try {
        return Store().Claim(workerID_, now, now + setup_.LeaseMs, MayTakeOver(now));
    } catch (const EDbConnectionLost& e) {
        NoteDatabaseFailure(e);
        return ReadBackClaim();
    } catch (const EDatabaseError& e) {
        // A claim that failed with an answer was not made.
        NoteDatabaseFailure(e);
        return std::nullopt;
    }
}

bool TJobWorker::RunOnce()
{
    if (setup_.Control->StopClaiming) return false;
    if (!TOutcomeRecorder(setup_, Store()).FlushJournal()) return false;
    const int64_t now = setup_.Clock();
    const auto claimed = Claim(now);
    if (!claimed) {
        if (MayTakeOver(now)) {
            Store().FailAbandonedDirectRuns(now);
            // A direct job's client has as long as a run may last (and a lease span more) to report it.
            Store().FailUnreportedDirectJobs(now - setup_.RunLimitMs - setup_.LeaseMs, now);
        }
        return false;
    }
    keeper_->Hold(*claimed, now + setup_.LeaseMs);
    TJobExecution(setup_, Store(), keeper_.get()).RunClaimed(*claimed);
    keeper_->Release();
    return true;
}

}  // namespace qvn
