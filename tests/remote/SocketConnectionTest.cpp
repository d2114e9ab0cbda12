// The socket connection reaching its server through the transport seam: the
// in-process transport by server name, a transport of the test's own that
// records where the connection went, the local hand-over, and the errors a
// form turns into its connection message.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "remote/InProcessTransport.h"
#include "remote/SimpleObjectBroker.h"
#include "remote/SocketConnection.h"
#include "remote/Transport.h"
#include "support/ErrorOf.h"
#include "support/RecordingDispatch.h"
#include "vcl/PropAccess.h"

namespace qvn {
namespace {

using test::ErrorOf;
using test::RecordingDispatch;

constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";

// A transport that records the targets it was asked for and answers one object.
class RecordingTransport : public IRemoteTransport {
public:
    // Records the target before anything else, so a target counts even when Fail throws. Returns
    // Answer, which a test may set to null.
    DispatchPtr Connect(const TConnectTarget& target) override
    {
        Targets.push_back(target);
        if (Fail) Fail();
        return Answer;
    }
    std::vector<TConnectTarget> Targets;
    DispatchPtr Answer = RecordingDispatch::Make();
    // Empty by default; a test sets it to make Connect throw.
    std::function<void()> Fail;
};

// Selects a transport for one test and restores the one before.
class TransportScope {
public:
    // SelectRemoteTransport returns the transport it replaces, and the destructor selects that one
    // again, so even a failing test restores the process's transport.
    explicit TransportScope(std::shared_ptr<IRemoteTransport> t) : before_(SelectRemoteTransport(std::move(t))) {}
    ~TransportScope() { SelectRemoteTransport(before_); }

private:
    std::shared_ptr<IRemoteTransport> before_;
};

class SocketConnectionTest : public ::testing::Test {
protected:
    // Each test starts with the recording object registered under kServerName and ends with the
    // registration gone.
    void SetUp() override { RegisterInProcessServer(kServerName, server); }
    void TearDown() override { UnregisterInProcessServer(kServerName); }

    void Aim(const std::string& address, int32_t port, const std::string& serverName)
    {
        connection.SetAddress(address);
        connection.SetPort(port);
        connection.SetServerName(serverName);
    }

