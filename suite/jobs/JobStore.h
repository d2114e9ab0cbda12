#pragma once
// The job tables (QVJOB: one row per job, QVJOBRUN: one row per finished
// run) and every statement on them. A worker claims a due job in one atomic
// statement that sets its lease; finishing is guarded by that claim, so a
// worker whose lease ran out (and whose job another worker took) can no
// longer record anything. See docs/job-queue.md.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "JobRecord.h"

namespace qvn {

class TDatabase;

struct TNewJob {
    TJobRecord Record;  // Ticket, State, times of runs and WorkerID are ignored
    bool Direct = false;
    int Priority = 1;
    std::string RunDate;  // "yyyymmdd" of the first run (periodic jobs)
    std::string ParamsHex;
    // Made once per submission; a submission stored again with the same key
    // (after a commit whose outcome was unknown) finds the job it stored.
    std::string RequestKey;
};

struct TStoredJob {
    int64_t JobNo = 0;
    TJobRecord Record;
    bool Direct = false;
    int RunNo = 1;        // the run that is due or running
    std::string RunDate;  // its date, "yyyymmdd" (periodic jobs)
    std::string ParamsHex;
};

// What becomes of a job after a run: its next run (periodic) or its end.
struct TNextRun {
    int RunNo = 0;
    std::string RunDate;
    int64_t DueAt = 0;
};

std::string TicketOfJob(int64_t jobNo);
// Nullopt for a text that is no ticket.
std::optional<int64_t> JobOfTicket(std::string_view ticket);

class TJobStore {
public:
    explicit TJobStore(TDatabase& db);

    // Stored and committed; answers the job number. Raises EDbUniqueViolation
    // when a job with the same request key is stored already.
    int64_t Insert(const TNewJob& job);
    std::optional<int64_t> FindByRequestKey(const std::string& requestKey);

    // The next due job, or (takeOver) one whose lease ran out, now held by
    // the worker until leaseUntil. Nullopt when nothing is due.
    std::optional<TStoredJob> Claim(const std::string& worker, int64_t now, int64_t leaseUntil, bool takeOver = true);
    // The job the worker holds: the read-back of a claim whose commit was
    // not confirmed (a worker holds one job at a time).
    std::optional<TStoredJob> HeldBy(const std::string& worker);
    // The job, when the worker holds it under the claim's attempt.
    std::optional<TStoredJob> FindHeld(int64_t jobNo, const std::string& worker, int attempts);
    // Extends the lease of a held job; false when the worker no longer holds it.
    bool RenewLease(const TStoredJob& claimed, int64_t leaseUntil);
    // A held job that did not run to its end goes back to the queue, due at
    // once (a server that stops hands its runs back).
    bool HandBack(const TStoredJob& claimed);
    // A registered direct job, now running for the worker; nullopt when the
    // job is not registered (unknown, already run, another user's).
    std::optional<TStoredJob> ClaimDirect(int64_t jobNo, const std::string& worker, int64_t now, int64_t leaseUntil);
    // Moves the held job to another run of its schedule before it runs.
    bool MoveClaimedRun(const TStoredJob& claimed, int runNo, const std::string& runDate);
    // Records the outcome of the held run: the job is queued again for
    // `next`, or ends in `state`. False when the worker no longer held it.
    bool Finish(const TStoredJob& claimed, TJobState state, const std::string& resultText, int64_t endedAt,
                const std::optional<TNextRun>& next);
    // Direct jobs whose server stopped during their run fail.
    int64_t FailAbandonedDirectRuns(int64_t now);
    // Direct jobs registered before `registeredBefore` that neither ran on the
    // server nor were reported fail: a client reports only a run that
    // succeeded, so the run failed or was interrupted.
    int64_t FailUnreportedDirectJobs(int64_t registeredBefore, int64_t now);
    // The client's report of a direct run.
    bool Report(int64_t jobNo, const std::string& statusText, int64_t at);

    std::optional<TStoredJob> Find(int64_t jobNo);
    std::vector<TStoredJob> ListOwnedBy(const std::string& companyCode, const std::string& userID);

private:
    std::vector<TStoredJob> Read(class TRowSet& rows);
    std::optional<TStoredJob> First(class TRowSet& rows);
    TDatabase& db_;
};

}  // namespace qvn
