#include "JobExecution.h"

#include <cstdio>

#include "JobZone.h"
#include "RunPlan.h"
#include "VariantBytes.h"
#include "platform/Exceptions.h"
#include "platform/ServerJob.h"

namespace qvn {

Variant TJobExecution::QueuedJobArray(const TStoredJob& job, const Variant& values) const
{
    ServerJobFields fields;
    fields.Ticket = job.Record.Ticket;
    fields.CompanyCode = job.Record.CompanyCode;
    fields.UserID = job.Record.UserID;
    fields.CompanyDB = job.Record.CompanyDB;
    fields.Values = values;
    fields.ProgramType = job.Record.ProgramType;
    fields.JobNumber = ServerJobNumber(job.Record.Ticket, job.RunNo);
    fields.ProductID = setup_.ProductID;
    fields.UICodePage = kQueuedRunCodePage;
    return BuildServerJob(fields);
}

void TJobExecution::Record(const TStoredJob& claimed, const TRunOutcome& outcome, const std::optional<TNextRun>& next)
{
    const TJobState state = outcome.Succeeded ? TJobState::Succeeded : TJobState::Failed;
    if (!store_.Finish(claimed, state, outcome.Text, setup_.Clock(), next))
        std::fprintf(stderr, "job %s: the lease of %s ran out before the run ended; its outcome is not recorded\n",
                     claimed.Record.Ticket.c_str(), claimed.Record.WorkerID.c_str());
}

void TJobExecution::RunClaimed(const TStoredJob& claimed)
{
    Variant params;
    try {
        params = VariantFromHex(claimed.ParamsHex);
    } catch (const Exception& e) {
        Record(claimed, {false, "The stored job parameters cannot be read: " + e.Message()}, std::nullopt);
        return;
    }
    TStoredJob job = claimed;
    const TRunPlan plan = PlanRun(job, params, JobTimeZone(setup_), setup_.Clock());
    if (!plan.Problem.empty()) {
        Record(job, {false, plan.Problem}, std::nullopt);
        return;
    }
    if (plan.RunNo != job.RunNo || plan.RunDate != job.RunDate) {
        if (!store_.MoveClaimedRun(job, plan.RunNo, plan.RunDate)) return;  // no longer ours
        job.RunNo = plan.RunNo;
        job.RunDate = plan.RunDate;
    }
    if (claimed.Record.Attempts > kMaxRunAttempts) {
        // A periodic job goes on with its next run: what stopped the workers may be gone by then.
        Record(job,
               {false, "The run was taken " + std::to_string(kMaxRunAttempts) +
                           " times and its worker stopped during it each time; it is not run again"},
               plan.Next);
        return;
    }
    if (!plan.Values) {
        Record(job, {false, "The dynamic date rules cannot be applied for the run of " + plan.RunDate}, plan.Next);
        return;
    }
    const TRunOutcome outcome = TJobRunner(setup_).Run(job.Record.ProgramID, QueuedJobArray(job, *plan.Values));
    Record(job, outcome, plan.Next);
}

TRunOutcome TJobExecution::RunDirect(const TStoredJob& claimed, const Variant& jobArray)
{
    const TRunOutcome outcome = TJobRunner(setup_).Run(claimed.Record.ProgramID, jobArray);
    Record(claimed, outcome, std::nullopt);
    return outcome;
}

}  // namespace qvn