    std::shared_ptr<RecordingDispatch> server = RecordingDispatch::Make();
    TSocketConnection connection{nullptr};
};

TEST_F(SocketConnectionTest, OpensToTheServerRegisteredInProcessAndCallsReachIt)
{
    server->Answer("LoadTable", Variant(""));
    Aim("10.0.0.5", 211, "razaridavuzevo.DMREPORTCOUNTER");  // names compare as automation names do

    // Open goes through the default in-process transport, which finds the object registered in
    // SetUp by its name. The address and port only pass their checks.
    connection.Open();

    EXPECT_TRUE(connection.Connected());
    EXPECT_TRUE(connection.HasAppServer());
    Variant app = connection.AppServer();
    EXPECT_EQ(app.ToDispatch(), server);
    app.ToDispatch()->Call("LoadTable", {VarArrayOf({"U1", "VKLB58"})});
    // The call reaches the registered object itself.
    ASSERT_EQ(server->Members(), std::vector<std::string>{"LoadTable"});

    connection.Close();
    EXPECT_FALSE(connection.Connected());
    EXPECT_FALSE(connection.HasAppServer());
}

TEST_F(SocketConnectionTest, AppServerConnectsAClosedConnection)
{
    Aim("10.0.0.5", 211, kServerName);
    ASSERT_FALSE(connection.Connected());
    // Reading AppServer on a closed connection opens it first.
    EXPECT_EQ(connection.AppServer().ToDispatch(), server);
    EXPECT_TRUE(connection.Connected());
}

TEST_F(SocketConnectionTest, RefusedTargetsRaiseReadableErrorsAndStayClosed)
{
    struct Case {
        std::string address;
        int32_t port;
        std::string serverName;
        std::string message;
    };
    // Blank or whitespace-only addresses count as none. Ports must lie in 1..65535, so 0, -1 and
    // 65536 fail. An unregistered name fails with the address and port in the message.
    const Case cases[] = {
        {"", 211, kServerName, "No address of the application server is set"},
        {"  ", 211, kServerName, "No address of the application server is set"},
        {"10.0.0.5", 0, kServerName, "Port 0 of the application server is out of range"},
        {"10.0.0.5", -1, kServerName, "Port -1 of the application server is out of range"},
        {"10.0.0.5", 65536, kServerName, "Port 65536 of the application server is out of range"},
        {"10.0.0.5", 211, "", "No server name is set for 10.0.0.5"},
        {"10.0.0.5", 211, "Other.Server",
         "Server \"Other.Server\" is not available at 10.0.0.5:211"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + ":" + std::to_string(c.port) + " " + c.serverName);
        TSocketConnection conn(nullptr);
        conn.SetAddress(c.address);
        conn.SetPort(c.port);
        conn.SetServerName(c.serverName);
        // Open and AppServer refuse with the same message, and neither leaves a connection or an
        // object behind.
        EXPECT_EQ(ErrorOf<Exception>([&] { conn.Open(); }), c.message);
        EXPECT_EQ(ErrorOf<Exception>([&] { conn.AppServer(); }), c.message);
        EXPECT_FALSE(conn.Connected());
        EXPECT_FALSE(conn.HasAppServer());
    }
}

TEST_F(SocketConnectionTest, ChangingWhereItGoesClosesTheConnection)
{
    Aim("10.0.0.5", 211, kServerName);
    connection.Open();
    connection.SetAddress("10.0.0.5");  // the same value: nothing changes
    connection.SetPort(211);
    connection.SetServerName(kServerName);
    EXPECT_TRUE(connection.Connected());

    // Each changed address, port or server name closes the open connection. Reopening in between
    // makes each change count on its own.
    connection.SetAddress("10.0.0.6");
    EXPECT_FALSE(connection.Connected());
    connection.Open();
    connection.SetPort(212);
    EXPECT_FALSE(connection.Connected());
    connection.Open();
    connection.SetServerName("Other.Server");
    EXPECT_FALSE(connection.Connected());
}

TEST_F(SocketConnectionTest, ConnectedPropertyOpensAndCloses)
{
    Aim("10.0.0.5", 211, kServerName);
    // Setting the published Connected property to 1 opens the connection as Open does, and 0
    // closes it.
    SetOrdPropByName(&connection, "Connected", 1);
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(GetOrdPropByName(&connection, "Connected"), 1);
    SetOrdPropByName(&connection, "Connected", 0);
    EXPECT_FALSE(connection.Connected());
}

TEST_F(SocketConnectionTest, AnOpenConnectionKeepsItsServerWhenTheRegistrationGoes)
{
    Aim("10.0.0.5", 211, kServerName);
    connection.Open();
    UnregisterInProcessServer(kServerName);

    // The open connection keeps the object it got. Only a new Open looks the name up again, and
    // that fails.
    EXPECT_EQ(connection.AppServer().ToDispatch(), server);
    connection.Close();
    EXPECT_EQ(ErrorOf<Exception>([&] { connection.Open(); }),
              "Server \"RazariDavuzevO.dmReportCounter\" is not available at 10.0.0.5:211");
}

TEST_F(SocketConnectionTest, ServerRegistrationRefusesNoNameAndNoObject)
{
    // A name of only blanks counts as no name.
    EXPECT_EQ(ErrorOf<Exception>([] { RegisterInProcessServer(" ", RecordingDispatch::Make()); }),
              "An in-process server needs a server name");
    EXPECT_EQ(ErrorOf<Exception>([] { RegisterInProcessServer("A.B", nullptr); }),
              "No server object given for \"A.B\"");
}

// ---------------------------------------------------------------- the seam

TEST_F(SocketConnectionTest, TheSelectedTransportIsAskedForTheTrimmedTarget)
{
    auto transport = std::make_shared<RecordingTransport>();
    TransportScope scope(transport);
    // The address and server name carry blanks, which are trimmed before the transport sees them.
    Aim(" 192.168.1.20 ", 4000, " Some.Server ");

    EXPECT_EQ(connection.AppServer().ToDispatch(), transport->Answer);

    ASSERT_EQ(transport->Targets.size(), 1u);
    EXPECT_EQ(transport->Targets[0].Address, "192.168.1.20");
    EXPECT_EQ(transport->Targets[0].Port, 4000);
    EXPECT_EQ(transport->Targets[0].ServerName, "Some.Server");
    connection.AppServer();  // connected: the transport is not asked again
    EXPECT_EQ(transport->Targets.size(), 1u);
}

TEST_F(SocketConnectionTest, SelectingNothingGoesBackToTheInProcessTransport)
{
    auto transport = std::make_shared<RecordingTransport>();
    // Selecting returns the transport selected before, here the process's in-process one.
    auto before = SelectRemoteTransport(transport);
    EXPECT_EQ(before, ProcessInProcessTransport());
    EXPECT_EQ(RemoteTransport(), transport);

    // Selecting nullptr returns the recording transport and falls back to the in-process one. The
    // earlier transport is selected again at the end.
    EXPECT_EQ(SelectRemoteTransport(nullptr), transport);
    EXPECT_EQ(RemoteTransport(), ProcessInProcessTransport());
    SelectRemoteTransport(before);
}

TEST_F(SocketConnectionTest, WhatATransportGetsWrongStillRaisesOneOfOurs)
{
    auto transport = std::make_shared<RecordingTransport>();
    TransportScope scope(transport);
    Aim("10.0.0.5", 211, kServerName);

    // A foreign exception is wrapped with the address and port. An EOleError passes on with its
    // own message, and a transport that answers no object is refused as well.
    transport->Fail = [] { throw std::runtime_error("connection refused"); };
    EXPECT_EQ(ErrorOf<Exception>([&] { connection.Open(); }), "Cannot connect to 10.0.0.5:211: connection refused");

    transport->Fail = [] { throw EOleError("handshake refused"); };
    EXPECT_EQ(ErrorOf<EOleError>([&] { connection.Open(); }), "handshake refused");

    transport->Fail = nullptr;
    transport->Answer = nullptr;
    EXPECT_EQ(ErrorOf<Exception>([&] { connection.Open(); }),
              "Server \"RazariDavuzevO.dmReportCounter\" at 10.0.0.5 answered no object");
    // After each of these failures the connection stays closed.
    EXPECT_FALSE(connection.Connected());
}

// ---------------------------------------------------------------- local hand-over

TEST_F(SocketConnectionTest, AHandedOverServerIsAnsweredWithoutConnecting)
{
    auto transport = std::make_shared<RecordingTransport>();
    TransportScope scope(transport);
    auto local = RecordingDispatch::Make();

    // Handing over an object sets the application server without connecting, so the transport is
    // never asked.
    connection.SetAppServer(Variant(DispatchPtr(local)));

    EXPECT_EQ(connection.AppServer().ToDispatch(), local);
    EXPECT_TRUE(connection.HasAppServer());
    EXPECT_FALSE(connection.Connected());
    EXPECT_TRUE(transport->Targets.empty());
    connection.Close();  // nothing to close: the handed-over object stays
    EXPECT_EQ(connection.AppServer().ToDispatch(), local);

    // An empty Variant clears the handed-over object.
    connection.SetAppServer(Variant());
    EXPECT_FALSE(connection.HasAppServer());
}

TEST_F(SocketConnectionTest, HandOverAndOpenReplaceEachOther)
{
    Aim("10.0.0.5", 211, kServerName);
    connection.Open();
    auto local = RecordingDispatch::Make();

    // Handing over closes the open connection, and a later Open replaces the handed-over object
    // with the registered one.
    connection.SetAppServer(Variant(DispatchPtr(local)));
    EXPECT_FALSE(connection.Connected());
    EXPECT_EQ(connection.AppServer().ToDispatch(), local);

    connection.Open();
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(connection.AppServer().ToDispatch(), server);
}

TEST_F(SocketConnectionTest, HandingOverSomethingElseThanAnObjectIsRefused)
{
    // Anything but an object is refused, with its variant type named in the message. A Null
    // variant is taken and clears the server.
    EXPECT_EQ(ErrorOf<Exception>([&] { connection.SetAppServer(Variant("RazariDavuzevO.dmReportCounter")); }),
              "An application server must be an automation object, not String");
    EXPECT_EQ(ErrorOf<Exception>([&] { connection.SetAppServer(VarArrayOf({1})); }),
              "An application server must be an automation object, not Array Variant");
    connection.SetAppServer(Variant::Null());
    EXPECT_FALSE(connection.HasAppServer());
}

// ---------------------------------------------------------------- as a component

TEST(SocketConnectionComponent, PublishesItsSettingsWithThePlatformDefaults)
{
    TSocketConnection connection(nullptr);
    // The defaults are port 211 and callbacks on.
    EXPECT_EQ(GetOrdPropByName(&connection, "Port"), 211);
    EXPECT_EQ(GetOrdPropByName(&connection, "SupportCallbacks"), 1);

    SetStrPropByName(&connection, "Address", "10.1.2.3");
    SetOrdPropByName(&connection, "Port", 8211);
    SetStrPropByName(&connection, "ServerName", kServerName);
    SetOrdPropByName(&connection, "SupportCallbacks", 0);

    EXPECT_EQ(connection.Address(), "10.1.2.3");
    EXPECT_EQ(connection.Port(), 8211);
    EXPECT_EQ(connection.ServerName(), kServerName);
    EXPECT_FALSE(connection.SupportCallbacks());
    const TPropInfo* connected = FindPropInfo(&connection, "Connected");
    ASSERT_NE(connected, nullptr);
    // Connected is published but not stored, so saved settings never hold an open state.
    EXPECT_FALSE(IsStoredProp(&connection, *connected));
}

TEST(SocketConnectionComponent, ForgetsItsObjectBrokerWhenTheBrokerIsFreed)
{
    TComponent form(nullptr);
    // The connection and the broker are both owned by the form. Deleting the broker alone must
    // clear the connection's reference to it.
    auto* connection = new TSocketConnection(&form);
    auto* broker = new TSimpleObjectBroker(&form);

    const TPropInfo* prop = FindPropInfo(connection, "ObjectBroker");
    ASSERT_NE(prop, nullptr);
    prop->SetObject(connection, broker);
    EXPECT_EQ(GetObjectPropByName(connection, "ObjectBroker"), broker);
    delete broker;
    EXPECT_EQ(connection->ObjectBroker(), nullptr);
}

}  // namespace
}  // namespace qvn
