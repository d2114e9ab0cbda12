/*
 * Turns a job's stored parameters and schedule into the run to make: one-time jobs take their
 * values straight from the parameters, periodic ones ask the schedule which run is due now and
 * which follows, with times converted between milliseconds and the schedule's whole seconds.
 */
#include "RunPlan.h"

#include "util/PeriodicSchedule.h"

namespace qvn {

namespace {

// The schedule counts in whole seconds; a time within a second rounds down.
UnixSeconds ToSeconds(int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

int64_t ToMs(UnixSeconds s) { return s * 1000; }

std::optional<PeriodicSchedule> ReadSchedule(const Variant& jobParams, int64_t submittedMs, const TimeZone& zone)
{
    return PeriodicSchedule::Read(jobParams[3], jobParams[4], jobParams[2], ToSeconds(submittedMs), zone);
}

}  // namespace

TFirstRun PlanFirstRun(bool periodic, const Variant& jobParams, TDateTime scheduledLocal, bool atTime,
                       const TimeZone& zone, int64_t nowMs)
{
    TFirstRun first;
    if (!periodic) {
        // A one-time job without a set time is due at once.
        first.DueAt = atTime ? ToMs(zone.ToInstant(scheduledLocal)) : nowMs;
        return first;
    }
    const auto schedule = ReadSchedule(jobParams, nowMs, zone);
    if (!schedule) {
        first.Problem = "The schedule of the periodic job cannot be read";
        return first;
    }
    const auto run = schedule->First();
    if (!run) {
        first.Problem = "The schedule of the periodic job ends before its first run";
        return first;
    }
    first.DueAt = ToMs(run->Instant);
    first.RunDate = run->DateYmd8;
    return first;
}

TRunPlan PlanRun(const TStoredJob& job, const Variant& jobParams, const TimeZone& zone, int64_t nowMs)
{
    TRunPlan plan;
    plan.RunNo = job.RunNo;
    plan.RunDate = job.RunDate;
    if (!job.Record.Periodic) {
        plan.Values = jobParams[2];
        return plan;
    }
    const auto schedule = ReadSchedule(jobParams, job.Record.SubmittedAt, zone);
    if (!schedule) {
        plan.Problem = "The schedule of the periodic job cannot be read";
        return plan;
    }
    PeriodicRun due;
    due.Number = job.RunNo;
    due.DateYmd8 = job.RunDate;
    // The stored due time, cut to whole seconds, stands for the claimed run; for -1500 ms
    // ToSeconds gives -2, for 1500 ms it gives 1.
    due.Instant = ToSeconds(job.Record.DueAt);
    due.Local = zone.ToLocal(due.Instant);
    const MissedRuns runs = schedule->CatchUp(due, ToSeconds(nowMs));
    // Without a catch-up run the claimed run itself is made.
    const PeriodicRun& now = runs.RunNow ? *runs.RunNow : due;
    plan.RunNo = now.Number;
    plan.RunDate = now.DateYmd8;
    // Values carried by the run win; otherwise they are computed for its run date.
    plan.Values = now.Values ? now.Values : schedule->ValuesFor(now.DateYmd8);
    if (runs.Next) plan.Next = TNextRun{runs.Next->Number, runs.Next->DateYmd8, ToMs(runs.Next->Instant)};
    return plan;
}

}  // namespace qvn
