/*
 * Packs and parses the field texts of dynamic date rules and pairs each rule with the position of
 * its condition in a caption array. Flag and ChoiceIndex check single fields, and AppendSide and
 * ReadSide write and read the five fields of one side. PlaceRules does the name-to-position
 * matching that both BuildDateRuleArray and FirstUnplacedActiveRule use, so the two agree on which
 * rules are left out.
 */
#include "batch/DateRule.h"

#include <algorithm>
#include <map>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/Fields.h"

namespace qvn {

namespace {

// A single rule has the leading flag, the name, five side fields and the kind: 1 + 1 + 5 + 1 = 8.
// A range adds five more for the to-side, making 13.
constexpr int SingleFieldCount = 8;
constexpr int RangeFieldCount = 13;

std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    const int n = CountFields(text, kFieldSep);
    for (int i = 1; i <= n; ++i) fields.push_back(GetField(text, kFieldSep, i));
    return fields;
}

std::optional<int> ChoiceIndex(const std::string& text, int high)
{
    int n = 0;
    if (!TryStrToInt(text, n) || n < 0 || n > high) return std::nullopt;
    return n;
}

std::optional<bool> Flag(const std::string& text)
{
    if (text == "Y") return true;
    if (text == "N") return false;
    return std::nullopt;
}

void AppendSide(std::string& text, const DateRuleSide& side)
{
    // Each side adds five fields, each preceded by the separator, and the spin texts are
    // normalised again on the way out.
    for (const std::string& f : {std::string(side.Active ? "Y" : "N"), RuleSpinText(side.Offset, kRuleOffsetLimit),
                                 IntToStr(side.Unit), IntToStr(side.Mode), RuleSpinText(side.Days, kRuleDaysLimit)})
        text += kFieldSep + f;
}

// Fields First .. First + 4 of a rule text.
std::optional<DateRuleSide> ReadSide(const std::vector<std::string>& f, size_t first)
{
    const auto active = Flag(f[first]);
    const auto unit = ChoiceIndex(f[first + 2], 1);
    const auto mode = ChoiceIndex(f[first + 3], 2);
    if (!active || !unit || !mode) return std::nullopt;
    return DateRuleSide{*active, RuleSpinText(f[first + 1], kRuleOffsetLimit), *unit, *mode,
                        RuleSpinText(f[first + 4], kRuleDaysLimit)};
}

// The positions of each control name in the captions, in order.
std::map<std::string, std::vector<int>> PositionsByName(const Variant& captions)
{
    std::map<std::string, std::vector<int>> positions;
    if (captions.DimCount() != 1) return positions;
    for (int j = captions.LowBound(); j <= captions.HighBound(); ++j) {
        try {
            // Index 1 of a pair is the control name; an entry that raises an Exception on reading
            // is skipped, and its index gets no position.
            positions[captions[j][1].ToString()].push_back(j);
        } catch (const Exception&) {
            // not a caption pair: no condition at this position
        }
    }
    return positions;
}

}  // namespace

std::string RuleSpinText(const std::string& text, int limit)
{
    int64_t n = 0;
    // The text is read as 64-bit before clamping, so a value beyond int range still clamps;
    // '1000000' with limit 999 gives '999', and '-' gives '0'.
    if (!TryStrToInt64(TrimText(text), n)) return "0";
    return IntToStr(static_cast<int>(std::clamp<int64_t>(n, -limit, limit)));
}

std::string PackDateRule(const DateRule& rule)
{
    std::string text = rule.Range ? "0" : "1";
    text += kFieldSep + rule.Name;
    AppendSide(text, rule.From);
    if (rule.Range) AppendSide(text, rule.To);
    text += kFieldSep + std::string(1, rule.Kind);
    return text;
}

std::optional<DateRule> ParseDateRule(const std::string& text)
{
    const std::vector<std::string> f = SplitFields(text);
    if (f.empty() || (f[0] != "0" && f[0] != "1")) return std::nullopt;
    DateRule rule;
    rule.Range = f[0] == "0";
    // The count is checked before any field is indexed, so ReadSide never reads past the end.
    if (f.size() != static_cast<size_t>(rule.Range ? RangeFieldCount : SingleFieldCount)) return std::nullopt;
    rule.Name = f[1];
    const std::string& kind = f.back();
    if (kind != "D" && kind != "M") return std::nullopt;
    rule.Kind = kind[0];
    const auto from = ReadSide(f, 2);
    if (!from) return std::nullopt;
    rule.From = *from;
    if (rule.Range) {
        const auto to = ReadSide(f, 7);
        if (!to) return std::nullopt;
        rule.To = *to;
    }
    return rule;
}

namespace {

struct PlacedRule {
    std::optional<DateRule> Rule;  // nullopt when the text is malformed
    std::optional<int> Position;   // nullopt when its condition has no position left
};

// Each rule with the position of its condition: the k-th rule of a name takes
// the k-th position of that name, and a rule takes its position even when it
// is malformed, so that the rules after it keep theirs.
std::vector<PlacedRule> PlaceRules(const std::vector<std::string>& rules, const Variant& captions)
{
    const auto positions = PositionsByName(captions);
    std::map<std::string, size_t> taken;
    std::vector<PlacedRule> placed;
    placed.reserve(rules.size());
    for (const std::string& text : rules) {
        const std::string name = GetField(text, kFieldSep, 2);
        const auto found = positions.find(name);
        // The counter moves on even when the name has no positions or the rule is malformed. With
        // rules A, B, A and A at positions 2 and 5, the first A takes 2 and the second A takes 5.
        const size_t k = taken[name]++;
        PlacedRule p{ParseDateRule(text), std::nullopt};
        if (found != positions.end() && k < found->second.size()) p.Position = found->second[k];
        placed.push_back(std::move(p));
    }
    return placed;
}

}  // namespace

Variant BuildDateRuleArray(const std::vector<std::string>& rules, const Variant& captions)
{
    // Slot 0 holds the count and is filled in once the rules are placed; three rules with one
    // unplaced give [2, rule, rule].
    std::vector<Variant> packed{Variant(0)};
    for (const PlacedRule& p : PlaceRules(rules, captions))
        if (p.Rule && p.Position) packed.emplace_back(PackDateRule(*p.Rule) + kFieldSep + IntToStr(*p.Position));
    packed[0] = Variant(static_cast<int>(packed.size()) - 1);
    return VarArrayOf(std::move(packed));
}

std::optional<size_t> FirstUnplacedActiveRule(const std::vector<std::string>& rules, const Variant& captions)
{
    const std::vector<PlacedRule> placed = PlaceRules(rules, captions);
    for (size_t i = 0; i < placed.size(); ++i) {
        const PlacedRule& p = placed[i];
        // Malformed rules are skipped even if their flags read as active, and rules that have a
        // position need no check.
        if (!p.Rule || p.Position) continue;
        if (p.Rule->From.Active || (p.Rule->Range && p.Rule->To.Active)) return i;
    }
    return std::nullopt;
}

}  // namespace qvn
