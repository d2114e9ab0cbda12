/*
 * Turns job records into the one-line texts the shell prints: state names, how a job was asked to
 * run, and one line per job with its times in local form. JobListingLines reads the user's jobs
 * from TJobStore and formats each through JobLine, which uses JobStateName and LocalTimeText.
 */
#include "JobListing.h"

#include "JobStore.h"
#include "platform/DateTime.h"
#include "util/TimeZone.h"

namespace qvn {

namespace {

std::string LocalTimeText(int64_t instantMs, const std::string& zoneName)
{
    // A zone name that TimeZone::Named does not know falls back to the installation's zone instead
    // of failing the listing. The stored instant is in milliseconds; dividing by 1000 gives
    // seconds, so 1709284500123 ms shows the minute of 1709284500 s.
    const TimeZone zone = TimeZone::Named(zoneName).value_or(TimeZone::Installation());
    return FormatDateTime("yyyy-mm-dd hh:nn", zone.ToLocal(instantMs / 1000));
}

}  // namespace

const char* JobStateName(TJobState state)
{
    switch (state) {
    case TJobState::Queued: return "queued";
    case TJobState::Running: return "running";
    case TJobState::Succeeded: return "succeeded";
    case TJobState::Failed: return "failed";
    case TJobState::Registered: return "registered";
    case TJobState::Reported: return "reported";
    }
    // Reached only with a value outside the listed cases; such a state is shown as failed.
    return "failed";
}

std::string RunModeText(const TJobRecord& job)
{
    // Registered and reported jobs ran through the form itself, so for them the stored periodic
    // flag and run mode are not consulted.
    if (job.State == TJobState::Registered || job.State == TJobState::Reported) return "direct";
    if (job.Periodic) return "periodic, next run " + LocalTimeText(job.DueAt, job.TimeZone);
    switch (job.RunMode) {
    case TRunMode::Now: return "now";
    case TRunMode::AtTime: return "at " + LocalTimeText(job.DueAt, job.TimeZone);
    case TRunMode::Queue: break;
    }
    return "queue";
}

bool JobEnded(TJobState state)
{
    // Queued, Running and Registered count as not ended, so FollowJob keeps polling jobs in those
    // states.
    return state == TJobState::Succeeded || state == TJobState::Failed || state == TJobState::Reported;
}

std::string JobLine(const TJobRecord& job)
{
    std::string line = job.Ticket + "  " + job.ProgramID + "  " + JobStateName(job.State) + "  submitted " +
                       LocalTimeText(job.SubmittedAt, job.TimeZone);
    // Only a queued job shows its due time; a periodic one labels that time as its next run.
    if (job.State == TJobState::Queued)
        line += std::string(job.Periodic ? "  next run " : "  due ") + LocalTimeText(job.DueAt, job.TimeZone);
    if (job.Periodic) line += "  periodic, " + std::to_string(job.RunCount) + " run(s)";
    if (!job.ResultText.empty()) line += "  " + job.ResultText;
    return line;
}

std::vector<std::string> JobListingLines(TDatabase& db, const std::string& companyCode, const std::string& user)
{
    std::vector<std::string> lines;
    for (const TStoredJob& job : TJobStore(db).ListOwnedBy(companyCode, user)) lines.push_back(JobLine(job.Record));
    // An empty answer from the store still yields one line, so the caller always has something to
    // print.
    if (lines.empty()) lines.push_back("no jobs of " + user + " in company " + companyCode);
    return lines;
}

}  // namespace qvn
