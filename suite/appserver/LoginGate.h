#pragma once
// Password checks are expensive on purpose (PasswordHash.h: some 64 MiB and
// a tenth of a second each), so only a few run at once: a login takes a slot,
// and when none is free it waits its turn, in order, until its own deadline
// and never past it. A flood of logins then costs a bounded amount of memory
// and leaves the slots to logins in turn instead of to whoever is fastest.

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>

namespace qvn {

class TLoginGate {
public:
    explicit TLoginGate(int slots);
    TLoginGate(const TLoginGate&) = delete;
    TLoginGate& operator=(const TLoginGate&) = delete;

    // Held while a password is checked; gives its slot back when it goes.
    class TSlot {
    public:
        explicit TSlot(TLoginGate* gate = nullptr) : gate_(gate) {}
        TSlot(TSlot&& other) noexcept : gate_(other.gate_) { other.gate_ = nullptr; }
        TSlot& operator=(TSlot&&) = delete;
        ~TSlot();
        explicit operator bool() const { return gate_ != nullptr; }

    private:
        TLoginGate* gate_;
    };

    // A slot, or an empty one when deadlineMs (SteadyMs, TcpDispatchServer.h)
    // passes while the login waits.
    TSlot Enter(int64_t deadlineMs);

    int Waiting() const;

private:
    void Leave();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int free_;
    std::list<uint64_t> queue_;  // the waiting logins' numbers, first come first
    uint64_t next_ = 0;
};

}  // namespace qvn
