// Logins against a flood: password checks run a few at a time and a login
// waits for its turn only until its own deadline; failed logins are throttled
// per user and per address with growing delays, and every refusal is logged.
// The throttle's clock is the test's, so no test waits for a delay to pass.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "AppServerFixture.h"
#include "LoginGate.h"
#include "LoginThrottle.h"
#include "platform/Exceptions.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

TEST(LoginThrottle, DelaysGrowWithFailuresPerUserAndPerAddressAndASuccessClearsTheUser)
{
    int64_t now = 1'000'000;
    TLoginThrottleRules rules;
    rules.UserFreeFailures = 2;
    rules.AddressFreeFailures = 4;
    rules.FirstDelayMs = 1'000;
    rules.MaxDelayMs = 4'000;
    TLoginThrottle throttle(rules, [&] { return now; });

    // The user's two free failures, then 1 s, 2 s, 4 s, and no more than 4 s.
    const int64_t expectedWait[] = {0, 0, 1'000, 2'000, 4'000, 4'000};
    for (int64_t wait : expectedWait) {
        throttle.Failed("ADMIN", "127.0.0.2");
        EXPECT_EQ(throttle.WaitMs("ADMIN", "127.0.0.9"), wait);
    }
    // Another user from another address is not held up; the address is, after its own free failures.
    EXPECT_EQ(throttle.WaitMs("U001", "127.0.0.9"), 0);
    EXPECT_EQ(throttle.WaitMs("U001", "127.0.0.2"), 2'000);
    // An unknown user counts as any: the throttle tells nothing about who exists.
    for (int i = 0; i < 3; ++i) throttle.Failed("NOBODY", "127.0.0.3");
    EXPECT_EQ(throttle.WaitMs("NOBODY", "127.0.0.4"), 1'000);

    now += 4'000;
    EXPECT_EQ(throttle.WaitMs("ADMIN", "127.0.0.9"), 0);
    throttle.Succeeded("ADMIN");
    throttle.Failed("ADMIN", "127.0.0.9");
    EXPECT_EQ(throttle.WaitMs("ADMIN", "127.0.0.9"), 0) << "a success begins a new series";
    // Quiet for longer than the longest delay: the address's series is forgotten.
    now += 10'000;
    EXPECT_EQ(throttle.Failed("U002", "127.0.0.2").second, 1);
}

TEST(LoginThrottle, RemembersOnlySoManyUsersAndAddresses)
{
    int64_t now = 0;
    TLoginThrottleRules rules;
    rules.UserFreeFailures = 0;
    rules.MaxRemembered = 100;
    TLoginThrottle throttle(rules, [&] { return now; });
    for (int i = 0; i < 10'000; ++i) {
        ++now;
        throttle.Failed("user" + std::to_string(i), "127.0.0.2");
    }
    // The latest are remembered, the quietest were forgotten.
    EXPECT_GT(throttle.WaitMs("user9999", "127.0.0.5"), 0);
    EXPECT_EQ(throttle.WaitMs("user0", "127.0.0.5"), 0);
}

TEST(LoginGate, AtMostItsSlotsAtOnceAndAWaiterGivesUpAtItsDeadline)
{
    TLoginGate gate(2);
    TLoginGate::TSlot first = gate.Enter(SteadyMs() + 60'000);
    TLoginGate::TSlot second = gate.Enter(SteadyMs() + 60'000);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // No slot is free: the third waits until its deadline, and not past it.
    EXPECT_FALSE(gate.Enter(SteadyMs() + 50));
    EXPECT_EQ(gate.Waiting(), 0);

    // A waiter gets the slot that is given back.
    std::atomic<bool> entered = false;
    std::thread waiter([&] {
        TLoginGate::TSlot slot = gate.Enter(SteadyMs() + 60'000);
        entered = static_cast<bool>(slot);
    });
    while (gate.Waiting() == 0) std::this_thread::yield();
    { TLoginGate::TSlot released = std::move(first); }
    waiter.join();
    EXPECT_TRUE(entered);
}

TEST(LoginGate, WaitersGetTheirTurnInTheOrderTheyCame)
{
    TLoginGate gate(1);
    std::optional<TLoginGate::TSlot> holder;
    holder.emplace(gate.Enter(SteadyMs() + 60'000));
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 5; ++i) {
        waiters.emplace_back([&, i] {
            TLoginGate::TSlot slot = gate.Enter(SteadyMs() + 60'000);
            std::lock_guard lock(mutex);
            order.push_back(i);
        });
        while (gate.Waiting() != i + 1) std::this_thread::yield();
    }
    holder.reset();
    for (std::thread& t : waiters) t.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

class LoginProtection : public AppServerTest {
protected:
    void Serve(TLoginThrottleRules rules)
    {
        TQvServerConfig config;
        config.ConnectionString = ConnectionString();
        config.Port = 0;
        config.Throttle = rules;
        config.NowMs = [this] { return now_.load(); };
        config.Log = [this](const std::string& line) {
            std::lock_guard lock(logMutex_);
            log_.push_back(line);
        };
        server_.reset();
        server_ = std::make_unique<TQvServer>(config);
    }
    std::vector<std::string> Log()
    {
        std::lock_guard lock(logMutex_);
        return log_;
    }

    std::atomic<int64_t> now_ = 5'000'000;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

TEST_P(LoginProtection, FailedLoginsAreThrottledAndLoggedAndEvenTheRightPasswordWaitsItsTurn)
{
    TLoginThrottleRules rules;
    rules.UserFreeFailures = 3;
    rules.FirstDelayMs = 2'000;
    Serve(rules);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ErrorOf<Exception>([&] { Connect({"QVN", "ADMIN", "guess" + std::to_string(i)}); }),
                  "Login refused: wrong user, password or company")
            << i;
    // The fourth failure (the first beyond the free ones) began a delay of 2 s: the right password waits too.
    EXPECT_EQ(ErrorOf<Exception>([&] { Connect(); }), "Login refused: too many failed logins; try again in 2 s");
    now_ += 2'000;
    EXPECT_NO_THROW(Connect());

    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "login of user \"ADMIN\" of company \"QVN\" from 127.0.0.1 refused: wrong user, password or "
                      "company (1 failed for the user, 1 for the address)");
    EXPECT_EQ(log[4], "login of user \"ADMIN\" of company \"QVN\" from 127.0.0.1 refused unchecked: too many failed "
                      "logins, 2 s to wait");
}

TEST_P(LoginProtection, ALogLineShowsNoControlCharactersAClientSent)
{
    Serve(TLoginThrottleRules{});
    EXPECT_ANY_THROW(Connect({"QVN", "EVIL\nqvserver: login of user \"ADMIN\" accepted", "x"}));
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].find('\n'), std::string::npos);
}

QVN_INSTANTIATE_DB_TEST(LoginProtection);

}  // namespace
}  // namespace qvn::test
