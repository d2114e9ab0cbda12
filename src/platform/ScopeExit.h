#pragma once
// Undoes a temporary state change however the scope is left: a flag that
// guards against re-entry, an update count, a suppressed notification.
//
//     updating_ = true;
//     const ScopeExit done([this] { updating_ = false; });
//
// The action may raise when the scope ends normally (EndUpdate fires change
// handlers, for instance), and the caller sees that exception. When the scope
// is left by an exception, the action still runs; should it raise as well,
// its exception is dropped so that the first one, the cause, reaches the
// caller (two exceptions at once would end the process).

#include <concepts>
#include <exception>
#include <utility>

namespace qvn {

template <std::invocable F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F action) : action_(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    ~ScopeExit() noexcept(false)
    {
        if (std::uncaught_exceptions() == exceptionsAtEntry_) {
            action_();
            return;
        }
        try {
            action_();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the cause is already on its way
        }
    }

private:
    F action_;
    int exceptionsAtEntry_ = std::uncaught_exceptions();
};

}  // namespace qvn
