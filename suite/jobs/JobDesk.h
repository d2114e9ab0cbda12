#pragma once
// The job members of the application server for one client connection: a
// job submitted from the program form (Request), a job registered for direct
// processing (Request1) and run on the server (ExecSvrDLL) or by the client
// (UpdateStatus1), the text of the last failure (ErrorDescript), and a
// user's jobs. A desk opens its own database connection, or works on one it
// is lent (a server's session borrows one for each call).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JobRecord.h"
#include "JobSetup.h"
#include "platform/DateTime.h"
#include "platform/Variant.h"

namespace qvn {

class TDatabase;
class TJobStore;
class TJobRunner;
struct TNewJob;

// The user and company the connection logged in as; a job naming others is refused.
struct TJobCaller {
    std::string UserID;
    std::string CompanyCode;
};

class TJobDesk {
public:
    TJobDesk(const TJobSetup& setup, TJobCaller caller);
    // On the caller's connection, which must outlive the desk.
    TJobDesk(const TJobSetup& setup, TJobCaller caller, TDatabase& db);
    ~TJobDesk();
    TJobDesk(const TJobDesk&) = delete;
    TJobDesk& operator=(const TJobDesk&) = delete;

    // JobParams: [header 1..12, captions, values] and, for a periodic job
    // (program type in lower case), P and D. The job is stored before its
    // ticket is answered; a refused job answers "ERROR" and ErrorDescript
    // tells why.
    // requestKey: the client's key of this submission; the same key answers
    // the job stored already instead of a second one. Empty: a key is made
    // here, which still keeps a submission to one job when the database's
    // answer to its commit is lost.
    std::string Request(const Variant& jobParams, const std::string& requestKey = {});
    // Registers a job for direct processing; it is not queued.
    std::string Request1(const Variant& jobParams, const std::string& computerName, const std::string& requestKey = {});
    // Runs a registered job now in this thread (isolated in a process of
    // its own) and records its outcome. Raises EJobFailed with the job's
    // error text when the run fails; the text is also ErrorDescript's.
    void ExecSvrDLL(const std::string& ticket, const std::string& programID, const std::string& extra,
                    const std::string& companyCode, const std::string& userID, const std::string& serverClassName,
                    const std::string& programType, const std::string& companyDB, const Variant& values, int mode,
                    const std::string& jobNumber, int productID);
    // The client's report of a direct run; an unknown ticket ("ERROR") is ignored.
    void UpdateStatus1(const std::string& ticket, const std::string& statusText, TDateTime at);
    // Text of the last refusal or failure on this desk; empty when none.
    std::string ErrorDescript() const { return lastError_; }

    // Only the caller's own jobs are visible.
    std::optional<TJobRecord> GetJob(const std::string& ticket);
    // The caller's jobs, newest first.
    std::vector<TJobRecord> ListJobs();

private:
    std::string Store(const Variant& jobParams, bool direct, const std::string& computerName,
                      const std::string& requestKey);
    int64_t InsertOnce(const TNewJob& job);
    std::string Refuse(const std::string& reason);
    bool OwnedByCaller(const TJobRecord& job) const;
    TJobSetup setup_;
    TJobCaller caller_;
    std::unique_ptr<TDatabase> db_;  // the desk's own connection, if it opened one
    std::unique_ptr<TJobStore> store_;
    std::string lastError_;
};

}  // namespace qvn
