#pragma once
// The next runs of a periodic job before it is submitted: the dates the
// server will run it on and the condition values each run will get.

#include <vector>

#include "platform/Variant.h"
#include "util/PeriodicSchedule.h"
#include "util/TimeZone.h"

namespace qvn {

// The first Count runs of the schedule P (as the periodic page packs it) for
// a job submitted now in the installation's time zone, each with the values
// after the dynamic date rules D. Empty when the schedule cannot run, and for
// the every-N-hours style in the edition that lacks it.
std::vector<PeriodicRun> PreviewRuns(const Variant& p, const Variant& d, const Variant& values, int count);
// The same for a given submission instant and zone.
std::vector<PeriodicRun> PreviewRuns(const Variant& p, const Variant& d, const Variant& values, int count,
                                     UnixSeconds submitted, const TimeZone& zone);

}  // namespace qvn
