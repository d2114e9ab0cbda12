/*
 * Maps the QVJOB and QVJOBRUN tables onto TStoredJob values and makes each state change a single
 * guarded SQL statement. Claim and ClaimDirect take a row in one UPDATE ... RETURNING that sets
 * STATE 'R', the worker, the lease end and an incremented ATTEMPTS. RenewLease, HandBack,
 * MoveClaimedRun and Finish then change that row only while kHeldByClaim still matches the same
 * worker and attempt. Because a takeover raises ATTEMPTS again, every later call of the former
 * holder changes nothing and answers false. Every read goes through kColumns and ReadJob, and
 * tickets are zero-padded job numbers.
 */
#include "JobStore.h"

#include <cstdio>

#include "db/Database.h"
#include "db/RowSet.h"

namespace qvn {

namespace {

// ReadJob fetches these columns by name, so any column it reads must stay in this list. LEASEUNTIL
// and PRIORITY are not listed, so a TStoredJob never carries them.
constexpr const char* kColumns =
    "JOBNO, PROGRAMID, SERVERCLASS, PROGRAMTYPE, COMPANYCODE, USERID, COMPANYDB, COMPUTERNAME, RUNMODE, DIRECT, "
    "PERIODIC, STATE, SUBMITTED, DUEAT, RUNNO, RUNDATE, ATTEMPTS, WORKER, STARTED, ENDED, RESULTTEXT, TIMEZONE, "
    "PARAMS";

// A NULL column gives nullopt, so a job that has not started or ended yet keeps no time.
std::optional<int64_t> OptionalTime(const TRowSet& rows, const char* name)
{
    if (rows.FieldByName(name).IsNull()) return std::nullopt;
    return rows.FieldAsInt64(name);
}

TStoredJob ReadJob(const TRowSet& rows)
{
    TStoredJob job;
    job.JobNo = rows.FieldAsInt64("JOBNO");
    job.Direct = rows.FieldAsInt64("DIRECT") != 0;
    job.RunNo = static_cast<int>(rows.FieldAsInt64("RUNNO"));
    job.RunDate = rows.FieldAsString("RUNDATE");
    job.ParamsHex = rows.FieldAsString("PARAMS");
    TJobRecord& r = job.Record;
    // The ticket is not stored: it is derived from the job number each time a row is read.
    r.Ticket = TicketOfJob(job.JobNo);
    r.ProgramID = rows.FieldAsString("PROGRAMID");
    r.ServerClassName = rows.FieldAsString("SERVERCLASS");
    r.ProgramType = rows.FieldAsString("PROGRAMTYPE");
    r.CompanyCode = rows.FieldAsString("COMPANYCODE");
    r.UserID = rows.FieldAsString("USERID");
    r.CompanyDB = rows.FieldAsString("COMPANYDB");
    r.ComputerName = rows.FieldAsString("COMPUTERNAME");
    r.RunMode = static_cast<TRunMode>(rows.FieldAsInt64("RUNMODE"));
    r.Periodic = rows.FieldAsInt64("PERIODIC") != 0;
    r.State = JobStateFromCode(rows.FieldAsString("STATE"));
    r.SubmittedAt = rows.FieldAsInt64("SUBMITTED");
    r.DueAt = rows.FieldAsInt64("DUEAT");
    // RUNNO is the run that is due or running. With RUNNO 3, a Queued or Registered row gives 3 -
    // 1 = 2, because run 3 has not started; any other state, Running included, gives 3.
    r.RunCount = job.RunNo - (r.State == TJobState::Queued || r.State == TJobState::Registered ? 1 : 0);
    r.Attempts = static_cast<int>(rows.FieldAsInt64("ATTEMPTS"));
    r.WorkerID = rows.FieldAsString("WORKER");
    r.StartedAt = OptionalTime(rows, "STARTED");
    r.EndedAt = OptionalTime(rows, "ENDED");
    r.ResultText = rows.FieldAsString("RESULTTEXT");
    r.TimeZone = rows.FieldAsString("TIMEZONE");
    return job;
}

// The state is bound as the one-character code that the statements compare, as in STATE = 'R'.
Variant StateParam(TJobState state) { return Variant(std::string(1, JobStateCode(state))); }

// The row still held by the claim: running for the same worker and attempt.
constexpr const char* kHeldByClaim = " WHERE JOBNO = :JOBNO AND STATE = 'R' AND WORKER = :WORKER AND ATTEMPTS = :ATTEMPTS";

// Binds the three values that kHeldByClaim compares.
TDbParams ClaimParams(int64_t jobNo, const std::string& worker, int attempts)
{
    return TDbParams{{"JOBNO", Variant(jobNo)}, {"WORKER", Variant(worker)}, {"ATTEMPTS", Variant(attempts)}};
}

// The attempt is the one the claiming UPDATE returned (already incremented), so it matches the row
// for as long as the claim holds.
TDbParams ClaimParams(const TStoredJob& claimed)
{
    return ClaimParams(claimed.JobNo, claimed.Record.WorkerID, claimed.Record.Attempts);
}

}  // namespace

// The number is zero-padded to at least eight digits but never cut: 42 gives "00000042" and
// 123456789 gives "123456789".
std::string TicketOfJob(int64_t jobNo)
{
    char text[24];
    std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(jobNo));
    return text;
}

