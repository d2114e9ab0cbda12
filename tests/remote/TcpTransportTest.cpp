// The TCP transport against the loopback dispatch server: variants of every
// kind there and back, by-reference write-back, remote exceptions, and the
// faults of the wire (a peer that never answers, one that drops the
// connection, frames that are truncated, oversized or of another version),
// from both ends. Compiled as UTF-8: the 8-bit texts below are byte escapes.

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "remote/SocketConnection.h"
#include "remote/TcpDispatchServer.h"
#include "remote/TcpTransport.h"
#include "remote/VariantCodec.h"
#include "remote/WireError.h"
#include "remote/WireMessages.h"
#include "support/ErrorOf.h"
#include "support/RecordingDispatch.h"

namespace qvn {
namespace {

using test::ErrorOf;
using test::RecordingDispatch;
using asio::ip::tcp;

// The fixture's server answers to this name and LoopbackTarget asks for it, so the greeting
// matches unless a test passes another name.
constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";

// Builds a target on the IPv4 loopback address; the server name defaults to the one the fixture's
// server answers to.
TConnectTarget LoopbackTarget(int port, std::string serverName = kServerName)
{
    return TConnectTarget{"127.0.0.1", port, std::move(serverName)};
}

// Each call builds a new transport and opens its own connection; when no timeouts are given, the
// default TTcpTimeouts is used.
DispatchPtr ConnectTo(int port, TTcpTimeouts timeouts = {})
{
    return TTcpTransport(timeouts).Connect(LoopbackTarget(port));
}

// Makes a 2×3 array with bounds 1..2 and -1..1, so a negative low bound survives the trip. Element
// (i, j) holds i*10+j, so (2, -1) is 19. The one exception is (2, 1), which is overwritten with
// 8-bit text so the array mixes element types.
Variant Matrix()
{
    Variant m = VarArrayCreate(VarBound{1, 2}, VarBound{-1, 1});
    for (int i = 1; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j) m(i, j) = Variant(i * 10 + j);
    m(2, 1) = Variant(AnsiString("\xC6\xF0\xCA\xBC"));
    return m;
}

// SCOPED_TRACE shows the name when a case fails.
struct RoundTripCase {
    const char* name;
    Variant value;
};

std::vector<RoundTripCase> RoundTripCases()
{
    // The bounds are 3..5. Elements 3 and 5 are set and 4 is left as created, so the decoder must
    // keep the low bound of 3 and not rebase the array.
    Variant bounded = VarArrayCreate(3, 5);
    bounded[3] = Variant(1);
    bounded[5] = Variant::Null();
    // Several cases equal a neighbour of another type, such as Int64 7 and Integer 7, or 3.0 and
    // 3. The extremes of both integer widths, a Double past Int64 range and a date before day zero
    // test the edges of each encoding.
    return {
        {"Empty", Variant()},
        {"Null", Variant::Null()},
        {"true", Variant(true)},
        {"false", Variant(false)},
        {"Integer 0", Variant(0)},
        {"Integer lowest", Variant(std::numeric_limits<int32_t>::min())},
        {"Integer highest", Variant(std::numeric_limits<int32_t>::max())},
        {"small Int64 stays Int64", Variant(int64_t{7})},
        {"Int64 highest", Variant(std::numeric_limits<int64_t>::max())},
        {"Int64 lowest", Variant(std::numeric_limits<int64_t>::min())},
        {"Double", Variant(-1234.0625)},
        {"whole Double stays Double", Variant(3.0)},
        {"negative zero", Variant(-0.0)},
        {"Double beyond Int64", Variant(1e300)},
        {"Date with time", Variant(TDateTime(45322.75))},
        {"Date before 1899-12-30", Variant(TDateTime(-1.5))},
        {"8-bit text", Variant(AnsiString("VKLB58"))},
        {"8-bit GB text", Variant(AnsiString("\xC6\xF0\xCA\xBC\xC4\xEA\xD4\xC2"))},
        {"empty 8-bit text", Variant(AnsiString())},
        {"empty wide text", Variant(WideString())},
        {"wide text", Variant(u8"起始年月")},
        {"array with its bounds", bounded},
        {"empty array", Variant(VarArray())},
        {"two dimensions", Matrix()},
        {"nested arrays", VarArrayOf({Variant(1), VarArrayOf({Matrix(), Variant(AnsiString("x"))}), VarArrayOf({})})},
    };
}

// double_ is declared before server_ so it exists when server_ is built from it. Members are
// destroyed in reverse, so the server goes first.
class TcpTransportTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingDispatch> double_ = RecordingDispatch::Make();
    TTcpDispatchServer server_{kServerName, double_};
};

TEST_F(TcpTransportTest, EveryVariantKindTravelsExactlyBothWays)
{
    // Echo returns its first argument, so the value that comes back has crossed the wire twice.
    double_->On("Echo", [](std::span<Variant> args) { return args[0]; });
    DispatchPtr remote = ConnectTo(server_.Port());
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        // Calls accumulate over the loop, so clearing them keeps Calls()[0] the call of this case.
        double_->ClearCalls();
        const Variant back = remote->Call("Echo", {c.value});
        ASSERT_EQ(double_->Calls().size(), 1u);
        // Type is checked apart from equality, so a value that still compares equal but changed
        // type fails. An Int64 7 arriving as Integer 7 is one such value.
        EXPECT_EQ(double_->Calls()[0].args[0].Type(), c.value.Type());
        EXPECT_EQ(double_->Calls()[0].args[0], c.value) << VarDebugText(double_->Calls()[0].args[0]);
        EXPECT_EQ(back.Type(), c.value.Type());
        EXPECT_EQ(back, c.value) << VarDebugText(back);
    }
}

