/*
 * Runs a job that a worker or a direct-processing call holds and records what became of it.
 * RunClaimed decodes the stored parameters, lets PlanRun pick the run, its values and the next
 * run, moves the claim when the plan picks a different run, and builds the job array from the
 * stored record; RunDirect takes the array the client's call described. Both pass through Run,
 * which starts the program in its own process, and then through Record. Record sends a stopped run
 * to Abandon and hands every ended run to TOutcomeRecorder.
 */
#include "JobExecution.h"

#include <cstdio>

#include "JobZone.h"
#include "LeaseKeeper.h"
#include "OutcomeRecorder.h"
#include "RunPlan.h"
#include "VariantBytes.h"
#include "platform/Exceptions.h"
#include "platform/ServerJob.h"

namespace qvn {

// The array comes from the stored record, not from a client's call. The product ID comes from the
// setup, and the code page is fixed because a server-side run has no user interface.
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
    // A stopped run never reached its end, so it is recorded neither as succeeded nor as failed;
    // Abandon decides what becomes of the claim.
    if (outcome.Stopped) {
        Abandon(claimed);
        return;
    }
    TPendingOutcome pending;
    pending.Claimed = claimed;
    pending.State = outcome.Succeeded ? TJobState::Succeeded : TJobState::Failed;
    pending.Text = outcome.Text;
    pending.EndedAt = setup_.Clock();
    pending.Next = next;
    TOutcomeRecorder(setup_, store_).Record(pending);
}

void TJobExecution::Abandon(const TStoredJob& claimed)
{
    // A run is handed back only when the server is stopping runs and the job is queued, not
    // direct. Otherwise the stop came from the lease keeper, and the claim is only logged.
    if (!setup_.Control->StopRuns || claimed.Direct) {
        std::fprintf(stderr, "job %s: its run was stopped because %s could no longer keep it\n",
                     claimed.Record.Ticket.c_str(), claimed.Record.WorkerID.c_str());
        return;
    }
    try {
        // When HandBack answers false, or the store throws, the claim stays as it is and is taken
        // again once its lease runs out.
        if (store_.HandBack(claimed)) {
            std::fprintf(stderr, "job %s: handed back to the queue\n", claimed.Record.Ticket.c_str());
            if (setup_.Control->HandedBack) setup_.Control->HandedBack(claimed.Record.Ticket);
            return;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "job %s: cannot be handed back (%s); it is taken again when its lease runs out\n",
                     claimed.Record.Ticket.c_str(), e.what());
    }
}

// The run goes on only while the server is not stopping runs and, when there is a keeper, the
// keeper still reports the lease safe. Without a keeper, only StopRuns can stop it.
TRunOutcome TJobExecution::Run(const std::string& programID, const Variant& jobArray) const
{
    TLeaseKeeper* keeper = keeper_;
    const std::shared_ptr<TJobControl> control = setup_.Control;
    return TJobRunner(setup_).Run(programID, jobArray,
                                  [keeper, control] { return !control->StopRuns && (!keeper || keeper->Safe()); });
}

void TJobExecution::RunClaimed(const TStoredJob& claimed)
{
    Variant params;
    try {
        params = VariantFromHex(claimed.ParamsHex);
    } catch (const Exception& e) {
        // Unreadable parameters are recorded as a failure with no next run.
        Record(claimed, {false, "The stored job parameters cannot be read: " + e.Message()}, std::nullopt);
        return;
    }
    // The claim is copied because the plan may move it to another run number and date.
    TStoredJob job = claimed;
    const TRunPlan plan = PlanRun(job, params, JobTimeZone(setup_), setup_.Clock());
    if (!plan.Problem.empty()) {
        Record(job, {false, plan.Problem}, std::nullopt);
        return;
    }
    if (plan.RunNo != job.RunNo || plan.RunDate != job.RunDate) {
        // A false answer means another worker now holds the claim, so nothing is recorded.
        if (!store_.MoveClaimedRun(job, plan.RunNo, plan.RunDate)) return;  // no longer ours
        job.RunNo = plan.RunNo;
        job.RunDate = plan.RunDate;
    }
    // Attempts counts the claims of this run. With a limit of 3, a fourth claim (Attempts 4) is
    // recorded as failed without running, yet plan.Next still schedules a periodic job's next run.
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
    const TRunOutcome outcome = Run(job.Record.ProgramID, QueuedJobArray(job, *plan.Values));
    Record(job, outcome, plan.Next);
}

// A direct run has no next run. The outcome is returned so the caller can raise its error text.
TRunOutcome TJobExecution::RunDirect(const TStoredJob& claimed, const Variant& jobArray)
{
    const TRunOutcome outcome = Run(claimed.Record.ProgramID, jobArray);
    Record(claimed, outcome, std::nullopt);
    return outcome;
}

}  // namespace qvn
