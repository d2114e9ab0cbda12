/*
 * Implements a scriptable dispatch double. Each member name, matched ignoring ASCII case, has one
 * script of queued one-shot results, a standing handler and write-backs into argument slots.
 * Invoke records every call first and then applies the script. The setup methods return the object
 * so calls can be chained.
 */
#include "RecordingDispatch.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn::test {

RecordingDispatch::Script* RecordingDispatch::FindScript(std::string_view member)
{
    for (auto& s : scripts_) {
        if (SameIdentAscii(s.member, member)) return &s;
    }
    return nullptr;
}

RecordingDispatch::Script& RecordingDispatch::ScriptOf(std::string_view member)
{
    if (Script* s = FindScript(member)) return *s;
    // A script is made on a member's first mention; later setup calls for that name, in any case,
    // edit the same script.
    scripts_.push_back(Script{std::string(member), {}, {}, {}});
    return scripts_.back();
}

RecordingDispatch& RecordingDispatch::Answer(std::string_view member, Variant result)
{
    // The result is captured by value and returned on every call; Answer, Raise and On each
    // replace the standing handler, so the last one set wins.
    ScriptOf(member).always = [result](std::span<Variant>) { return result; };
    return *this;
}

RecordingDispatch& RecordingDispatch::AnswerOnce(std::string_view member, Variant result)
{
    ScriptOf(member).once.push_back(std::move(result));
    return *this;
}

RecordingDispatch& RecordingDispatch::Raise(std::string_view member, std::string message)
{
    ScriptOf(member).always = [message](std::span<Variant>) -> Variant { throw EOleError(message); };
    return *this;
}

RecordingDispatch& RecordingDispatch::On(std::string_view member, Handler handler)
{
    ScriptOf(member).always = std::move(handler);
    return *this;
}

RecordingDispatch& RecordingDispatch::WriteBack(std::string_view member, size_t index, Variant value)
{
    ScriptOf(member).writeBacks.emplace_back(index, std::move(value));
    return *this;
}

RecordingDispatch& RecordingDispatch::AnswerEmptyToUnknown(bool on)
{
    emptyToUnknown_ = on;
    return *this;
}

Variant RecordingDispatch::Invoke(std::string_view member, CallKind kind, std::span<Variant> args)
{
    // Recorded before the lookup, so calls to unknown members and calls that raise still appear,
    // with the arguments as passed, before any write-back.
    calls_.push_back(RecordedCall{std::string(member), kind, std::vector<Variant>(args.begin(), args.end())});
    Script* s = FindScript(member);
    if (!s) {
        if (emptyToUnknown_) return Variant();
        RaiseUnknownMember(member);
    }
    for (auto& [index, value] : s->writeBacks) {
        // Write-backs run on every call, before a result is chosen; one whose index lies beyond
        // the arguments is skipped.
        if (index < args.size()) args[index] = value;
    }
    // One-shot results come first, in the order given: AnswerOnce(1), AnswerOnce(2), Answer(0)
    // yields 1, 2, then 0 on each later call.
    if (!s->once.empty()) {
        Variant v = std::move(s->once.front());
        s->once.pop_front();
        return v;
    }
    if (s->always) return s->always(args);
    // Reached when a script has only write-backs or used-up one-shot results: an empty Variant if
    // enabled, otherwise the unknown-member error.
    if (emptyToUnknown_) return Variant();
    RaiseUnknownMember(member);
}

std::vector<RecordedCall> RecordingDispatch::CallsTo(std::string_view member) const
{
    std::vector<RecordedCall> out;
    for (const auto& c : calls_) {
        // Matches ignoring ASCII case and keeps call order.
        if (SameIdentAscii(c.member, member)) out.push_back(c);
    }
    return out;
}

std::vector<std::string> RecordingDispatch::Members() const
{
    std::vector<std::string> out;
    out.reserve(calls_.size());
    // Keeps each member name as spelled in the call, repeats included.
    for (const auto& c : calls_) out.push_back(c.member);
    return out;
}

}  // namespace qvn::test