TEST_F(TcpTransportTest, CallKindMemberAndByReferenceArgumentsComeBack)
{
    // Argument 1 is written back with new text and the call answers true; arguments 0 and 2 must
    // come back as they were sent.
    double_->WriteBack("Request", 1, Variant(AnsiString("ticket 17"))).Answer("Request", Variant(true));
    double_->Answer("Caption", Variant());
    DispatchPtr remote = ConnectTo(server_.Port());
    // The vector goes to Invoke by reference, so after the call it holds what the server wrote
    // back.
    std::vector<Variant> args{Variant(AnsiString("VKLB58")), Variant(), Matrix()};
    EXPECT_EQ(remote->Invoke("Request", CallKind::Method, args), Variant(true));
    EXPECT_EQ(args[0], Variant(AnsiString("VKLB58")));
    EXPECT_EQ(args[1], Variant(AnsiString("ticket 17")));
    EXPECT_EQ(args[2], Matrix());

    // Set travels as a PropertyPut call. It is Calls()[1] because Request was recorded first.
    remote->Set("Caption", Variant(5));
    ASSERT_EQ(double_->Calls().size(), 2u);
    EXPECT_EQ(double_->Calls()[1].member, "Caption");
    EXPECT_EQ(double_->Calls()[1].kind, CallKind::PropertyPut);
}

TEST_F(TcpTransportTest, RemoteExceptionsKeepTheirClassAndMessageAndTheConnection)
{
    // The handlers cover three failures: an EOleError raised with a message, a platform
    // EDatabaseError, and a std::runtime_error from outside that hierarchy. Ping is a plain answer
    // that shows the connection lived.
    double_->Raise("Refused", "Company 02 is not yours")
        .On("Provider", [](std::span<Variant>) -> Variant { throw EDatabaseError("Unknown provider 'pvdX'"); })
        .On("Foreign", [](std::span<Variant>) -> Variant { throw std::runtime_error("bad_alloc somewhere"); })
        .Answer("Ping", Variant(1));
    DispatchPtr remote = ConnectTo(server_.Port());
    // Each check names the class expected. EDatabaseError must arrive as itself, while the foreign
    // std exception arrives as EOleError carrying its text.
    EXPECT_EQ(ErrorOf<EOleError>([&] { remote->Call("Refused"); }), "Company 02 is not yours");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { remote->Call("Provider"); }), "Unknown provider 'pvdX'");
    EXPECT_EQ(ErrorOf<EOleError>([&] { remote->Call("Foreign"); }), "bad_alloc somewhere");
    // An unknown member gets the automation error text back; the connection is not dropped.
    EXPECT_EQ(ErrorOf<EOleError>([&] { remote->Call("NoSuchMember"); }),
              "Method 'NoSuchMember' not supported by automation object");
    // A wire failure is an EOleError too, but these were not wire failures.
    EXPECT_EQ(remote->Call("Ping"), Variant(1));
}

