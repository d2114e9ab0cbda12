#include "LoginGate.h"

#include <algorithm>
#include <chrono>

namespace qvn {

TLoginGate::TLoginGate(int slots) : free_(std::max(1, slots)) {}

TLoginGate::TSlot::~TSlot()
{
    if (gate_) gate_->Leave();
}

TLoginGate::TSlot TLoginGate::Enter(int64_t deadlineMs)
{
    const std::chrono::steady_clock::time_point deadline{std::chrono::milliseconds(deadlineMs)};
    std::unique_lock lock(mutex_);
    const auto mine = queue_.insert(queue_.end(), next_++);
    const bool turn = changed_.wait_until(lock, deadline, [&] { return free_ > 0 && queue_.begin() == mine; });
    queue_.erase(mine);
    // The next in line may be able to go now (a slot was free, or this one gave up its place).
    changed_.notify_all();
    if (!turn) return TSlot();
    --free_;
    return TSlot(this);
}

void TLoginGate::Leave()
{
    {
        std::lock_guard lock(mutex_);
        ++free_;
    }
    changed_.notify_all();
}

int TLoginGate::Waiting() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

}  // namespace qvn
