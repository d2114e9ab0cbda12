#pragma once
// A running qvserver over a fresh suite database (SQLite file, or a schema of
// the PostgreSQL test cluster), seeded with the sample company QVN (database
// QVNDEMO) and its user ADMIN, and connections to it through the module's TCP
// transport. The job members go to a recording desk.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SessionJobs.h"
#include "QvServer.h"
#include "db/DbFixture.h"
#include "platform/Dispatch.h"
#include "remote/TcpTransport.h"

namespace qvn::test {

// Records what reached the job members of every connection; answers tickets
// "T" + number; raises where told to; may hold Submit until released.
class RecordingJobDesk {
public:
    std::string Submit(const TSessionUser& user, const Variant& jobParams);
    std::string Register(const TSessionUser& user, const Variant& jobParams, const std::string& computer);
    void RunOnServer(const TSessionUser& user, TServerRun& run);
    void UpdateStatus(const TSessionUser& user, const std::string& ticket, const std::string& status, TDateTime at);
    // The job members of one connection, recorded here.
    TSessionJobsFactory Factory();

    std::string failure;             // raised as EOleError when not empty
    std::vector<std::string> calls;  // member, user and main argument of each call
    std::function<void()> beforeSubmit;

private:
    std::string Record(const std::string& call);
    std::mutex mutex_;
    int tickets_ = 0;
};

// A one-dimensional array from 0 of the values.
Variant Row(std::initializer_list<Variant> values);
// A job array as the batch form sends it: header 1..12, one parameter.
Variant JobArray(const char* company, const char* user, const char* companyDB);
// A method call whose arguments the caller does not need back.
Variant Call(Dispatch& server, std::string_view member, std::vector<Variant> args);

class AppServerTest : public DbTest {
protected:
    static constexpr const char* kPassword = "s3cret";
    void SetUp() override;
    void TearDown() override;

    DispatchPtr Connect(TTcpLogin login = {"QVN", "ADMIN", kPassword}, TTcpTimeouts timeouts = {}) const;
    // Serves the database again with other job members.
    void Restart(TSessionJobsFactory jobs);

    std::shared_ptr<RecordingJobDesk> jobs_ = std::make_shared<RecordingJobDesk>();
    std::unique_ptr<TQvServer> server_;
};

}  // namespace qvn::test