TEST_F(TcpTransportTest, AnAutomationObjectIsRefusedBeforeSendingAndTheConnectionGoesOn)
{
    // Give answers with the server's own dispatch object, which cannot be put into an answer.
    double_->Answer("Ping", Variant(1)).On("Give", [this](std::span<Variant>) { return Variant(DispatchPtr(double_)); });
    DispatchPtr remote = ConnectTo(server_.Port());
    // An object sent as an argument is refused on the client as EWireError before anything is
    // written. The same refusal on the server side returns as a remote EOleError. The last Ping
    // shows the connection survived both.
    EXPECT_EQ(ErrorOf<EWireError>([&] { remote->Call("Ping", {Variant(DispatchPtr(double_))}); }),
              "An automation object cannot be sent to the application server");
    EXPECT_EQ(ErrorOf<EOleError>([&] { remote->Call("Give"); }),
              "An automation object cannot be sent to the application server");
    EXPECT_EQ(remote->Call("Ping"), Variant(1));
}

TEST_F(TcpTransportTest, AnotherServerNameIsRefusedAtTheGreeting)
{
    // A wrong name fails at the greeting, and the message gives the address and port that were
    // tried.
    EXPECT_EQ(ErrorOf<EWireError>([&] { TTcpTransport().Connect(LoopbackTarget(server_.Port(), "Other.Server")); }),
              "Server \"Other.Server\" is not available at 127.0.0.1:" + std::to_string(server_.Port()));
    // Names compare as automation names do.
    EXPECT_NO_THROW(TTcpTransport().Connect(LoopbackTarget(server_.Port(), "razaridavuzevo.DMREPORTCOUNTER")));
}

TEST(TcpLogin, TheGreetingCarriesTheLoginToTheSessionFactoryWhichMayRefuseIt)
{
    // The factory runs on the server's side, so the record of logins is guarded by a mutex.
    std::vector<WireLogin> seen;
    std::mutex seenMutex;
    auto session = RecordingDispatch::Make();
    // This server takes a factory instead of one object. Each greeting's login is passed to it,
    // and a throw from it refuses the connection with the thrown message.
    TTcpDispatchServer server(kServerName, [&](const WireLogin& login) -> DispatchPtr {
        std::lock_guard lock(seenMutex);
        seen.push_back(login);
        if (login.Password != "right") throw Exception("Login refused");
        return session;
    });
    const TConnectTarget target = LoopbackTarget(server.Port());
    // Three greetings arrive in order: the right password, the wrong one, and none. seen records
    // them in that order.
    EXPECT_NO_THROW(TTcpTransport({}, {"QVN", "ADMIN", "right"}).Connect(target));
    EXPECT_EQ(ErrorOf<EWireError>([&] { TTcpTransport({}, {"QVN", "ADMIN", "wrong"}).Connect(target); }), "Login refused");
    // A transport without a login greets in the first form: the factory sees no login.
    EXPECT_EQ(ErrorOf<EWireError>([&] { TTcpTransport().Connect(target); }), "Login refused");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (WireLogin{"QVN", "ADMIN", "right"}));
    // The third greeting carried no login, so Given() is false for it.
    EXPECT_FALSE(seen[2].Given());
}

