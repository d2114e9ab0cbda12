#include "JobDesk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "platform/ServerJob.h"
#include "Identity.h"
#include "JobErrors.h"
#include "JobExecution.h"
#include "JobRequest.h"
#include "JobStore.h"
#include "JobZone.h"
#include "RunPlan.h"
#include "VariantBytes.h"
#include "db/Database.h"
#include "db/DbErrors.h"
#include "LeaseKeeper.h"
#include "platform/AsciiText.h"

namespace qvn {

namespace {

// Tries of a submission whose database is lost or locked, before it is refused.
constexpr int kSubmitTries = 8;

// 128 random bits as text: unique among the submissions of every client and server.
std::string NewRequestKey()
{
    std::random_device random;
    char text[40];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
    return text;
}


// Program IDs are names the forms spell as they like; users and companies follow SameIdentity.
bool SameCode(const std::string& a, const std::string& b) { return SameTextAscii(TrimView(a), TrimView(b)); }

}  // namespace

TJobDesk::TJobDesk(const TJobSetup& setup, TJobCaller caller)
    : setup_(setup), caller_(std::move(caller)), db_(OpenDatabase(setup.ConnectionString)),
      store_(std::make_unique<TJobStore>(*db_))
{
}

TJobDesk::TJobDesk(const TJobSetup& setup, TJobCaller caller, TDatabase& db)
    : setup_(setup), caller_(std::move(caller)), store_(std::make_unique<TJobStore>(db))
{
}

TJobDesk::~TJobDesk() = default;

std::string TJobDesk::Refuse(const std::string& reason)
{
    lastError_ = reason;
    return "ERROR";
}

bool TJobDesk::OwnedByCaller(const TJobRecord& job) const
{
    return SameIdentity(job.UserID, caller_.UserID) && SameIdentity(job.CompanyCode, caller_.CompanyCode);
}

int64_t TJobDesk::InsertOnce(const TNewJob& job)
{
    int pause = 50;
    for (int attempt = 1;; ++attempt) {
        try {
            return store_->Insert(job);
        } catch (const EDbUniqueViolation&) {
            // Stored by an earlier try whose commit was not confirmed, or by
            // the client's earlier submission of the same request.
            if (const auto stored = store_->FindByRequestKey(job.RequestKey)) return *stored;
            throw;
        } catch (const EDbConnectionLost& e) {
            if (attempt >= kSubmitTries) throw;
            std::fprintf(stderr, "job submission: %s; trying again\n", e.what());
        } catch (const EDbLockTimeout& e) {
            if (attempt >= kSubmitTries) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = std::min(pause * 2, setup_.RetryBackoffMaxMs);
        // Whether the lost commit took effect is read back, never guessed.
        try {
            if (const auto stored = store_->FindByRequestKey(job.RequestKey)) return *stored;
        } catch (const EDatabaseError&) {
            // still unreachable: the next insert tells, and the unique key keeps it to one job
        }
    }
}

std::string TJobDesk::Store(const Variant& jobParams, bool direct, const std::string& computerName,
                            const std::string& requestKey)
{
    try {
        const TJobRequest request = ReadJobRequest(jobParams);
        TNewJob job;
        TJobRecord& r = job.Record;
        r.ProgramID = request.ProgramID;
        r.ServerClassName = request.ServerClassName;
        r.ProgramType = request.ProgramType;
        r.CompanyCode = request.CompanyCode;
        r.UserID = request.UserID;
        r.CompanyDB = request.CompanyDB;
        r.ComputerName = computerName;
        r.RunMode = request.RunMode;
        r.Periodic = request.Periodic && !direct;
        if (!OwnedByCaller(r)) return Refuse("A job may be submitted only for the user and company logged in");
        r.UserID = caller_.UserID;  // one spelling, so that the caller's list finds it
        r.CompanyCode = caller_.CompanyCode;
        const TimeZone zone = JobTimeZone(setup_);
        r.TimeZone = zone.Name();
        r.SubmittedAt = setup_.Clock();
        const TFirstRun first = PlanFirstRun(r.Periodic, jobParams, request.ScheduledLocal,
                                             !direct && request.RunMode == TRunMode::AtTime, zone, r.SubmittedAt);
        if (!first.Problem.empty()) return Refuse(first.Problem);
        r.DueAt = first.DueAt;
        job.RunDate = first.RunDate;
        job.Direct = direct;
        job.Priority = request.RunMode == TRunMode::Now ? 0 : 1;
        job.ParamsHex = VariantToHex(jobParams);
        // The caller's own keys only: another user's key never finds this user's job.
        // The caller's own keys of one kind of submission only: another user's
        // key, or a registration's, never finds this job.
        job.RequestKey = caller_.CompanyCode + "/" + caller_.UserID + (direct ? "/D/" : "/Q/") +
                         (requestKey.empty() ? NewRequestKey() : requestKey);
        const std::string ticket = TicketOfJob(InsertOnce(job));
        lastError_.clear();
        if (!direct && setup_.JobQueued) setup_.JobQueued();
        return ticket;
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
}

std::string TJobDesk::Request(const Variant& jobParams, const std::string& requestKey)
{
    return Store(jobParams, false, {}, requestKey);
}

std::string TJobDesk::Request1(const Variant& jobParams, const std::string& computerName,
                               const std::string& requestKey)
{
    return Store(jobParams, true, computerName, requestKey);
}

void TJobDesk::ExecSvrDLL(const std::string& ticket, const std::string& programID, const std::string& extra,
                          const std::string& companyCode, const std::string& userID, const std::string& /*serverClassName*/,
                          const std::string& programType, const std::string& companyDB, const Variant& values, int mode,
                          const std::string& jobNumber, int productID)
{
    const auto fail = [this](const std::string& text) {
        lastError_ = text;
        throw EJobFailed(text);
    };
    const auto jobNo = JobOfTicket(TrimView(ticket));
    const auto found = jobNo ? store_->Find(*jobNo) : std::nullopt;
    if (!found || !OwnedByCaller(found->Record)) fail("There is no job " + ticket);
    if (!SameCode(found->Record.ProgramID, programID) || !SameIdentity(companyCode, caller_.CompanyCode) ||
        !SameIdentity(userID, caller_.UserID))
        fail("The call does not describe the job " + ticket);
    const int64_t now = setup_.Clock();
    const std::string worker = JobWorkerName("direct");
    std::optional<TStoredJob> claimed;
    try {
        claimed = store_->ClaimDirect(*jobNo, worker, now, now + setup_.LeaseMs);
    } catch (const EDbConnectionLost&) {
        // Whether the claim took effect is read back: the job is held by this
        // server's direct worker under its first attempt, or it is not.
        claimed = store_->FindHeld(*jobNo, worker, found->Record.Attempts + 1);
        if (!claimed) throw;
    }
    if (!claimed) fail("The job " + ticket + " is not waiting for direct processing");

    // The job's own ticket, company and user, not the call's spelling of them.
    ServerJobFields fields = DirectRunFields(found->Record.Ticket, extra, found->Record.CompanyCode,
                                             found->Record.UserID, programType, companyDB, values, mode);
    fields.JobNumber = jobNumber;
    fields.ProductID = productID;
    fields.UICodePage = kQueuedRunCodePage;
    TLeaseKeeper keeper(setup_);
    keeper.Hold(*claimed, now + setup_.LeaseMs);
    const TRunOutcome outcome = TJobExecution(setup_, *store_, &keeper).RunDirect(*claimed, BuildServerJob(fields));
    keeper.Release();
    if (!outcome.Succeeded) fail(outcome.Text);
    lastError_.clear();
}

void TJobDesk::UpdateStatus1(const std::string& ticket, const std::string& statusText, TDateTime at)
{
    const auto jobNo = JobOfTicket(TrimView(ticket));
    if (!jobNo) return;
    const auto found = store_->Find(*jobNo);
    if (!found || !OwnedByCaller(found->Record)) return;
    int64_t atMs = setup_.Clock();
    try {
        atMs = JobTimeZone(setup_).ToInstant(at) * 1000;
    } catch (const std::exception&) {
        // a time the zone cannot place: the server's own time of the report stands
    }
    store_->Report(*jobNo, statusText, atMs);
}

std::optional<TJobRecord> TJobDesk::GetJob(const std::string& ticket)
{
    const auto jobNo = JobOfTicket(TrimView(ticket));
    if (!jobNo) return std::nullopt;
    const auto found = store_->Find(*jobNo);
    if (!found || !OwnedByCaller(found->Record)) return std::nullopt;
    return found->Record;
}

std::vector<TJobRecord> TJobDesk::ListJobs()
{
    std::vector<TJobRecord> jobs;
    for (const auto& job : store_->ListOwnedBy(caller_.CompanyCode, caller_.UserID)) jobs.push_back(job.Record);
    return jobs;
}

}  // namespace qvn
