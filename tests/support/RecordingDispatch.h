#pragma once
// A dispatch object that stands in for a remote party: it records every call
// (member, call kind, copies of the arguments as they came in), answers from a
// script, raises where told to, and writes by-reference arguments back.
// Member names compare without regard to ASCII case, as automation names do.

#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dispatch.h"
#include "platform/Variant.h"

namespace qvn::test {

struct RecordedCall {
    std::string member;
    CallKind kind = CallKind::Method;
    std::vector<Variant> args;  // as passed in, before any write-back
};

class RecordingDispatch : public Dispatch {
public:
    // Computes an answer; may write the by-reference arguments.
    using Handler = std::function<Variant(std::span<Variant> args)>;

    // Every call of member answers result (replaces earlier scripts of it).
    RecordingDispatch& Answer(std::string_view member, Variant result);
    // The next call of member answers result; queued answers go first, in order.
    RecordingDispatch& AnswerOnce(std::string_view member, Variant result);
    // Every call of member raises EOleError(message).
    RecordingDispatch& Raise(std::string_view member, std::string message);
    // Every call of member runs handler.
    RecordingDispatch& On(std::string_view member, Handler handler);
    // Every call of member writes value into argument index before answering.
    RecordingDispatch& WriteBack(std::string_view member, size_t index, Variant value);
    // Members without a script answer Empty instead of raising as unknown.
    RecordingDispatch& AnswerEmptyToUnknown(bool on = true);

    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override;

    const std::vector<RecordedCall>& Calls() const { return calls_; }
    std::vector<RecordedCall> CallsTo(std::string_view member) const;
    // The members called, in order: a quick picture of a call sequence.
    std::vector<std::string> Members() const;
    void ClearCalls() { calls_.clear(); }

    // A new double held as the variant a form keeps.
    static std::shared_ptr<RecordingDispatch> Make() { return std::make_shared<RecordingDispatch>(); }

private:
    struct Script {
        std::string member;
        std::deque<Variant> once;
        Handler always;
        std::vector<std::pair<size_t, Variant>> writeBacks;
    };
    Script& ScriptOf(std::string_view member);
    Script* FindScript(std::string_view member);

    std::vector<Script> scripts_;
    std::vector<RecordedCall> calls_;
    bool emptyToUnknown_ = false;
};

}  // namespace qvn::test
