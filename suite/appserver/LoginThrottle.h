#pragma once
// Failed logins are throttled per user and per address: after a few failures
// in a row, each further attempt must wait a delay that doubles with every
// failure (up to a cap), and an attempt before then is refused without its
// password being checked, even a right one, so guessing gets no faster by
// trying harder. An unknown user counts as any user does, so the throttle
// tells nothing about who exists. A success clears its user's count; an
// address's count is forgotten once it has been quiet for the longest delay.
// Only so many users and addresses are remembered: the quietest go first.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace qvn {

struct TLoginThrottleRules {
    int UserFreeFailures = 5;      // failures in a row of one user before the delays begin
    int AddressFreeFailures = 20;  // of one address (several users may share one)
    int64_t FirstDelayMs = 1'000;
    int64_t MaxDelayMs = 300'000;
    size_t MaxRemembered = 10'000;  // users and addresses each
};

class TLoginThrottle {
public:
    // nowMs: the clock the delays are counted on.
    TLoginThrottle(TLoginThrottleRules rules, std::function<int64_t()> nowMs);

    // Milliseconds until user may try from address; 0: now.
    int64_t WaitMs(const std::string& user, const std::string& address);
    // Records a failure; answers the failures in a row of the user and of the address.
    std::pair<int, int> Failed(const std::string& user, const std::string& address);
    void Succeeded(const std::string& user);

private:
    struct Record {
        int failures = 0;
        int64_t lastMs = 0;
    };
    int64_t DelayAfter(int failures, int free) const;
    int64_t WaitOf(std::map<std::string, Record>& records, const std::string& key, int free, int64_t now);
    int Count(std::map<std::string, Record>& records, const std::string& key, int64_t now);
    void Forget(std::map<std::string, Record>& records, int64_t now);

    TLoginThrottleRules rules_;
    std::function<int64_t()> nowMs_;
    std::mutex mutex_;
    std::map<std::string, Record> users_;
    std::map<std::string, Record> addresses_;
};

}  // namespace qvn