TEST(TcpLogin, BothFormsOfTheGreetingDecode)
{
    // Both greeting forms are encoded and read back: one with no login, and one whose password
    // holds a non-ASCII byte.
    for (const WireHello& hello : {WireHello{"S", {}}, WireHello{"S", {"QVN", "ADMIN", "p\xC3w"}}}) {
        const std::string frame = EncodeFrame(hello);
        // EncodeFrame returns the header followed by the payload, and DecodeFramePayload wants
        // only the payload, so the header bytes are skipped.
        const auto payload = std::as_bytes(std::span(frame)).subspan(kFrameHeaderBytes);
        const auto decoded = std::get<WireHello>(DecodeFramePayload(payload));
        EXPECT_EQ(decoded.ServerName, "S");
        EXPECT_EQ(decoded.Login, hello.Login);
    }
}

TEST_F(TcpTransportTest, TheSocketConnectionReachesTheServerThroughTheSeam)
{
    double_->Answer("GetPower", Variant(AnsiString("11111")));
    // Makes the TCP transport the one TSocketConnection uses, keeping the transport it replaces so
    // the selection can be restored for other tests.
    auto previous = SelectRemoteTransport(std::make_shared<TTcpTransport>());
    {
        // The connection is scoped so it is destroyed while the TCP transport is still selected,
        // before the restore.
        TSocketConnection connection(nullptr);
        connection.SetAddress("127.0.0.1");
        connection.SetPort(server_.Port());
        connection.SetServerName(kServerName);
        // No explicit connect call comes before AppServer(), yet afterwards Connected() reports
        // true.
        EXPECT_EQ(connection.AppServer().ToDispatch()->Call("GetPower"), Variant(AnsiString("11111")));
        EXPECT_TRUE(connection.Connected());
    }
    SelectRemoteTransport(previous);
}

TEST_F(TcpTransportTest, ACallPastItsDeadlineFailsAndLaterCallsFailAtOnce)
{
    // Slow blocks until release. The shared_future is captured by value, so the handler holds its
    // own copy.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    double_->On("Slow", [released](std::span<Variant>) {
        released.wait();
        return Variant(1);
    });
    // The connect deadline is 2'000 and the call deadline 200, so the connect succeeds and Slow
    // misses its call deadline.
    DispatchPtr remote = ConnectTo(server_.Port(), TTcpTimeouts{2'000, 200});
    EXPECT_EQ(ErrorOf<EWireError>([&] { remote->Call("Slow"); }), "The application server did not answer in time");
    // A call past its deadline closes the connection, so the next call fails at once with another
    // message instead of waiting again.
    EXPECT_EQ(ErrorOf<EWireError>([&] { remote->Call("Slow"); }), "The connection to the application server is closed");
    // Lets the handler still blocked on the server return, so no call is left hanging when the
    // fixture's server is destroyed.
    release.set_value();
}

// ---- Peers that break the rules ------------------------------------------

// A listener on a loopback port whose one connection runs a script of the test.
class ScriptedPeer {
public:
    using Script = std::function<void(tcp::socket&)>;
    // The acceptor binds port 0 on loopback, so the system picks a free port, which Port() reads
    // back.
    explicit ScriptedPeer(Script script) : acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0))
    {
        // The thread accepts one connection; an accept error skips the script.
        thread_ = std::thread([this, script] {
            tcp::socket socket(io_);
            asio::error_code error;
            acceptor_.accept(socket, error);
            try {
                if (!error) script(socket);
            } catch (const std::exception&) {
                // The client under test went away first; what it saw is checked there.
            }
            // The socket lives in this thread until the destructor releases done_. A script that
            // does not close the socket therefore keeps the connection open until the peer is
            // destroyed.
            done_.wait();
        });
    }
    // finish_ is set before the join; otherwise the thread would wait on done_ forever.
    ~ScriptedPeer()
    {
        finish_.set_value();
        asio::error_code ignored;
        acceptor_.close(ignored);
        thread_.join();
    }
    int Port() const { return acceptor_.local_endpoint().port(); }

private:
    // Declaration order matters here: io_ comes before acceptor_, which is built on it, and
    // finish_ comes before done_, whose initializer takes finish_'s future.
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::promise<void> finish_;
    std::shared_future<void> done_ = finish_.get_future().share();
    std::thread thread_;
};

