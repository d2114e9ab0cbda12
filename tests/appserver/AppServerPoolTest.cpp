// The sessions of qvserver share a pool of database connections: a
// logged-in client that does nothing holds none, so many more clients than
// the database server takes connections stay logged in and served; a call
// borrows one connection at a time (the job members too), and connections
// the database server ended are replaced without a failed call.

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#include "AppServerFixture.h"
#include "JobSetup.h"
#include "QueueSessionJobs.h"

namespace qvn::test {
namespace {

Variant Call(Dispatch& server, const char* member, std::vector<Variant> args)
{
    return server.Invoke(member, CallKind::Method, args);
}

Variant JobArray()
{
    Variant header = VarArrayCreate(1, 12);
    const Variant items[] = {Variant("VKLB58"), Variant(12), Variant(1), Variant("QVN"), Variant("ADMIN"),
                             Variant("QVNDEMO"), Variant("20240131"), Variant("VKLB58S.Class1"), Variant("B"),
                             Variant(0), Variant(Now()), Variant("")};
    for (int i = 0; i < 12; ++i) header[i + 1] = items[i];
    return VarArrayOf({header, VarArrayOf({Variant("start")}), VarArrayOf({Variant("202401")})});
}

class AppServerPool : public AppServerTest {
protected:
    // The server's connections carry a name of their own, so the database
    // server can count them.
    std::string Tagged() const
    {
        if (Kind() != TDbKind::PostgreSQL) return ConnectionString();
        return ConnectionString() + "&application_name=" + kApplication;
    }
    void Serve(int connections, TSessionJobsFactory jobs)
    {
        server_.reset();
        TQvServerConfig config{Tagged(), 0, "RazariDavuzevO.dmReportCounter", std::move(jobs)};
        config.DatabaseConnections = connections;
        config.DatabaseWaitMs = 5'000;  // a call that waits for a second connection of its own fails, not hangs
        server_ = std::make_unique<TQvServer>(config);
    }
    // How many system parameters GetSysInfo answers: a call that reads.
    static int Parameters(Dispatch& client)
    {
        const Variant table = Call(client, "GetSysInfo", {Variant("QVN")});
        return table.HighBound(2) - table.LowBound(2) + 1;
    }
    int ParametersInTheDatabase()
    {
        return static_cast<int>(
            db_->Query("SELECT COUNT(*) AS N FROM ADMSP WHERE SP001 = 'QVN'").FieldAsInt64("N"));
    }
    int64_t ServerConnectionsSeenByTheDatabase()
    {
        return db_->Query("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE application_name = :NAME",
                          {{"NAME", Variant(kApplication)}})
            .FieldAsInt64("N");
    }

    const std::string kApplication = "qvnpool" + std::to_string(getpid());
};

// The test cluster takes 200 connections; sessions that each held their own
// (one for the session, one for its job members) would run out at 100.
TEST_P(AppServerPool, FiveHundredIdleLoggedInClientsShareAFewConnections)
{
    constexpr int kPool = 4;
    Serve(kPool, jobs_->Factory());
    std::vector<DispatchPtr> clients;
    for (int i = 0; i < 500; ++i) {
        clients.push_back(Connect());
        ASSERT_EQ(Parameters(*clients.back()), ParametersInTheDatabase()) << "client " << i;
    }
    EXPECT_LE(server_->Databases().OpenCount(), kPool);
    if (Kind() == TDbKind::PostgreSQL) {
        EXPECT_LE(ServerConnectionsSeenByTheDatabase(), kPool);
    }
    // Every one of them is still logged in and served.
    for (size_t i = 0; i < clients.size(); i += 49)
        EXPECT_EQ(Call(*clients[i], "GetMessage", {Variant("E"), Variant("000006"), Variant("437")}).ToString(),
                  "Cannot connect to the application server!");
}

TEST_P(AppServerPool, OneConnectionServesTheJobMembersAndTheReadsOfSeveralClients)
{
    TJobSetup setup;
    setup.ConnectionString = ConnectionString();
    Serve(1, QueueSessionJobs(setup));
    auto first = Connect();
    auto second = Connect();
    for (int round = 0; round < 3; ++round) {
        for (Dispatch* client : {first.get(), second.get()}) {
            const std::string ticket = Call(*client, "Request", {JobArray()}).ToString();
            ASSERT_NE(ticket, "ERROR") << Call(*client, "ErrorDescript", {}).ToString();
            Call(*client, "UpdateStatus1", {Variant(ticket), Variant("seen"), Variant(Now())});
            EXPECT_EQ(Call(*client, "ErrorDescript", {}).ToString(), "");
            Call(*client, "GetSysInfo", {Variant("QVN")});
        }
    }
    EXPECT_EQ(server_->Databases().OpenCount(), 1);
    // A refusal's reason outlives the call that borrowed the connection.
    Variant broken = JobArray();
    broken[0][10] = Variant("soon");
    EXPECT_EQ(Call(*first, "Request", {broken}).ToString(), "ERROR");
    EXPECT_NE(Call(*first, "ErrorDescript", {}).ToString(), "");
}

TEST_P(AppServerPool, ConnectionsTheDatabaseServerEndedAreReplacedWithoutAFailedCall)
{
    if (Kind() != TDbKind::PostgreSQL) GTEST_SKIP() << "an embedded database has no server to end its connections";
    Serve(2, jobs_->Factory());
    auto client = Connect();
    Call(*client, "GetSysInfo", {Variant("QVN")});
    ASSERT_GE(ServerConnectionsSeenByTheDatabase(), 1);
    // As a restart of the database server or an administrator would.
    db_->Query("SELECT pg_terminate_backend(pid) AS DONE FROM pg_stat_activity WHERE application_name = :NAME",
               {{"NAME", Variant(kApplication)}});
    while (ServerConnectionsSeenByTheDatabase() != 0) std::this_thread::yield();
    EXPECT_EQ(Parameters(*client), ParametersInTheDatabase());
    EXPECT_NO_THROW(Connect()) << "a login borrows a connection too";
}

QVN_INSTANTIATE_DB_TEST(AppServerPool);

}  // namespace
}  // namespace qvn::test
