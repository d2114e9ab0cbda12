// What a connection may cost the server before it is trusted, and the
// decoder's limits on what any frame may cost: the greeting is small and of
// the right kind before it is decoded; a frame's values are counted from what
// its bytes really hold before any of them is decoded; connections waiting to
// be greeted are capped per address; a Welcome never goes to a client whose
// greeting time has run out; a logged-in connection that stays silent is
// closed after the idle limit. No test measures time: deadlines are only
// short where a test waits for them to pass.

#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exceptions.h"
#include "remote/MessagePackShape.h"
#include "remote/TcpDispatchServer.h"
#include "remote/TcpTransport.h"
#include "remote/WireError.h"
#include "remote/WireMessages.h"
#include "support/ErrorOf.h"
#include "support/RawLoopbackClient.h"
#include "support/RecordingDispatch.h"

namespace qvn {
namespace {

using test::ErrorOf;
using test::FrameOf;
using test::RawLoopbackClient;
using test::RecordingDispatch;
using Packer = msgpack::packer<msgpack::sbuffer>;

constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";

std::string Packed(const std::function<void(Packer&)>& write)
{
    msgpack::sbuffer buffer;
    Packer packer(buffer);
    write(packer);
    return std::string(buffer.data(), buffer.size());
}

std::span<const std::byte> BytesOf(const std::string& text) { return std::as_bytes(std::span(text)); }

std::string RefusalOf(RawLoopbackClient& client)
{
    const auto answer = client.ReadMessage();
    if (!answer) return "(closed without an answer)";
    if (const auto* refused = std::get_if<WireRefused>(&*answer)) return refused->Message;
    return "(another answer)";
}

std::string Hello() { return EncodeFrame(WireHello{kServerName, {}}); }

// ---- The shape of MessagePack before it is parsed ---------------------------

TEST(MessagePackShape, CountsEveryValueAndRefusesCountsTheBytesDoNotHold)
{
    struct Case {
        const char* name;
        std::string bytes;
        size_t values;       // when it is whole
        const char* error;   // else
    };
    const Case cases[] = {
        {"nil", Packed([](Packer& p) { p.pack_nil(); }), 1, nullptr},
        {"array of three nils", Packed([](Packer& p) { p.pack_array(3); p.pack_nil(); p.pack_nil(); p.pack_nil(); }), 4, nullptr},
        {"map of one pair", Packed([](Packer& p) { p.pack_map(1); p.pack_int(1); p.pack_str(1); p.pack_str_body("x", 1); }), 3,
         nullptr},
        {"every width", Packed([](Packer& p) {
             p.pack_array(9);
             p.pack_uint64(1ull << 40); p.pack_int64(-(1ll << 40)); p.pack_double(1.5); p.pack_float(2.5f);
             p.pack_str(300); p.pack_str_body(std::string(300, 'a').data(), 300);
             p.pack_bin(3); p.pack_bin_body("abc", 3);
             p.pack_ext(8, 2); p.pack_ext_body("12345678", 8);
             p.pack_ext(20, 4); p.pack_ext_body(std::string(20, 'b').data(), 20);
             p.pack_true();
         }), 10, nullptr},
        {"empty", "", 0, "Malformed frame: the message is truncated"},
        {"array of 60 million declared, none there", Packed([](Packer& p) { p.pack_array(60'000'000); }), 0,
         "Malformed frame: the message is truncated"},
        {"map of a billion declared", Packed([](Packer& p) { p.pack_map(1'000'000'000); p.pack_nil(); }), 0,
         "Malformed frame: the message is truncated"},
        {"text longer than its bytes", Packed([](Packer& p) { p.pack_str(100); p.pack_str_body("abc", 3); }), 0,
         "Malformed frame: the message is truncated"},
        {"the byte never used", std::string(1, '\xC1'), 0, "Malformed frame: parse error"},
        {"nested deeper than allowed", std::string(40, '\x91') + '\xC0', 0, "Malformed frame: values nested deeper than 36"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error) {
            EXPECT_EQ(ErrorOf<EWireError>([&] { MessagePackShapeOf(BytesOf(c.bytes), 36); }), c.error);
            continue;
        }
        const TMessagePackShape shape = MessagePackShapeOf(BytesOf(c.bytes), 36);
        EXPECT_EQ(shape.Values, c.values);
        EXPECT_EQ(shape.Bytes, c.bytes.size());
    }
}

// A Result whose value is an array of `nils` nils (with its bounds).
std::string ResultOfNils(uint32_t nils)
{
    return Packed([&](Packer& p) {
        p.pack_array(4);
        p.pack_uint32(kWireVersion);
        p.pack_uint8(static_cast<uint8_t>(WireKind::Result));
        p.pack_array(nils + 1);
        const std::string bounds("\0\0\0\0\0\0\0\0", 8);
        std::string high = bounds;
        for (int i = 0; i < 4; ++i) high[4 + i] = static_cast<char>(((nils - 1) >> (8 * (3 - i))) & 0xFF);
        p.pack_ext(8, 5);
        p.pack_ext_body(high.data(), 8);
        for (uint32_t i = 0; i < nils; ++i) p.pack_nil();
        p.pack_array(0);
    });
}

TEST(WireDecoder, AFrameOfMoreValuesThanItsLimitIsRefusedBeforeAnyIsDecoded)
{
    // Four values around the array: the message, its version and kind, the arguments.
    const uint32_t fits = static_cast<uint32_t>(kMaxFrameValues) - 6;
    const Variant decoded = std::get<WireResult>(DecodeFramePayload(BytesOf(ResultOfNils(fits)))).Value;
    EXPECT_EQ(decoded.HighBound() - decoded.LowBound() + 1, static_cast<int>(fits));
    // A megabyte of nils would decode to some 70 MiB: one value more is refused.
    EXPECT_EQ(ErrorOf<EWireError>([&] { DecodeFramePayload(BytesOf(ResultOfNils(fits + 1))); }),
              "A message of " + std::to_string(kMaxFrameValues + 1) + " values is more than the " +
                  std::to_string(kMaxFrameValues) + " a frame may hold");
    // A count the bytes do not hold is found out before the parser reserves room for it.
    const std::string liar = Packed([](Packer& p) {
        p.pack_array(3);
        p.pack_uint32(kWireVersion);
        p.pack_uint8(static_cast<uint8_t>(WireKind::Result));
        p.pack_array(50'000'000);
    });
    EXPECT_EQ(ErrorOf<EWireError>([&] { DecodeFramePayload(BytesOf(liar)); }), "Malformed frame: the message is truncated");
}

TEST(WireDecoder, TheKindOfAMessageIsReadWithoutParsingTheRest)
{
    const std::string call = EncodeFrame(WireCall{"Ping", CallKind::Method, {}, {}}).substr(kFrameHeaderBytes);
    EXPECT_EQ(PeekFrameKind(BytesOf(call)), WireKind::Call);
    EXPECT_EQ(PeekFrameKind(BytesOf(Hello().substr(kFrameHeaderBytes))), WireKind::Hello);
    // The rest may be anything: it is not read.
    EXPECT_EQ(PeekFrameKind(BytesOf(std::string("\x93\x01\x04\xC1\xC1", 5))), WireKind::Call);
    EXPECT_EQ(PeekFrameKind(BytesOf(std::string("\xDC\x00\x03\xCC\x01\xCE\x00\x00\x00\x01", 10))), WireKind::Hello);
    EXPECT_EQ(PeekFrameKind(BytesOf(std::string("\x93\xD0\x01\xD1\x00\x05", 6))), WireKind::Result);
    struct Case {
        std::string bytes;
        const char* error;
    };
    const Case refused[] = {
        {std::string("\x93\x02\x01", 3), "Protocol version 2 is not spoken here (version 1)"},
        {std::string("\x93\x01\x09", 3), "Malformed frame: unknown message kind 9"},
        {std::string("\x91\x01", 2), "Malformed frame: not a message"},
        {std::string("\xC0", 1), "Malformed frame: not a message"},
        {std::string("\x93\x01", 2), "Malformed frame: not a message"},
        {std::string("\x93\xA1x\x01", 4), "Malformed frame: the protocol version is not a number"},
        {std::string("\x93\x01\xD0\xFF", 4), "Malformed frame: the message kind is not a number"},
    };
    for (const Case& c : refused) EXPECT_EQ(ErrorOf<EWireError>([&] { PeekFrameKind(BytesOf(c.bytes)); }), c.error);
}

// ---- Before the greeting -----------------------------------------------------

class PreLogin : public ::testing::Test {
protected:
    std::shared_ptr<RecordingDispatch> double_ = RecordingDispatch::Make();
};

TEST_F(PreLogin, AGreetingIsSmallAndOfItsKindBeforeAByteOfItIsDecoded)
{
    double_->Answer("Ping", Variant(1));
    TTcpDispatchServer server(kServerName, double_);
    // A greeting of nils: refused from its header, long before its body.
    const std::string nils = Packed([](Packer& p) {
        p.pack_array(3);
        p.pack_uint32(kWireVersion);
        p.pack_uint8(static_cast<uint8_t>(WireKind::Hello));
        p.pack_array(5000);
        for (int i = 0; i < 5000; ++i) p.pack_nil();
    });
    struct Case {
        const char* name;
        std::string frame;
        std::string refusal;
    };
    const Case cases[] = {
        {"a greeting of nils", FrameOf(nils),
         "A frame of " + std::to_string(nils.size()) + " bytes is longer than the " + std::to_string(kMaxGreetingBytes) +
             " bytes allowed"},
        {"a header of 64 MiB without its body", std::string("\x04\x00\x00\x00", 4),
         "A frame of 67108864 bytes is longer than the " + std::to_string(kMaxGreetingBytes) + " bytes allowed"},
        // Its body is broken, but the kind is refused first.
        {"a call with a broken body", FrameOf(std::string("\x94\x01\x04\xC1", 4)),
         "The connection did not begin with a greeting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawLoopbackClient client(server.Port());
        client.Send(c.frame);
        EXPECT_EQ(RefusalOf(client), c.refusal);
        EXPECT_TRUE(client.ClosedByServer());
    }
    EXPECT_EQ(TTcpTransport().Connect(TConnectTarget{"127.0.0.1", server.Port(), kServerName})->Call("Ping"), Variant(1));
}

TEST_F(PreLogin, OneAddressCannotFillTheQueueOfConnectionsWaitingToBeGreeted)
{
    double_->Answer("Ping", Variant(2));
    TDispatchServerOptions options;
    options.Limits.GreetingMs = 60'000;  // silent connections are not closed for silence during the test
    options.Limits.MaxGreeting = 2;
    options.Limits.MaxGreetingPerAddress = 1;
    options.Limits.MaxWaitingPerAddress = 2;
    TTcpDispatchServer server(kServerName, [this](const TGreeting&) -> DispatchPtr { return double_; }, options);

    // From 127.0.0.2: one is greeted, two wait, the rest are closed at once.
    std::vector<std::unique_ptr<RawLoopbackClient>> silent;
    for (int i = 0; i < 3; ++i) silent.push_back(std::make_unique<RawLoopbackClient>(server.Port(), "127.0.0.2"));
    for (int i = 0; i < 3; ++i) {
        RawLoopbackClient more(server.Port(), "127.0.0.2");
        EXPECT_TRUE(more.ClosedByServer()) << i;
    }
    // Another address is greeted beside them.
    EXPECT_EQ(TTcpTransport().Connect(TConnectTarget{"127.0.0.1", server.Port(), kServerName})->Call("Ping"), Variant(2));
    // When the greeted one goes, a waiting one of its address has its turn.
    silent[0]->Close();
    silent[1]->Send(Hello());
    const auto welcome = silent[1]->ReadMessage();
    ASSERT_TRUE(welcome.has_value());
    EXPECT_TRUE(std::holds_alternative<WireWelcome>(*welcome));
}

TEST_F(PreLogin, NoWelcomeGoesToAClientWhoseGreetingTimeHasRunOut)
{
    TDispatchServerOptions options;
    options.Limits.GreetingMs = 1'000;
    std::atomic<int> made = 0;
    TTcpDispatchServer server(
        kServerName,
        [&](const TGreeting& greeting) -> DispatchPtr {
            // A login check that takes longer than the greeting may.
            while (SteadyMs() <= greeting.DeadlineMs) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++made;
            return double_;
        },
        options);
    RawLoopbackClient client(server.Port());
    client.Send(Hello());
    EXPECT_FALSE(client.ReadFrame().has_value()) << "a Welcome nobody waits for any more";
    EXPECT_EQ(made, 1);
}

TEST_F(PreLogin, ALoggedInConnectionThatStaysSilentIsClosedAfterTheIdleLimit)
{
    double_->Answer("Ping", Variant(3));
    TDispatchServerOptions options;
    options.Limits.IdleMs = 1'000;  // long enough for the call below on a loaded machine
    TTcpDispatchServer server(kServerName, [this](const TGreeting&) -> DispatchPtr { return double_; }, options);
    RawLoopbackClient client(server.Port());
    client.Send(Hello());
    ASSERT_TRUE(client.ReadMessage().has_value());
    client.Send(EncodeFrame(WireCall{"Ping", CallKind::Method, {}, {}}));
    const auto answer = client.ReadMessage();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(std::get<WireResult>(*answer).Value, Variant(3));
    EXPECT_TRUE(client.ClosedByServer());
}

}  // namespace
}  // namespace qvn
