/*
 * Fixture and helpers for server tests. Row, JobArray and Call build Variant arguments.
 * RecordingJobDesk records each job call under a mutex and issues tickets, and its Factory wraps
 * it per connection in an object bound to the session user. AppServerTest seeds a fresh database,
 * then starts a TQvServer through Restart, and TearDown stops that server before the database
 * fixture ends.
 */
#include "AppServerFixture.h"

#include "SuiteSteps.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace qvn::test {

Variant Row(std::initializer_list<Variant> values) { return VarArrayOf(values); }

Variant JobArray(const char* company, const char* user, const char* companyDB)
{
    Variant header = VarArrayCreate(1, 12);
    const Variant items[] = {Variant("VKLB58"), Variant(12), Variant(1), Variant(company), Variant(user),
                             Variant(companyDB), Variant("20240131"), Variant("VKLB58S.Class1"), Variant("B"),
                             Variant(0), Variant(Now()), Variant("")};
    // The header's bounds run from 1 to 12 while items is 0-based, hence i - 1.
    for (int i = 1; i <= 12; ++i) header[i] = items[i - 1];
    Variant captions = VarArrayCreate(1, 1);
    captions[1] = Row({Variant("start"), Variant("ed01")});
    Variant values = VarArrayCreate(1, 1);
    values[1] = Variant("202401");
    // The outer row starts at 0, so jobParams[0][1] is the header's first item, "VKLB58", which
    // Submit records.
    return Row({header, captions, values});
}

Variant Call(Dispatch& server, std::string_view member, std::vector<Variant> args)
{
    // args is a copy, so anything Invoke writes back into it is dropped.
    return server.Invoke(member, CallKind::Method, args);
}


std::string RecordingJobDesk::Record(const std::string& call)
{
    std::lock_guard lock(mutex_);
    // A set failure throws before recording, so a failed call leaves no entry in calls and takes
    // no ticket; tickets run T1, T2 and so on.
    if (!failure.empty()) throw EOleError(failure);
    calls.push_back(call);
    return "T" + std::to_string(++tickets_);
}

std::string RecordingJobDesk::Submit(const TSessionUser& user, const Variant& jobParams)
{
    // This runs outside the lock, so a hook that blocks holds only this Submit.
    if (beforeSubmit) beforeSubmit();
    return Record("Submit " + user.User + " " + jobParams[0][1].ToString());
}

std::string RecordingJobDesk::Register(const TSessionUser& user, const Variant& jobParams, const std::string& computer)
{
    return Record("Register " + user.User + " " + jobParams[0][1].ToString() + " " + computer);
}

void RecordingJobDesk::RunOnServer(const TSessionUser& user, TServerRun& run)
{
    Record("Run " + user.User + " " + run.Ticket + " " + run.StepNumber);
    // If Record threw, Values is left unchanged.
    run.Values = Variant("done");
}

void RecordingJobDesk::UpdateStatus(const TSessionUser& user, const std::string& ticket, const std::string& status,
                                    TDateTime)
{
    Record("Status " + user.User + " " + ticket + " " + status);
}

TSessionJobsFactory RecordingJobDesk::Factory()
{
    class Forward : public ISessionJobs {
    public:
        Forward(RecordingJobDesk& desk, TSessionUser user) : desk_(desk), user_(std::move(user)) {}
        std::string Submit(const Variant& p) override { return desk_.Submit(user_, p); }
        std::string Register(const Variant& p, const std::string& c) override { return desk_.Register(user_, p, c); }
        void RunOnServer(TServerRun& run) override { desk_.RunOnServer(user_, run); }
        void UpdateStatus(const std::string& t, const std::string& s, TDateTime at) override
        {
            desk_.UpdateStatus(user_, t, s, at);
        }
        // Failures are thrown instead of stored, so there is never an error to report here.
        std::string LastError() const override { return {}; }

    private:
        RecordingJobDesk& desk_;
        TSessionUser user_;
    };
    // The lambda captures this, so the desk must outlive any server built with this factory.
    return [this](const TSessionUser& user, TDatabasePool&) { return std::make_unique<Forward>(*this, user); };
}

void AppServerTest::SetUp()
{
    DbTest::SetUp();
    // A skipped or failed setup leaves server_ null.
    if (IsSkipped() || HasFatalFailure()) return;
    TSeedOptions seed;
    seed.Password = kPassword;
    seed.Cost = THashCost::Minimal;
    RunSuiteSteps(*db_, SuiteSchemaSteps());
    RunSuiteSteps(*db_, SuiteSeedSteps(seed));
    Restart(jobs_->Factory());
}

void AppServerTest::Restart(TSessionJobsFactory jobs)
{
    // The old server is destroyed before the new one is built, so two never serve the database at
    // once.
    server_.reset();
    server_ = std::make_unique<TQvServer>(
        TQvServerConfig{ConnectionString(), 0, "RazariDavuzevO.dmReportCounter", std::move(jobs)});
}

void AppServerTest::TearDown()
{
    // Sessions end before the database fixture tears down.
    server_.reset();
    DbTest::TearDown();
}

DispatchPtr AppServerTest::Connect(TTcpLogin login, TTcpTimeouts timeouts) const
{
    return TTcpTransport(timeouts, std::move(login))
        .Connect(TConnectTarget{"127.0.0.1", server_->Port(), "RazariDavuzevO.dmReportCounter"});
}

}  // namespace qvn::test
