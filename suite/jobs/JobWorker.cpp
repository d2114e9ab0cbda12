#include "JobWorker.h"

#include "JobExecution.h"
#include "JobStore.h"
#include "db/Database.h"

namespace qvn {

TJobWorker::TJobWorker(const TJobSetup& setup, std::string workerID)
    : setup_(setup), workerID_(std::move(workerID)), db_(OpenDatabase(setup.ConnectionString)),
      store_(std::make_unique<TJobStore>(*db_))
{
}

TJobWorker::~TJobWorker() = default;

bool TJobWorker::RunOnce()
{
    const int64_t now = setup_.Clock();
    const auto claimed = store_->Claim(workerID_, now, now + setup_.RunLimitMs + setup_.LeaseGraceMs);
    if (!claimed) {
        store_->FailAbandonedDirectRuns(now);
        // A direct job's client has as long as a run may last to report it.
        store_->FailUnreportedDirectJobs(now - setup_.RunLimitMs - setup_.LeaseGraceMs, now);
        return false;
    }
    TJobExecution(setup_, *store_).RunClaimed(*claimed);
    return true;
}

}  // namespace qvn