// Reads a 4-byte big-endian length, then exactly that many payload bytes; header 00 00 00 64 reads
// 100 bytes. asio::read throws if the peer closes before all the bytes arrive.
std::string ReadFrame(tcp::socket& socket)
{
    unsigned char header[4];
    asio::read(socket, asio::buffer(header));
    std::string payload((size_t{header[0]} << 24) | (size_t{header[1]} << 16) | (size_t{header[2]} << 8) | header[3], '\0');
    asio::read(socket, asio::buffer(payload));
    return payload;
}

// Reads the client's greeting without looking at it and answers with a welcome, so the client's
// Connect succeeds.
void Welcome(tcp::socket& socket)
{
    ReadFrame(socket);
    asio::write(socket, asio::buffer(EncodeFrame(WireWelcome{})));
}

// Each int becomes one byte with the same bit pattern, so 0xFF becomes '\xFF'.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values) bytes.push_back(static_cast<char>(v));
    return bytes;
}

TEST(TcpTransportFaults, AServerThatNeverGreetsBackMissesTheConnectDeadline)
{
    // The peer reads the greeting and never answers, so with a connect deadline of 200 the Connect
    // fails on time.
    ScriptedPeer silent([](tcp::socket& socket) { ReadFrame(socket); });
    EXPECT_EQ(ErrorOf<EWireError>([&] { ConnectTo(silent.Port(), TTcpTimeouts{200, 200}); }),
              "The application server did not answer in time");
}

