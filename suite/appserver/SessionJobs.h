#pragma once
// The job members of one connection: the session checks that a call acts for
// its own user and company and hands it here. Each connection gets its own
// object (made by the server's factory with the session's user), so it may
// hold the text of its last failure; it borrows a database connection from
// the server's pool for each call and gives it back when the call ends.

#include <functional>
#include <memory>
#include <string>

#include "SessionUser.h"
#include "db/DatabasePool.h"
#include "platform/DateTime.h"
#include "platform/Variant.h"

namespace qvn {

// The arguments of a run on the server, as the program sends them.
struct TServerRun {
    std::string Ticket;
    std::string ProgramID;
    std::string Extra;
    std::string ServerClass;
    std::string ProgramType;
    Variant Values;
    int Step = 1;
    std::string StepNumber;
    int ProductID = 0;
};

class ISessionJobs {
public:
    virtual ~ISessionJobs() = default;
    // A job for the queue (run mode, time and period in its header); the
    // ticket, or "ERROR" with the reason in LastError.
    virtual std::string Submit(const Variant& jobParams) = 0;
    // A job the client runs itself at once; the ticket it reports the status under.
    virtual std::string Register(const Variant& jobParams, const std::string& computer) = 0;
    // Runs a registered job here and waits for it; raises when it fails.
    virtual void RunOnServer(TServerRun& run) = 0;
    virtual void UpdateStatus(const std::string& ticket, const std::string& status, TDateTime at) = 0;
    // The reason of the last refusal or failure; "" when none.
    virtual std::string LastError() const = 0;
    // The client's key of the submission in progress (empty: none); a
    // submission sent again under the same key answers the job stored already.
    virtual void SetRequestKey(const std::string& key) { (void)key; }
};

using TSessionJobsFactory =
    std::function<std::unique_ptr<ISessionJobs>(const TSessionUser& user, TDatabasePool& databases)>;

// For a server without a job queue: every call raises saying so.
std::unique_ptr<ISessionJobs> NoSessionJobs();

}  // namespace qvn
