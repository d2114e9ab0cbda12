/*
 * Keeps failure records in two maps, one by user and one by address, under one mutex. Failed
 * counts into both at the same instant; WaitMs turns each record into the time left and answers
 * the longer; Succeeded drops only the user's record. Every time comes from the injected clock.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace qvn {

TLoginThrottle::TLoginThrottle(TLoginThrottleRules rules, std::function<int64_t()> nowMs)
    : rules_(rules), nowMs_(std::move(nowMs))
{
}

int64_t TLoginThrottle::DelayAfter(int failures, int free) const
{
    // With the defaults (5 free, 1 s first), 6 failures wait 1 s, 7 wait 2 s, 8 wait 4 s, and 15
    // reach the 300 s cap. Doubling stops at the cap, so delay cannot overflow.
    if (failures <= free) return 0;
    int64_t delay = rules_.FirstDelayMs;
    for (int i = free + 1; i < failures && delay < rules_.MaxDelayMs; ++i) delay *= 2;
    return std::min(delay, rules_.MaxDelayMs);
}

int64_t TLoginThrottle::WaitOf(std::map<std::string, Record>& records, const std::string& key, int free, int64_t now)
{
    const auto it = records.find(key);
    if (it == records.end()) return 0;
    // The wait runs from the last failure; an unknown key or a delay already over gives 0.
    return std::max<int64_t>(0, it->second.lastMs + DelayAfter(it->second.failures, free) - now);
}

int64_t TLoginThrottle::WaitMs(const std::string& user, const std::string& address)
{
    std::lock_guard lock(mutex_);
    const int64_t now = nowMs_();
    return std::max(WaitOf(users_, user, rules_.UserFreeFailures, now),
                    WaitOf(addresses_, address, rules_.AddressFreeFailures, now));
}

int TLoginThrottle::Count(std::map<std::string, Record>& records, const std::string& key, int64_t now)
{
    // Only a new key in a full map makes room first; a key already known never evicts another.
    if (records.size() >= rules_.MaxRemembered && !records.count(key)) Forget(records, now);
    Record& record = records[key];
    // Quiet for longer than the longest delay: a new series begins.
    if (record.failures > 0 && now - record.lastMs > rules_.MaxDelayMs) record.failures = 0;
    ++record.failures;
    record.lastMs = now;
    return record.failures;
}

void TLoginThrottle::Forget(std::map<std::string, Record>& records, int64_t now)
{
    // Records quiet past the longest delay would restart their series anyway, so they go first;
    // only if none was quiet is the single oldest one dropped.
    std::erase_if(records, [&](const auto& entry) { return now - entry.second.lastMs > rules_.MaxDelayMs; });
    if (records.size() < rules_.MaxRemembered) return;
    auto quietest = std::min_element(records.begin(), records.end(),
                                     [](const auto& a, const auto& b) { return a.second.lastMs < b.second.lastMs; });
    records.erase(quietest);
}

std::pair<int, int> TLoginThrottle::Failed(const std::string& user, const std::string& address)
{
    std::lock_guard lock(mutex_);
    const int64_t now = nowMs_();
    return {Count(users_, user, now), Count(addresses_, address, now)};
}

void TLoginThrottle::Succeeded(const std::string& user)
{
    std::lock_guard lock(mutex_);
    // The address record stays, so one address's failures keep counting across users.
    users_.erase(user);
}

}  // namespace qvn