std::optional<int64_t> JobOfTicket(std::string_view ticket)
{
    // Only 1 to 18 ASCII digits are accepted, so the value stays below 10^18 and cannot overflow
    // int64. Leading zeros are allowed, so "00000042" gives 42 back.
    if (ticket.empty() || ticket.size() > 18) return std::nullopt;
    int64_t jobNo = 0;
    for (char c : ticket) {
        if (c < '0' || c > '9') return std::nullopt;
        jobNo = jobNo * 10 + (c - '0');
    }
    return jobNo;
}

TJobStore::TJobStore(TDatabase& db) : db_(db) {}

// Only the first row is read; an empty result gives nullopt.
std::optional<TStoredJob> TJobStore::First(TRowSet& rows)
{
    rows.First();
    if (rows.Eof()) return std::nullopt;
    return ReadJob(rows);
}

std::vector<TStoredJob> TJobStore::Read(TRowSet& rows)
{
    std::vector<TStoredJob> jobs;
    for (rows.First(); !rows.Eof(); rows.Next()) jobs.push_back(ReadJob(rows));
    return jobs;
}

// The job starts at run 1, in state Registered when direct and Queued otherwise. The insert and
// its commit happen in one call, and RETURNING hands back the generated number.
int64_t TJobStore::Insert(const TNewJob& job)
{
    const TJobRecord& r = job.Record;
    TTransaction t(db_);
    TRowSet rows = t.QueryAndCommit(
        "INSERT INTO QVJOB (PROGRAMID, SERVERCLASS, PROGRAMTYPE, COMPANYCODE, USERID, COMPANYDB, COMPUTERNAME, "
        "RUNMODE, DIRECT, PERIODIC, PRIORITY, STATE, SUBMITTED, DUEAT, RUNNO, RUNDATE, TIMEZONE, PARAMS, REQUESTKEY) "
        "VALUES (:PROGRAMID, :SERVERCLASS, :PROGRAMTYPE, :COMPANYCODE, :USERID, :COMPANYDB, :COMPUTERNAME, :RUNMODE, "
        ":DIRECT, :PERIODIC, :PRIORITY, :STATE, :SUBMITTED, :DUEAT, 1, :RUNDATE, :TIMEZONE, :PARAMS, :REQUESTKEY) "
        "RETURNING JOBNO",
        {{"PROGRAMID", Variant(r.ProgramID)},
         {"SERVERCLASS", Variant(r.ServerClassName)},
         {"PROGRAMTYPE", Variant(r.ProgramType)},
         {"COMPANYCODE", Variant(r.CompanyCode)},
         {"USERID", Variant(r.UserID)},
         {"COMPANYDB", Variant(r.CompanyDB)},
         {"COMPUTERNAME", Variant(r.ComputerName)},
         {"RUNMODE", Variant(static_cast<int>(r.RunMode))},
         {"DIRECT", Variant(job.Direct ? 1 : 0)},
         {"PERIODIC", Variant(r.Periodic ? 1 : 0)},
         {"PRIORITY", Variant(job.Priority)},
         {"STATE", StateParam(job.Direct ? TJobState::Registered : TJobState::Queued)},
         {"SUBMITTED", Variant(r.SubmittedAt)},
         {"DUEAT", Variant(r.DueAt)},
         {"RUNDATE", Variant(job.RunDate)},
         {"TIMEZONE", Variant(r.TimeZone)},
         {"PARAMS", Variant(job.ParamsHex)},
         {"REQUESTKEY", job.RequestKey.empty() ? Variant::Null() : Variant(job.RequestKey)}});
    rows.First();
    return rows.FieldAsInt64("JOBNO");
}

