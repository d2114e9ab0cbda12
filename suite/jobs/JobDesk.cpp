#include "JobDesk.h"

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
#include "platform/AsciiText.h"

namespace qvn {

namespace {

// Program IDs are names the forms spell as they like; users and companies follow SameIdentity.
bool SameCode(const std::string& a, const std::string& b) { return SameTextAscii(TrimView(a), TrimView(b)); }

}  // namespace

TJobDesk::TJobDesk(const TJobSetup& setup, TJobCaller caller)
    : setup_(setup), caller_(std::move(caller)), db_(OpenDatabase(setup.ConnectionString)),
      store_(std::make_unique<TJobStore>(*db_))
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

std::string TJobDesk::Store(const Variant& jobParams, bool direct, const std::string& computerName)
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
        const std::string ticket = TicketOfJob(store_->Insert(job));
        lastError_.clear();
        if (!direct && setup_.JobQueued) setup_.JobQueued();
        return ticket;
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
}

std::string TJobDesk::Request(const Variant& jobParams) { return Store(jobParams, false, {}); }

std::string TJobDesk::Request1(const Variant& jobParams, const std::string& computerName)
{
    return Store(jobParams, true, computerName);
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
    const auto claimed = store_->ClaimDirect(*jobNo, JobWorkerName("direct"), now,
                                             now + setup_.RunLimitMs + setup_.LeaseGraceMs);
    if (!claimed) fail("The job " + ticket + " is not waiting for direct processing");

    // The job's own ticket, company and user, not the call's spelling of them.
    ServerJobFields fields = DirectRunFields(found->Record.Ticket, extra, found->Record.CompanyCode,
                                             found->Record.UserID, programType, companyDB, values, mode);
    fields.JobNumber = jobNumber;
    fields.ProductID = productID;
    fields.UICodePage = kQueuedRunCodePage;
    const TRunOutcome outcome = TJobExecution(setup_, *store_).RunDirect(*claimed, BuildServerJob(fields));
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
