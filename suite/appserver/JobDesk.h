#pragma once
// Where the application server's job members go: the job queue takes the
// submissions, registers direct runs, runs a registered job on the server and
// records the status a client reports. The session has already checked that
// the call acts for its own user and company.

#include <memory>
#include <string>

#include "SessionUser.h"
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

class IJobDesk {
public:
    virtual ~IJobDesk() = default;
    // A job for the queue (run mode, time and period in its header); the ticket.
    virtual std::string Submit(const TSessionUser& user, const Variant& jobParams) = 0;
    // A job the client runs itself at once; the ticket it reports the status under.
    virtual std::string Register(const TSessionUser& user, const Variant& jobParams, const std::string& computer) = 0;
    // Runs a registered job here and waits for it; raises when it fails.
    virtual void RunOnServer(const TSessionUser& user, TServerRun& run) = 0;
    virtual void UpdateStatus(const TSessionUser& user, const std::string& ticket, const std::string& status,
                              TDateTime at) = 0;
};

// A desk for a server without a job queue: every call raises saying so.
std::shared_ptr<IJobDesk> NoJobDesk();

}  // namespace qvn
