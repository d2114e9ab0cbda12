/*
 * Checks the one-line text RunModeText gives a job record for each way the queue took it. Due
 * times appear in the job's own time zone, and periodic at-time jobs name their next run.
 * Registered and Reported states read as direct whatever the mode.
 */
#include <gtest/gtest.h>

#include "JobListing.h"

namespace qvn::test {
namespace {

// How `open` says the form's job was taken: one text per way to run.
TEST(RunModeTextTest, SaysHowTheQueueTookTheJob)
{
    TJobRecord job;
    job.TimeZone = "UTC";
    // DueAt is held in milliseconds, hence the factor of 1000.
    job.DueAt = int64_t{1709284500} * 1000;  // 2024-03-01 09:15 UTC
    struct Case {
        const char* what;
        TRunMode mode;
        bool periodic;
        TJobState state;
        const char* text;
    };
    // The direct cases pair Now with Registered and Queue with Reported, so the state, not the
    // mode, decides that text.
    const Case cases[] = {
        {"queued", TRunMode::Queue, false, TJobState::Queued, "queue"},
        {"at once", TRunMode::Now, false, TJobState::Running, "now"},
        {"at a time", TRunMode::AtTime, false, TJobState::Queued, "at 2024-03-01 09:15"},
        {"periodic", TRunMode::AtTime, true, TJobState::Queued, "periodic, next run 2024-03-01 09:15"},
        {"direct, still to report", TRunMode::Now, false, TJobState::Registered, "direct"},
        {"direct, reported", TRunMode::Queue, false, TJobState::Reported, "direct"},
    };
    for (const Case& c : cases) {
        job.RunMode = c.mode;
        job.Periodic = c.periodic;
        job.State = c.state;
        EXPECT_EQ(RunModeText(job), c.text) << c.what;
    }
}

}  // namespace
}  // namespace qvn::test