// Answers the number of the first row with this key, or nullopt when none has it.
std::optional<int64_t> TJobStore::FindByRequestKey(const std::string& requestKey)
{
    TRowSet rows = db_.Query("SELECT JOBNO FROM QVJOB WHERE REQUESTKEY = :KEY", {{"KEY", Variant(requestKey)}});
    rows.First();
    if (rows.Eof()) return std::nullopt;
    return rows.FieldAsInt64("JOBNO");
}

// Direct jobs are never picked here. The order is lower PRIORITY first, then the earliest DUEAT,
// then the lowest JOBNO. With takeOver, a running row whose lease ended before now can also be
// picked.
std::optional<TStoredJob> TJobStore::Claim(const std::string& worker, int64_t now, int64_t leaseUntil, bool takeOver)
{
    // One statement picks and takes the row: on SQLite under the write lock
    // of the transaction, on PostgreSQL with the rows other workers hold
    // skipped instead of waited for.
    const std::string pick =
        std::string("SELECT JOBNO FROM QVJOB WHERE DIRECT = 0 AND ((STATE = 'Q' AND DUEAT <= :NOW)") +
        (takeOver ? " OR (STATE = 'R' AND LEASEUNTIL < :NOW)" : "") + ") ORDER BY PRIORITY, DUEAT, JOBNO LIMIT 1" +
        (db_.Kind() == TDbKind::PostgreSQL ? " FOR UPDATE SKIP LOCKED" : "");
    // When the pick finds no row, JOBNO = (empty subquery) matches nothing and First answers
    // nullopt. A taken-over row goes from ATTEMPTS 1 to 2, so the guard of its former holder,
    // still carrying 1, no longer matches.
    TTransaction t(db_);
    TRowSet rows = t.QueryAndCommit(
        "UPDATE QVJOB SET STATE = 'R', WORKER = :WORKER, LEASEUNTIL = :LEASE, STARTED = :NOW, ENDED = NULL, "
        "ATTEMPTS = ATTEMPTS + 1 WHERE JOBNO = (" + pick + ") RETURNING " +
            kColumns,
        {{"WORKER", Variant(worker)}, {"LEASE", Variant(leaseUntil)}, {"NOW", Variant(now)}});
    return First(rows);
}

// If several rows are running for the worker, the one with the lowest job number is answered.
std::optional<TStoredJob> TJobStore::HeldBy(const std::string& worker)
{
    TRowSet rows = db_.Query(std::string("SELECT ") + kColumns +
                                 " FROM QVJOB WHERE STATE = 'R' AND WORKER = :WORKER ORDER BY JOBNO LIMIT 1",
                             {{"WORKER", Variant(worker)}});
    return First(rows);
}

std::optional<TStoredJob> TJobStore::FindHeld(int64_t jobNo, const std::string& worker, int attempts)
{
    TRowSet rows = db_.Query(std::string("SELECT ") + kColumns + " FROM QVJOB" + kHeldByClaim,
                             ClaimParams(jobNo, worker, attempts));
    return First(rows);
}

