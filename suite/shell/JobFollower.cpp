/*
 * Polls the job queue for one job until it reaches an ended state or the time limit passes, and
 * writes a progress line each round. FollowJob reads the job afresh from TJobStore every Poll
 * interval, and ProgressLine builds the text. JobEnded decides when to stop, and JobEndedWell
 * judges the outcome afterwards.
 */
#include "JobFollower.h"

#include <ostream>
#include <thread>

#include "JobListing.h"
#include "JobStore.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

std::string ProgressLine(const TJobRecord& job, std::chrono::seconds waited)
{
    // The elapsed seconds sit last, in parentheses, so the non-terminal branch of FollowJob can
    // compare lines with that part cut off.
    return "job " + job.Ticket + " " + job.ProgramID + ": " + JobStateName(job.State) + " (" +
           std::to_string(waited.count()) + " s)";
}

}  // namespace

bool JobEndedWell(const TJobRecord& job)
{
    return job.State == TJobState::Succeeded || job.State == TJobState::Reported;
}

TJobRecord FollowJob(TDatabase& db, const std::string& ticket, std::ostream& out,
                                    const TFollowOptions& options)
{
    const auto jobNo = JobOfTicket(ticket);
    if (!jobNo) throw Exception("The server answered \"" + ticket + "\", which is no ticket");
    TJobStore store(db);
    const auto start = std::chrono::steady_clock::now();
    std::string shown;
    for (;;) {
        const auto job = store.Find(*jobNo);
        if (!job) throw Exception("The job queue has no job " + ticket);
        // Measured on the steady clock, so a change of the wall clock neither shortens nor
        // stretches the wait.
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
        const std::string line = ProgressLine(job->Record, waited);
        // On a terminal the line is redrawn every round: the carriage return goes back to its
        // start, and the erase-to-end sequence clears what a longer earlier line left. Otherwise a
        // line is printed only when it differs from the last one before the " (" of the seconds,
        // so "job 7 X: running (3 s)" after "job 7 X: running (2 s)" prints nothing.
        if (options.Terminal) {
            out << '\r' << line << "\x1b[K" << std::flush;
        } else if (line.substr(0, line.rfind(" (")) != shown.substr(0, shown.rfind(" ("))) {
            out << line << '\n' << std::flush;
        }
        shown = line;
        if (JobEnded(job->Record.State)) {
            // Ends the rewritten line so that later output starts on a fresh one.
            if (options.Terminal) out << '\n';
            return job->Record;
        }
        // A zero limit never stops the loop. The limit is checked after the ended test, so a job
        // that ends in the very round the limit is reached is still returned.
        if (options.Limit.count() > 0 && waited >= options.Limit) {
            if (options.Terminal) out << '\n';
            throw Exception("The job " + ticket + " did not end within " + std::to_string(options.Limit.count()) +
                            " s; follow it with `qvshell jobs --watch`");
        }
        std::this_thread::sleep_for(options.Poll);
    }
}

}  // namespace qvn
