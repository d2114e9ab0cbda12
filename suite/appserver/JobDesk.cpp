/*
 * Answers every job call of a server without a job queue by raising EOleError with one message;
 * NoJobDesk hands out a new such desk each time it is called.
 */
#include "JobDesk.h"

#include "platform/Exceptions.h"

namespace qvn {

namespace {

class TNoJobDesk : public IJobDesk {
public:
    std::string Submit(const TSessionUser&, const Variant&) override { Unavailable(); }
    std::string Register(const TSessionUser&, const Variant&, const std::string&) override { Unavailable(); }
    void RunOnServer(const TSessionUser&, TServerRun&) override { Unavailable(); }
    void UpdateStatus(const TSessionUser&, const std::string&, const std::string&, TDateTime) override { Unavailable(); }

private:
    // Being noreturn lets Submit and Register, which return a string, end in this call with no
    // return statement.
    [[noreturn]] static void Unavailable() { throw EOleError("This application server has no job queue"); }
};

}  // namespace

std::shared_ptr<IJobDesk> NoJobDesk()
{
    return std::make_shared<TNoJobDesk>();
}

}  // namespace qvn
