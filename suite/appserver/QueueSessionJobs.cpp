#include "QueueSessionJobs.h"

#include "JobDesk.h"
#include "JobSetup.h"

namespace qvn {

namespace {

class TQueueSessionJobs : public ISessionJobs {
public:
    TQueueSessionJobs(const TJobSetup& setup, const TSessionUser& user)
        : caller_(user), desk_(setup, TJobCaller{user.User, user.Company})
    {
    }

    std::string Submit(const Variant& jobParams) override { return desk_.Request(jobParams, requestKey_); }
    std::string Register(const Variant& jobParams, const std::string& computer) override
    {
        return desk_.Request1(jobParams, computer, requestKey_);
    }
    void SetRequestKey(const std::string& key) override { requestKey_ = key; }
    void RunOnServer(TServerRun& run) override
    {
        desk_.ExecSvrDLL(run.Ticket, run.ProgramID, run.Extra, caller_.Company, caller_.User, run.ServerClass,
                         run.ProgramType, caller_.CompanyDB, run.Values, run.Step, run.StepNumber, run.ProductID);
    }
    void UpdateStatus(const std::string& ticket, const std::string& status, TDateTime at) override
    {
        desk_.UpdateStatus1(ticket, status, at);
    }
    std::string LastError() const override { return desk_.ErrorDescript(); }

private:
    TSessionUser caller_;
    TJobDesk desk_;
    std::string requestKey_;
};

}  // namespace

TSessionJobsFactory QueueSessionJobs(const TJobSetup& setup)
{
    return [setup](const TSessionUser& user) -> std::unique_ptr<ISessionJobs> {
        return std::make_unique<TQueueSessionJobs>(setup, user);
    };
}

}  // namespace qvn
