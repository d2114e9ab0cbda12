/*
 * Picks the job service's time zone (installation zone when none is set, else a named zone, a
 * POSIX rule, or UTC) and builds worker names from host, process ID and a given name.
 */
#include "JobZone.h"

#include <unistd.h>

namespace qvn {

TimeZone JobTimeZone(const TJobSetup& setup)
{
    if (setup.TimeZone.empty()) return TimeZone::Installation();
    if (auto zone = TimeZone::Named(setup.TimeZone)) return *zone;
    return TimeZone::FromPosixRule(setup.TimeZone).value_or(TimeZone::Utc());
}

std::string JobWorkerName(const std::string& name)
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return std::string(host) + ":" + std::to_string(getpid()) + ":" + name;
}

}  // namespace qvn
