#pragma once
// What a worker runs for a claimed job: which run of it, with which values,
// and what comes after. A one-time job has one run with the values as
// submitted. A periodic job follows its schedule (util/PeriodicSchedule.h):
// a run whose time passed while no server ran is made once, with the values
// of the latest missed run date, and the schedule goes on after the present.

#include <optional>
#include <string>

#include "JobStore.h"
#include "platform/Variant.h"
#include "util/TimeZone.h"

namespace qvn {

struct TRunPlan {
    int RunNo = 1;
    std::string RunDate;  // "yyyymmdd", the base of the run's dynamic dates
    std::optional<Variant> Values;  // nullopt: the dynamic date rules could not be applied
    std::optional<TNextRun> Next;   // nullopt: no run after this one
    std::string Problem;            // set when the job cannot run at all
};

// The job parameters as submitted (JobParams).
TRunPlan PlanRun(const TStoredJob& job, const Variant& jobParams, const TimeZone& zone, int64_t nowMs);

// The first run of a job being submitted: due time and run date; Problem
// set when a periodic job's schedule cannot be read or has no run.
struct TFirstRun {
    int64_t DueAt = 0;
    std::string RunDate;
    std::string Problem;
};
TFirstRun PlanFirstRun(bool periodic, const Variant& jobParams, TDateTime scheduledLocal, bool atTime,
                       const TimeZone& zone, int64_t nowMs);

}  // namespace qvn