// One changed row means the claim still held. Zero means the state, worker or attempt changed, for
// example after a takeover.
bool TJobStore::RenewLease(const TStoredJob& claimed, int64_t leaseUntil)
{
    return db_.Execute(std::string("UPDATE QVJOB SET LEASEUNTIL = :LEASE") + kHeldByClaim,
                       ClaimParams(claimed).Set("LEASE", Variant(leaseUntil))) == 1;
}

// STATE goes back to 'Q' with DUEAT left as it was, so the job is due again at once. ATTEMPTS - 1
// undoes Claim's increment, taking 1 back to 0. The guard leaves direct jobs untouched, and for
// them false is answered.
bool TJobStore::HandBack(const TStoredJob& claimed)
{
    // The attempt is not counted: the run was stopped, its worker did not die.
    return db_.Execute(std::string("UPDATE QVJOB SET STATE = 'Q', LEASEUNTIL = NULL, ATTEMPTS = ATTEMPTS - 1") +
                           kHeldByClaim + " AND DIRECT = 0",
                       ClaimParams(claimed)) == 1;
}

// Only a direct row in state 'G' is taken, and only once: after this it is in state 'R', so a
// second call answers nullopt.
std::optional<TStoredJob> TJobStore::ClaimDirect(int64_t jobNo, const std::string& worker, int64_t now,
                                                 int64_t leaseUntil)
{
    TTransaction t(db_);
    TRowSet rows = t.QueryAndCommit(
        std::string("UPDATE QVJOB SET STATE = 'R', WORKER = :WORKER, LEASEUNTIL = :LEASE, STARTED = :NOW, "
                    "ATTEMPTS = ATTEMPTS + 1 WHERE JOBNO = :JOBNO AND DIRECT = 1 AND STATE = 'G' RETURNING ") +
            kColumns,
        {{"WORKER", Variant(worker)}, {"LEASE", Variant(leaseUntil)}, {"NOW", Variant(now)}, {"JOBNO", Variant(jobNo)}});
    return First(rows);
}

bool TJobStore::MoveClaimedRun(const TStoredJob& claimed, int runNo, const std::string& runDate)
{
    // The guarded update commits on its own. False means the worker no longer holds the job.
    TTransaction t(db_);
    const int64_t changed =
        db_.Execute(std::string("UPDATE QVJOB SET RUNNO = :RUNNO, RUNDATE = :RUNDATE") + kHeldByClaim,
                    ClaimParams(claimed).Set("RUNNO", Variant(runNo)).Set("RUNDATE", Variant(runDate)));
    t.Commit();
    return changed == 1;
}

// The row update and the QVJOBRUN insert share one transaction. When the guard matches nothing,
// the call returns before Commit, so no run row is written.
bool TJobStore::Finish(const TStoredJob& claimed, TJobState state, const std::string& resultText, int64_t endedAt,
                       const std::optional<TNextRun>& next)
{
    TTransaction t(db_);
    TDbParams params = ClaimParams(claimed);
    params.Set("ENDED", Variant(endedAt)).Set("TEXT", Variant(resultText)).Set("RUNSTATE", StateParam(state));
    int64_t changed = 0;
    const char* guard = kHeldByClaim;
    // A periodic job is queued again for its next run with ATTEMPTS reset to 0. The ended time and
    // result text of this run stay on the row. In this branch `state` reaches only the QVJOBRUN
    // row, through :RUNSTATE.
    if (next) {
        params.Set("DUEAT", Variant(next->DueAt)).Set("RUNNO", Variant(next->RunNo)).Set("RUNDATE", Variant(next->RunDate));
        changed = db_.Execute(std::string("UPDATE QVJOB SET STATE = 'Q', ENDED = :ENDED, RESULTTEXT = :TEXT, "
                                          "LEASEUNTIL = NULL, DUEAT = :DUEAT, RUNNO = :RUNNO, RUNDATE = :RUNDATE, ATTEMPTS = 0") +
                                  guard,
                              params);
    } else {
        changed = db_.Execute(
            std::string("UPDATE QVJOB SET STATE = :RUNSTATE, ENDED = :ENDED, RESULTTEXT = :TEXT, LEASEUNTIL = NULL") +
                guard,
            params);
    }
    if (changed != 1) return false;  // the lease ran out and the job is another worker's now
    // These values replace the next-run values bound above, so the QVJOBRUN row records the run
    // that just ended. When the claim carries no start time, the end time is used in its place.
    params.Set("RUNNO", Variant(claimed.RunNo))
        .Set("RUNDATE", Variant(claimed.RunDate))
        .Set("STARTED", Variant(claimed.Record.StartedAt.value_or(endedAt)));
    db_.Execute(
        "INSERT INTO QVJOBRUN (JOBNO, RUNNO, RUNDATE, WORKER, STARTED, ENDED, STATE, RESULTTEXT) VALUES "
        "(:JOBNO, :RUNNO, :RUNDATE, :WORKER, :STARTED, :ENDED, :RUNSTATE, :TEXT)",
        params);
    t.Commit();
    return true;
}

