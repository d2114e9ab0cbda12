#include "batch/RunPreview.h"

#include "platform/Edition.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr int EveryNHours = 3;

bool EditionRunsStyle(const Variant& p)
{
    if (!kBasicEdition) return true;
    try {
        return p[2][0].ToInt() != EveryNHours;
    } catch (const Exception&) {
        return true;  // not a schedule at all: reading it refuses it
    }
}

}  // namespace

std::vector<PeriodicRun> PreviewRuns(const Variant& p, const Variant& d, const Variant& values, int count)
{
    const TimeZone zone = TimeZone::Installation();
    return PreviewRuns(p, d, values, count, zone.ToInstant(Now()), zone);
}

std::vector<PeriodicRun> PreviewRuns(const Variant& p, const Variant& d, const Variant& values, int count,
                                     UnixSeconds submitted, const TimeZone& zone)
{
    if (!EditionRunsStyle(p)) return {};
    const auto schedule = PeriodicSchedule::Read(p, d, values, submitted, zone);
    if (!schedule) return {};
    return schedule->FirstRuns(count);
}

}  // namespace qvn