TEST(TcpTransportFaults, NobodyListeningIsACleanConnectError)
{
    // Binds a free port and closes it at the end of the scope, leaving nothing listening there.
    int port = 0;
    {
        asio::io_context io;
        tcp::acceptor gone(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        port = gone.local_endpoint().port();
    }
    const std::string message = ErrorOf<EWireError>([&] { ConnectTo(port, TTcpTimeouts{2'000, 200}); });
    // Only the prefix is checked, because the text after it comes from the system's socket error.
    EXPECT_EQ(message.rfind("Cannot connect to 127.0.0.1:" + std::to_string(port) + ": ", 0), 0u) << message;
}

TEST_F(TcpTransportTest, AHostNameReachesTheServerAndOneThatDoesNotResolveIsAClearError)
{
    double_->Answer("Ping", Variant("pong"));
    TTcpTransport transport(TTcpTimeouts{2'000, 2'000});
    // "localhost" goes through name resolution rather than being a literal address.
    DispatchPtr remote = transport.Connect(TConnectTarget{"localhost", server_.Port(), kServerName});
    EXPECT_EQ(remote->Invoke("Ping", CallKind::Method, {}), Variant("pong"));

    const std::string port = std::to_string(server_.Port());
    // An empty label: refused by the resolver itself, no name server is asked.
    EXPECT_EQ(ErrorOf<EWireError>([&] {
                  transport.Connect(TConnectTarget{"no-such-host..invalid", server_.Port(), kServerName});
              }),
              "Cannot connect to no-such-host..invalid:" + port + ": the host name no-such-host..invalid is not known");
    // An empty host is refused with its own message.
    EXPECT_EQ(ErrorOf<EWireError>([&] { transport.Connect(TConnectTarget{"", server_.Port(), kServerName}); }),
              "Cannot connect to :" + port + ": no server address is given");
}

TEST(TcpTransportFaults, AServerListensOnTheAddressItIsGivenAndRefusesOneThatIsNone)
{
    auto object = RecordingDispatch::Make();
    object->Answer("Ping", Variant("pong"));
    TTcpDispatchServer server(kServerName, DispatchPtr(object), 0, 10'000, "127.0.0.2");
    DispatchPtr remote = TTcpTransport(TTcpTimeouts{}).Connect(TConnectTarget{"127.0.0.2", server.Port(), kServerName});
    EXPECT_EQ(remote->Invoke("Ping", CallKind::Method, {}), Variant("pong"));
    EXPECT_ANY_THROW(ConnectTo(server.Port(), TTcpTimeouts{2'000, 200}));  // not on 127.0.0.1

    // The addresses are a name, an empty string, an octet above 255 and an IPv6 literal. The
    // server takes only an IPv4 address, and each refusal repeats the address and port it was
    // given.
    for (const char* address : {"localhost", "", "127.0.0.256", "::1"})
        EXPECT_EQ(ErrorOf<EWireError>([&] { TTcpDispatchServer(kServerName, DispatchPtr(object), 0, 10'000, address); }),
                  std::string("Cannot listen on ") + address + ":0: " + address + " is no IPv4 address")
            << address;
}

TEST(TcpTransportFaults, BrokenAnswersFailTheCallAndCloseTheConnection)
{
    struct Case {
        const char* name;
        std::string answer;  // sent after the call arrives, then the peer closes
        std::string message;
    };
    // Traced by their bytes: "truncated" announces 100 bytes, sends two and closes. "oversized"
    // announces 0xFFFFFFFF, which is 4294967295, and is refused on its length alone. "another
    // version" is a 3-byte payload holding a 2-element MessagePack array (0x92) with version 2.
    // 0xC1 is a byte MessagePack never uses.
    const std::vector<Case> cases = {
        {"dropped", "", "The connection to the application server was closed by the other side"},
        {"truncated", Bytes({0, 0, 0, 100, 0x92, 1}), "The connection to the application server was closed by the other side"},
        {"oversized", Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
         "A frame of 4294967295 bytes is longer than the " + std::to_string(kMaxFrameBytes) + " bytes allowed"},
        {"another version", Bytes({0, 0, 0, 3, 0x92, 2, 5}), "Protocol version 2 is not spoken here (version 1)"},
        {"not MessagePack", Bytes({0, 0, 0, 1, 0xC1}), "Malformed frame: parse error"},
        {"a greeting instead of an answer", EncodeFrame(WireWelcome{}),
         "The application server answered Ping with an unexpected message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own peer, which greets, reads the call, sends the answer and closes.
        ScriptedPeer peer([&](tcp::socket& socket) {
            Welcome(socket);
            ReadFrame(socket);
            asio::write(socket, asio::buffer(c.answer));
            socket.close();
        });
        DispatchPtr remote = ConnectTo(peer.Port(), TTcpTimeouts{2'000, 2'000});
        EXPECT_EQ(ErrorOf<EWireError>([&] { remote->Call("Ping"); }), c.message);
        // After a broken answer the proxy counts as closed, so a second call fails without
        // touching the socket.
        EXPECT_EQ(ErrorOf<EWireError>([&] { remote->Call("Ping"); }), "The connection to the application server is closed");
    }
}

TEST_F(TcpTransportTest, BadFramesEndOnlyTheirOwnConnection)
{
    struct Case {
        const char* name;
        std::string frame;
        std::string refusal;  // what the server answers before closing; empty: it just closes
    };
    const std::vector<Case> cases = {
        {"another version", Bytes({0, 0, 0, 3, 0x92, 9, 1}), "Protocol version 9 is not spoken here (version 1)"},
        // A greeting may hold far less than other frames.
        {"oversized", Bytes({0x7F, 0, 0, 0}),
         "A frame of 2130706432 bytes is longer than the " + std::to_string(kMaxGreetingBytes) + " bytes allowed"},
        {"truncated", Bytes({0, 0, 0, 50, 0x93}), ""},
        {"a call before the greeting", EncodeFrame(WireCall{"Ping", CallKind::Method, {}, {}}),
         "The connection did not begin with a greeting"},
    };
    double_->Answer("Ping", Variant(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asio::io_context io;
        tcp::socket socket(io);
        // A raw socket lets the test write bytes that no transport would send.
        socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), static_cast<unsigned short>(server_.Port())));
        asio::write(socket, asio::buffer(c.frame));
        // Shutting the send side gives the server end-of-file after the bytes, so a truncated
        // frame ends there instead of waiting for more.
        socket.shutdown(tcp::socket::shutdown_send);
        // An empty refusal means the server closes without sending a Refused frame.
        if (!c.refusal.empty()) {
            const std::string payload = ReadFrame(socket);
            const WireMessage answer = DecodeFramePayload(std::as_bytes(std::span(payload)));
            ASSERT_TRUE(std::holds_alternative<WireRefused>(answer));
            EXPECT_EQ(std::get<WireRefused>(answer).Message, c.refusal);
        }
        char rest;
        asio::error_code error;
        // Reading one more byte must hit end-of-file, proving the server closed this connection
        // after any refusal.
        socket.read_some(asio::buffer(&rest, 1), error);
        EXPECT_EQ(error, asio::error::eof);
        // A new connection still gets Ping answered, so only the bad connection ended.
        EXPECT_EQ(ConnectTo(server_.Port())->Call("Ping"), Variant(1));
    }
}

TEST_F(TcpTransportTest, AClientThatGoesAwayMidCallLeavesTheServerServing)
{
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // entered is set once, when the server enters Slow. The call deadline of 100 then makes the
    // caller give up.
    double_->On("Slow", [&entered, released](std::span<Variant>) {
        entered.set_value();
        released.wait();
        return Variant(1);
    });
    double_->Answer("Ping", Variant(2));
    std::thread caller([&] {
        DispatchPtr remote = ConnectTo(server_.Port(), TTcpTimeouts{2'000, 100});
        EXPECT_THROW(remote->Call("Slow"), EWireError);
    });  // the proxy is dropped: its connection closes mid-call
    // Waiting until the server is inside Slow means the client leaves during the call, not before
    // it arrives.
    entered.get_future().wait();
    caller.join();
    // Slow returns only after its client has gone; a new connection still answered shows the
    // server kept serving.
    release.set_value();
    EXPECT_EQ(ConnectTo(server_.Port())->Call("Ping"), Variant(2));
}

// ---- Variants that break the rules ----------------------------------------

// The payload of a Result frame whose value the packer writes by hand.
std::string ResultPayload(const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& value)
{
    // The payload is an array of four: the version, the tag 5 that DecodeFramePayload reads as a
    // WireResult, the hand-packed value, and an empty array in the last field.
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(4);
    packer.pack_uint32(kWireVersion);
    packer.pack_uint8(5);
    value(packer);
    packer.pack_array(0);
    return std::string(buffer.data(), buffer.size());
}

// Bounds travel as extension type 5, with a big-endian 32-bit low and high for each dimension. For
// example, 00 00 00 00 00 00 00 02 is 0..2, three elements.
void PackBounds(msgpack::packer<msgpack::sbuffer>& packer, std::string bounds)
{
    packer.pack_ext(static_cast<uint32_t>(bounds.size()), 5);
    packer.pack_ext_body(bounds.data(), bounds.size());
}

// std::get throws if the payload decodes to any other kind of message.
Variant DecodedValue(const std::string& payload)
{
    WireMessage message = DecodeFramePayload(std::as_bytes(std::span(payload)));
    return std::get<WireResult>(message).Value;
}

TEST(WireVariants, MalformedVariantsAreRefusedWithTheirReason)
{
    using Packer = msgpack::packer<msgpack::sbuffer>;
    struct Case {
        const char* name;
        std::function<void(Packer&)> value;
        std::string message;
    };
    // An array is packed as its bounds followed by its elements. So pack_array(2) with bounds 0..2
    // and one int announces three elements but holds one.
    const std::vector<Case> cases = {
        {"Integer wider than 32 bits", [](Packer& p) { p.pack_int64(int64_t{1} << 40); }, "Integer out of range"},
        {"Int64 of 4 bytes", [](Packer& p) { p.pack_ext(4, 2); p.pack_ext_body("\0\0\0\1", 4); }, "Int64 of 4 bytes"},
        {"Null with a value", [](Packer& p) { p.pack_ext(1, 1); p.pack_ext_body("x", 1); }, "Null with a value"},
        {"unknown extension", [](Packer& p) { p.pack_ext(0, 42); }, "unknown extension type 42"},
        {"text without code page", [](Packer& p) { p.pack_ext(1, 4); p.pack_ext_body("x", 1); },
         "8-bit text without its code page"},
        {"unknown code page", [](Packer& p) { p.pack_ext(3, 4); p.pack_ext_body("\xFF\xFE\xC6", 3); },
         "8-bit text in unknown code page 65534"},
        {"array without bounds", [](Packer& p) { p.pack_array(1); p.pack_int(1); }, "an array without its bounds"},
        {"fewer elements than bounds",
         [](Packer& p) { p.pack_array(2); PackBounds(p, Bytes({0, 0, 0, 0, 0, 0, 0, 2})); p.pack_int(1); },
         "an array of 3 elements holds 1"},
        {"many elements declared, none sent",
         [](Packer& p) { p.pack_array(1); PackBounds(p, Bytes({0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF})); },
         "an array of 2147483647 elements holds 0"},
        {"a dimension too long to count, beside an empty one",
         [](Packer& p) {
             // Traced by its bytes: 0x80000000..0x7FFFFFFF is -2147483648..2147483647, 2^32
             // elements, too many for a 32-bit count. The second dimension, 0..-1, is empty, so
             // the element count multiplies to zero and the huge dimension must be refused by
             // itself.
             p.pack_array(1);
             PackBounds(p, Bytes({0x80, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
         },
         "array bounds -2147483648..2147483647"},
        {"high bound below low",
         [](Packer& p) { p.pack_array(1); PackBounds(p, Bytes({0, 0, 0, 5, 0, 0, 0, 1})); }, "array bounds 5..1"},
        {"three dimensions",
         [](Packer& p) { p.pack_array(1); PackBounds(p, std::string(24, '\0')); }, "array bounds of 24 bytes"},
        {"a map", [](Packer& p) { p.pack_map(0); }, "unexpected MessagePack type 8"},
        {"nested too deep",
         [](Packer& p) {
             // Builds kMaxVariantNesting + 1 levels; each is an array of one element (bounds 0..0)
             // holding the next, with nil at the bottom.
             for (int i = 0; i < kMaxVariantNesting + 1; ++i) {
                 p.pack_array(2);
                 PackBounds(p, Bytes({0, 0, 0, 0, 0, 0, 0, 0}));
             }
             p.pack_nil();
         },
         "arrays nested deeper than 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf<EWireError>([&] { DecodedValue(ResultPayload(c.value)); }), "Malformed variant: " + c.message);
    }
}

TEST(WireVariants, TextOfAnotherCodePageArrivesAsTheSameCharacters)
{
    // The process code page is switched so the decoder has to convert, and is set back before the
    // check.
    const int previous = ProcessCodePage();
    SetProcessCodePage(CP_GBK);
    // "中" in Big5 is A4 A4, in GBK D6 D0.
    const Variant value = DecodedValue(ResultPayload([](msgpack::packer<msgpack::sbuffer>& p) {
        p.pack_ext(4, 4);
        // The first two bytes name the sender's code page and the last two are the character.
        p.pack_ext_body("\x03\xB6\xA4\xA4", 4);
    }));
    SetProcessCodePage(previous);
    EXPECT_EQ(value, Variant(AnsiString("\xD6\xD0")));
}

TEST(WireVariants, ArraysNestedTooDeepAreNotSent)
{
    Variant deep = Variant(1);
    // kMaxVariantNesting + 1 wrappings around an integer are refused by the encoder, while exactly
    // kMaxVariantNesting are sent and decode equal.
    for (int i = 0; i < kMaxVariantNesting + 1; ++i) deep = VarArrayOf({deep});
    EXPECT_EQ(ErrorOf<EWireError>([&] { EncodeFrame(WireResult{deep, {}}); }),
              "Arrays nested deeper than 32 levels cannot be sent");
    Variant fits = Variant(1);
    for (int i = 0; i < kMaxVariantNesting; ++i) fits = VarArrayOf({fits});
    const std::string frame = EncodeFrame(WireResult{fits, {}});
    // substr drops the frame header, leaving the payload.
    EXPECT_EQ(DecodedValue(frame.substr(kFrameHeaderBytes)), fits);
}

}  // namespace
}  // namespace qvn
