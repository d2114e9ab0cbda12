/*
 * Checks the text form of date rules and the arrays built from them. PackDateRule joins the fields
 * with "\x03": "1" for a single date or "0" for a range, the name, then per side its Y/N flag,
 * offset, unit, mode and days, and the kind last. Numeric texts are trimmed and clamped.
 * ParseDateRule takes back what packing wrote and gives nothing for any malformed text.
 * BuildDateRuleArray and FirstUnplacedActiveRule match each rule's name with the names in a
 * caption array, where an entry's index is the condition's position.
 */
#include "batch/DateRule.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/VariantPrinting.h"

namespace qvn {
namespace {

std::string Fields(std::initializer_list<const char*> fields)
{
    std::string text;
    // The separator goes between fields only, never before the first.
    for (const char* f : fields) text += (text.empty() ? "" : "\x03") + std::string(f);
    return text;
}

// Aggregate order: range flag, name, from side, to side, kind.
DateRule Single(const char* name, DateRuleSide side, char kind = 'D') { return DateRule{false, name, side, {}, kind}; }

TEST(DateRuleTest, PackedFieldsInTheirOrder)
{
    struct Case { DateRule rule; std::string expected; const char* why; };
    // Offsets clamp at 99 and days at ±999, so "150" packs as 99, "-1500" as -999 and
    // "99999999999" as 999; "+5" packs as 5 and "-", "" or "x1" as 0.
    const Case cases[] = {
        {Single("ed01", {true, "-1", 1, 0, "0"}, 'M'), Fields({"1", "ed01", "Y", "-1", "1", "0", "0", "M"}),
         "the year-month a month before the run month"},
        {DateRule{true, "sp02", {true, "0", 1, 1, "0"}, {false, "2", 0, 2, "-3"}, 'D'},
         Fields({"0", "sp02", "Y", "0", "1", "1", "0", "N", "2", "0", "2", "-3", "D"}), "a range"},
        {Single("ed03", {true, "-", 0, 0, ""}), Fields({"1", "ed03", "Y", "0", "0", "0", "0", "D"}),
         "half-typed and empty spin texts pack as 0"},
        {Single("ed03", {true, " 7 ", 0, 0, "+5"}), Fields({"1", "ed03", "Y", "7", "0", "0", "5", "D"}), "blanks"},
        {Single("ed03", {true, "150", 0, 0, "-1500"}), Fields({"1", "ed03", "Y", "99", "0", "0", "-999", "D"}),
         "beyond the spin edits' limits"},
        {Single("ed03", {false, "x1", 0, 0, "99999999999"}), Fields({"1", "ed03", "N", "0", "0", "0", "999", "D"}),
         "no number; a number past any integer"},
    };
    for (const auto& c : cases) EXPECT_EQ(PackDateRule(c.rule), c.expected) << c.why;
}

TEST(DateRuleTest, ParsingTakesBackWhatPackingWrote)
{
    const DateRule rules[] = {
        Single("ed01", {true, "-1", 1, 2, "0"}, 'M'),
        DateRule{true, "sp02", {true, "0", 1, 1, "0"}, {false, "2", 0, 2, "-3"}, 'D'},
    };
    for (const auto& r : rules) EXPECT_EQ(ParseDateRule(PackDateRule(r)), r) << PackDateRule(r);
    // A half-typed "-" and an empty days field parse as "0".
    EXPECT_EQ(ParseDateRule(Fields({"1", "ed01", "Y", "-", "1", "0", "", "D"}))->From,
              (DateRuleSide{true, "0", 1, 0, "0"}));
}

TEST(DateRuleTest, MalformedRuleTextsAreRefused)
{
    const std::string cases[] = {
        "",
        Fields({"1", "ed01", "Y", "-1", "1", "0", "0"}),            // a field missing
        Fields({"1", "ed01", "Y", "-1", "1", "0", "0", "D", "1"}),  // one too many (a position already added)
        Fields({"0", "sp02", "Y", "0", "1", "1", "0", "D"}),        // a range with a single date's fields
        Fields({"2", "ed01", "Y", "-1", "1", "0", "0", "D"}),       // neither single nor range
        Fields({"1", "ed01", "y", "-1", "1", "0", "0", "D"}),       // flag
        Fields({"1", "ed01", "Y", "-1", "2", "0", "0", "D"}),       // unit
        Fields({"1", "ed01", "Y", "-1", "1", "3", "0", "D"}),       // mode
        Fields({"1", "ed01", "Y", "-1", "1", "x", "0", "D"}),       // mode is no number
        Fields({"1", "ed01", "Y", "-1", "1", "0", "0", "Q"}),       // kind
        Fields({"0", "sp02", "Y", "0", "1", "1", "0", "Y", "0", "1", "1", "0", "D"}).substr(0, 20),
    };
    for (const auto& text : cases) EXPECT_FALSE(ParseDateRule(text)) << text;
}

// A 1-based array of [caption, name] pairs; the index of each pair is that name's position.
Variant Captions(std::initializer_list<const char*> names)
{
    Variant captions = VarArrayCreate(1, static_cast<int>(names.size()));
    int j = 1;
    for (const char* n : names) captions[j++] = VarArrayOf({std::string("caption ") + n, n});
    return captions;
}

TEST(DateRuleTest, TheRuleArrayNamesEachConditionsPosition)
{
    const std::string ym = Fields({"1", "ed01", "Y", "-1", "1", "0", "0", "M"});
    const std::string range = Fields({"0", "sp02", "Y", "0", "1", "1", "0", "N", "0", "1", "0", "0", "D"});
    const std::string date = Fields({"1", "ed03", "Y", "-", "0", "0", "1", "D"});
    const Variant captions = Captions({"cbo00", "ed01", "sp02", "ed03", "ed03", "chkLog"});
    struct Case { std::vector<std::string> rules; Variant expected; const char* why; };
    // First element is the count of rules placed. With {ym, range}, ed01 sits at 2 and sp02 at 3,
    // giving count 2 with "\x03" and the position appended to each rule.
    const Case cases[] = {
        {{}, VarArrayOf({0}), "no date conditions"},
        {{ym, range}, VarArrayOf({2, ym + "\x03" "2", range + "\x03" "3"}), "each rule with its position"},
        {{date, date}, VarArrayOf({2, Fields({"1", "ed03", "Y", "0", "0", "0", "1", "D", "4"}),
                                   Fields({"1", "ed03", "Y", "0", "0", "0", "1", "D", "5"})}),
         "the k-th rule of a name takes the k-th position, normalised"},
        {{Fields({"1", "edGone", "Y", "-1", "1", "0", "0", "D"}), ym}, VarArrayOf({1, ym + "\x03" "2"}),
         "a condition without a caption is left out and not counted"},
        {{date, date, date}, VarArrayOf({2, Fields({"1", "ed03", "Y", "0", "0", "0", "1", "D", "4"}),
                                         Fields({"1", "ed03", "Y", "0", "0", "0", "1", "D", "5"})}),
         "more rules than positions"},
        {{Fields({"1", "ed03", "Y", "0", "0"}), date}, VarArrayOf({1, Fields({"1", "ed03", "Y", "0", "0", "0", "1", "D", "5"})}),
         "a malformed rule is left out and keeps its position"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildDateRuleArray(c.rules, captions), c.expected) << c.why;
    EXPECT_EQ(BuildDateRuleArray({ym}, Variant()), VarArrayOf({0})) << "no captions";
    // The pair sits at index 1 of a zero-based array, and that index is its position; the element
    // that is no pair is skipped.
    EXPECT_EQ(BuildDateRuleArray({ym}, VarArrayOf({"not a pair", VarArrayOf({"c", "ed01"})})),
              VarArrayOf({1, ym + "\x03" "1"}))
        << "an element that is no pair";
}

TEST(DateRuleTest, AnActiveRuleWithoutAPositionIsFound)
{
    const Variant captions = Captions({"ed01", "sp02"});
    const std::string placed = Fields({"1", "ed01", "Y", "-1", "1", "0", "0", "M"});
    const std::string inactive = Fields({"1", "edGone", "N", "0", "0", "0", "0", "D"});
    const std::string activeSingle = Fields({"1", "edGone", "Y", "-1", "1", "0", "0", "D"});
    const std::string activeTo = Fields({"0", "spGone", "N", "0", "0", "0", "0", "Y", "0", "1", "1", "0", "D"});
    const std::string malformed = Fields({"1", "edGone", "Y", "0"});
    struct Case { std::vector<std::string> rules; std::optional<size_t> expected; const char* why; };
    // Gives the index of the first active rule whose name has no position left, or nothing.
    const Case cases[] = {
        {{placed, inactive, malformed}, std::nullopt, "an inactive or malformed rule is no refusal"},
        {{placed, inactive, activeSingle}, 2, "an active single date"},
        {{activeTo, activeSingle}, 0, "a range whose to-date alone is active"},
        {{placed, placed}, 1, "a second rule of a name with one position"},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstUnplacedActiveRule(c.rules, captions), c.expected) << c.why;
    // Without captions no rule has a position, so the first active rule, index 0, is returned.
    EXPECT_EQ(FirstUnplacedActiveRule({placed}, Variant()), std::optional<size_t>(0)) << "no captions";
}

}  // namespace
}  // namespace qvn
