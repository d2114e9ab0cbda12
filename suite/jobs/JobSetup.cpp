/*
 * Supplies the job setup's wall clock in milliseconds, the path of the run program and each
 * program's run limit.
 */
#include "JobSetup.h"

#include <unistd.h>

#include <chrono>

namespace qvn {

int64_t SystemClockMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string DefaultRunnerProgram()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        const std::string exe(path, static_cast<std::size_t>(n));
        // The run program is looked for beside the running executable, so "/a/bin/server" gives
        // "/a/bin/qvjobrun". That path is used only when it is executable; otherwise the
        // build-time path is used.
        const std::string beside = exe.substr(0, exe.rfind('/') + 1) + "qvjobrun";
        if (access(beside.c_str(), X_OK) == 0) return beside;
    }
    return QVN_JOBRUN_BUILD_PATH;
}

int TJobSetup::RunLimitFor(const std::string& programID) const
{
    // The limit keys are upper case, so only ASCII a-z is raised: "ab1" looks up "AB1". A program
    // that is not listed gets RunLimitMs.
    std::string key = programID;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto found = ProgramRunLimitsMs.find(key);
    return found == ProgramRunLimitsMs.end() ? RunLimitMs : found->second;
}

}  // namespace qvn