// Direct rows still running past their lease end in 'F' with a fixed text. No QVJOBRUN row is
// written for them. Answers how many rows changed.
int64_t TJobStore::FailAbandonedDirectRuns(int64_t now)
{
    TTransaction t(db_);
    const int64_t changed = db_.Execute(
        "UPDATE QVJOB SET STATE = 'F', ENDED = :NOW, LEASEUNTIL = NULL, RESULTTEXT = :TEXT WHERE DIRECT = 1 AND "
        "STATE = 'R' AND LEASEUNTIL < :NOW",
        {{"NOW", Variant(now)}, {"TEXT", Variant("The server stopped while it ran the job")}});
    t.Commit();
    return changed;
}

// Only registered ('G') direct rows submitted before the cutoff fail. With the worker's defaults
// the cutoff is now - 3,600,000 - 30,000 ms.
int64_t TJobStore::FailUnreportedDirectJobs(int64_t registeredBefore, int64_t now)
{
    TTransaction t(db_);
    const int64_t changed = db_.Execute(
        "UPDATE QVJOB SET STATE = 'F', ENDED = :NOW, RESULTTEXT = :TEXT WHERE DIRECT = 1 AND STATE = 'G' AND "
        "SUBMITTED < :BEFORE",
        {{"NOW", Variant(now)},
         {"BEFORE", Variant(registeredBefore)},
         {"TEXT", Variant("no report from the client: the run failed or was interrupted")}});
    t.Commit();
    return changed;
}

// Reports are accepted in states 'G', 'S' and 'P', so a repeated report overwrites the text and
// time. False is answered for an unknown job, a job that is not direct, or any other state.
bool TJobStore::Report(int64_t jobNo, const std::string& statusText, int64_t at)
{
    TTransaction t(db_);
    const int64_t changed = db_.Execute(
        "UPDATE QVJOB SET STATE = 'P', RESULTTEXT = :TEXT, ENDED = :AT WHERE JOBNO = :JOBNO AND DIRECT = 1 AND "
        "STATE IN ('G', 'S', 'P')",
        {{"TEXT", Variant(statusText)}, {"AT", Variant(at)}, {"JOBNO", Variant(jobNo)}});
    t.Commit();
    return changed == 1;
}

// Finds a job by number in any state; nullopt when no such row exists.
std::optional<TStoredJob> TJobStore::Find(int64_t jobNo)
{
    TRowSet rows = db_.Query(std::string("SELECT ") + kColumns + " FROM QVJOB WHERE JOBNO = :JOBNO",
                             {{"JOBNO", Variant(jobNo)}});
    return First(rows);
}

// Lists jobs in every state where both company and user match, newest (highest number) first.
std::vector<TStoredJob> TJobStore::ListOwnedBy(const std::string& companyCode, const std::string& userID)
{
    TRowSet rows = db_.Query(std::string("SELECT ") + kColumns +
                                 " FROM QVJOB WHERE COMPANYCODE = :COMPANY AND USERID = :USERID ORDER BY JOBNO DESC",
                             {{"COMPANY", Variant(companyCode)}, {"USERID", Variant(userID)}});
    return Read(rows);
}

}  // namespace qvn
