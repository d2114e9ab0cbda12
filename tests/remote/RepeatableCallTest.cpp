// A submission whose answer is lost on the wire is sent once more, on a new
// connection and under the same key of the client's making, so the server can
// answer what the first one stored; other calls are never sent twice.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exceptions.h"
#include "remote/TcpDispatchServer.h"
#include "remote/TcpTransport.h"
#include "remote/WireError.h"
#include "remote/WireMessages.h"

namespace qvn {
namespace {

constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";

// Answers its first call only after the client gave up waiting; records every call with its key.
class SlowFirstAnswer : public Dispatch {
public:
    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override
    {
        return InvokeRepeatable(member, kind, args, {});
    }
    Variant InvokeRepeatable(std::string_view member, CallKind, std::span<Variant>, const std::string& key) override
    {
        bool first;
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::string(member) + " " + key);
            first = calls_.size() == 1;
        }
        if (first) std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return Variant(std::string("00000042"));
    }
    std::vector<std::string> Calls()
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

TEST(RepeatableCallTest, ASubmissionWhoseAnswerIsLostIsSentAgainUnderItsKey)
{
    auto server = std::make_shared<SlowFirstAnswer>();
    TTcpDispatchServer listener(kServerName, server);
    TTcpTimeouts timeouts;
    timeouts.CallMs = 200;
    DispatchPtr proxy = TTcpTransport(timeouts).Connect({"127.0.0.1", listener.Port(), kServerName});
    EXPECT_EQ(proxy->Call("Request", {Variant(1)}).ToString(), "00000042");
    const auto calls = server->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], calls[1]) << "the repeat carries the first call's key";
    EXPECT_GT(calls[0].size(), std::string("Request ").size() + 16) << calls[0];
    // Each submission has a key of its own.
    EXPECT_EQ(proxy->Call("Request1", {Variant(1), Variant("pc")}).ToString(), "00000042");
    EXPECT_NE(server->Calls().back(), calls[0]);
}

TEST(RepeatableCallTest, OtherCallsAreNeverSentTwice)
{
    auto server = std::make_shared<SlowFirstAnswer>();
    TTcpDispatchServer listener(kServerName, server);
    TTcpTimeouts timeouts;
    timeouts.CallMs = 200;
    DispatchPtr proxy = TTcpTransport(timeouts).Connect({"127.0.0.1", listener.Port(), kServerName});
    EXPECT_THROW(proxy->Call("InsertConTable", {Variant(1)}), EWireError);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(server->Calls(), std::vector<std::string>{"InsertConTable "});
}

TEST(RepeatableCallTest, TheKeyTravelsOnlyWithCallsThatHaveOne)
{
    const WireCall keyed{"Request", CallKind::Method, {Variant(1)}, "abc-123"};
    const WireCall plain{"GetPower", CallKind::Method, {Variant(1)}, {}};
    for (const WireCall& call : {keyed, plain}) {
        const std::string frame = EncodeFrame(call);
        const auto decoded = DecodeFramePayload(std::as_bytes(std::span(frame)).subspan(kFrameHeaderBytes));
        const auto* back = std::get_if<WireCall>(&decoded);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->RequestKey, call.RequestKey);
        EXPECT_EQ(back->Member, call.Member);
    }
}

}  // namespace
}  // namespace qvn
