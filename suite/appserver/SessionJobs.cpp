/*
 * The job members of a server without a job queue: each action raises EOleError, LastError answers
 * nothing, and SetRequestKey keeps the interface's do-nothing default.
 */
#include "SessionJobs.h"

#include "platform/Exceptions.h"

namespace qvn {

namespace {

class TNoSessionJobs : public ISessionJobs {
public:
    std::string Submit(const Variant&) override { Unavailable(); }
    std::string Register(const Variant&, const std::string&) override { Unavailable(); }
    void RunOnServer(TServerRun&) override { Unavailable(); }
    void UpdateStatus(const std::string&, const std::string&, TDateTime) override { Unavailable(); }
    std::string LastError() const override { return {}; }

private:
    // Marked noreturn so that the overrides returning a value need no return statement.
    [[noreturn]] static void Unavailable() { throw EOleError("This application server has no job queue"); }
};

}  // namespace

std::unique_ptr<ISessionJobs> NoSessionJobs()
{
    return std::make_unique<TNoSessionJobs>();
}

}  // namespace qvn
