#pragma once
// The dynamic date rule of one date condition: how its value moves with the
// run day of a periodic job. Rules travel as texts of fields separated by
// character 3; the scheme store keeps them in the same form.

#include <optional>
#include <string>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

// One date's rule: so many weeks or months from the run day, then the first
// or last day of that month or week, or so many days more.
struct DateRuleSide {
    bool Active = false;
    std::string Offset = "0";  // weeks or months, -99..99
    int Unit = 0;              // 0 weeks, 1 months
    int Mode = 0;              // 0 plus or minus Days, 1 first day, 2 last day
    std::string Days = "0";    // -999..999

    friend bool operator==(const DateRuleSide&, const DateRuleSide&) = default;
};

struct DateRule {
    bool Range = false;
    std::string Name;  // control name of the condition
    DateRuleSide From;  // the single date's rule, or the from-date's of a range
    DateRuleSide To;    // the to-date's rule of a range
    char Kind = 'D';    // 'D' full date, 'M' year-month

    friend bool operator==(const DateRule&, const DateRule&) = default;
};

inline constexpr int kRuleOffsetLimit = 99;
inline constexpr int kRuleDaysLimit = 999;

// The text a rule spin edit stands for: its trimmed integer, kept within
// -Limit..Limit; "0" for an empty, half-typed ("-") or non-numeric text.
std::string RuleSpinText(const std::string& text, int limit);

// "1" or "0", the name, the sides' fields and the kind, joined by character
// 3; the spin texts are packed as RuleSpinText gives them.
std::string PackDateRule(const DateRule& rule);
// Nullopt unless the text has exactly the fields of a single (8) or range
// (13) rule with flags "Y"/"N", unit 0..1, mode 0..2 and kind "D"/"M".
std::optional<DateRule> ParseDateRule(const std::string& text);

// The rule array D a periodic job carries: [n, rule 1 .. rule n], each rule
// packed and followed by character 3 and the position (in Captions, an array
// of [caption, control name] pairs) of its condition; the k-th rule of a
// name takes the k-th position of that name. Rules that are malformed or
// whose condition has no such position are left out, and n counts the rest.
Variant BuildDateRuleArray(const std::vector<std::string>& rules, const Variant& captions);
// The index of the first well-formed active rule that BuildDateRuleArray
// would leave out for want of a position: a job sent without it would run
// with dates that never move. Nullopt when every active rule has its place.
std::optional<size_t> FirstUnplacedActiveRule(const std::vector<std::string>& rules, const Variant& captions);

}  // namespace qvn
