#include "QueueSessionJobs.h"

#include <type_traits>

#include "JobDesk.h"
#include "JobSetup.h"

namespace qvn {

namespace {

// A desk for each call, on a connection borrowed for that call: a logged-in
// client that does nothing holds no database connection.
class TQueueSessionJobs : public ISessionJobs {
public:
    TQueueSessionJobs(const TJobSetup& setup, const TSessionUser& user, TDatabasePool& databases)
        : setup_(setup), caller_(user), databases_(databases)
    {
    }

    std::string Submit(const Variant& jobParams) override
    {
        return AtDesk([&](TJobDesk& desk) { return Noted(desk, desk.Request(jobParams, requestKey_)); });
    }
    std::string Register(const Variant& jobParams, const std::string& computer) override
    {
        return AtDesk([&](TJobDesk& desk) { return Noted(desk, desk.Request1(jobParams, computer, requestKey_)); });
    }
    void SetRequestKey(const std::string& key) override { requestKey_ = key; }
    // The connection stays lent while the run goes on: the run records its
    // outcome through it.
    void RunOnServer(TServerRun& run) override
    {
        AtDesk([&](TJobDesk& desk) {
            desk.ExecSvrDLL(run.Ticket, run.ProgramID, run.Extra, caller_.Company, caller_.User, run.ServerClass,
                            run.ProgramType, caller_.CompanyDB, run.Values, run.Step, run.StepNumber, run.ProductID);
            return Noted(desk, 0);
        });
    }
    // A report neither fails nor clears the last failure.
    void UpdateStatus(const std::string& ticket, const std::string& status, TDateTime at) override
    {
        AtDesk([&](TJobDesk& desk) {
            desk.UpdateStatus1(ticket, status, at);
            return 0;
        });
    }
    std::string LastError() const override { return lastError_; }

private:
    template <typename F>
    std::invoke_result_t<F, TJobDesk&> AtDesk(F&& member)
    {
        auto db = databases_.Borrow();
        TJobDesk desk(setup_, TJobCaller{caller_.User, caller_.Company}, *db);
        return member(desk);
    }
    // The desk's reason of a refusal ("" after a success) outlives the desk.
    template <typename T>
    T Noted(const TJobDesk& desk, T answer)
    {
        lastError_ = desk.ErrorDescript();
        return answer;
    }

    TJobSetup setup_;
    TSessionUser caller_;
    TDatabasePool& databases_;
    std::string lastError_;
    std::string requestKey_;
};

}  // namespace

TSessionJobsFactory QueueSessionJobs(const TJobSetup& setup)
{
    return [setup](const TSessionUser& user, TDatabasePool& databases) -> std::unique_ptr<ISessionJobs> {
        return std::make_unique<TQueueSessionJobs>(setup, user, databases);
    };
}

}  // namespace qvn
