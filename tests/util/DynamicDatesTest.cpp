/*
 * Checks the dynamic date helpers. ShiftDynamicDate moves a base date by months, or by weeks plus
 * days, and can then snap to an edge. WeekEdgeDate picks the Sunday or Saturday of a shifted week.
 * ApplyDynamicDates rewrites entries of a request's values from setting texts, which Setting,
 * Single and Request build. The shifting helpers raise EConvertError on counts that are not
 * integers, while ApplyDynamicDates reports any failure as an empty text.
 */
#include "util/DynamicDates.h"

#include <gtest/gtest.h>

#include "support/VariantPrinting.h"

#include <initializer_list>

#include "platform/Exceptions.h"

namespace qvn {
namespace {

// Puts the \x03 character only between fields, so {"a", "b"} gives "a\x03b" and an empty list
// gives an empty text. An empty first field adds no separator before the next one.
std::string Setting(std::initializer_list<const char*> fields)
{
    std::string text;
    for (const char* f : fields) {
        if (!text.empty()) text += '\x03';
        text += f;
    }
    return text;
}

// A single-date item setting V[index] by the rule (amount, month flag, edge, days).
std::string Single(const char* dynamic, const char* amount, const char* flag, const char* edge, const char* days,
                   const char* kind, const char* index)
{
    // A leading 1 marks a single-date item, where range items start with 0. The settings put edge
    // before days, while ShiftDynamicDate takes days before edge.
    return Setting({"1", "\xC8\xD5\xC6\xDA", dynamic, amount, flag, edge, days, kind, index});
}

Variant Request(Variant values, std::initializer_list<std::string> settings)
{
    // Bounds 0 to n give n + 1 slots: slot 0 holds the count and slots 1 to n hold the texts, so
    // no settings yields one slot holding 0.
    Variant s = VarArrayCreate(0, static_cast<int>(settings.size()));
    s[0] = static_cast<int>(settings.size());
    int i = 1;
    for (const auto& text : settings) s[i++] = Variant(text);
    return VarArrayOf({"report", values, Variant(), s});
}

TEST(ShiftDynamicDateTest, RulesFromABaseDate)
{
    // 31 January 2024 is a Wednesday.
    struct Case { const char* base; const char* amount; const char* flag; const char* days; const char* edge; const char* expected; };
    // Worked cases: one month after 31 January clamps to 29 February, and 3 more days give 3
    // March, so months apply before days. With flag 0 the amount counts weeks, so 1 week plus 2
    // days lands on 9 February. A year-month base moves by months only: 13 months after January
    // 2024 is February 2025. A malformed or empty base, or a shift beyond the calendar, yields an
    // empty text instead of raising.
    const Case cases[] = {
        {"202401", "-1", "1", "0", "0", "202312"},     // year-month base: months only
        {"202401", "13", "0", "5", "1", "202502"},
        {"20240131", "-1", "1", "0", "0", "20231231"},
        {"20240131", "1", "1", "0", "0", "20240229"},
        {"20240131", "1", "1", "3", "0", "20240303"},
        {"20240131", "0", "1", "9", "1", "20240101"},  // first day of the month
        {"20240131", "1", "1", "9", "2", "20240229"},  // last day of the month
        {"20240131", "1", "1", "9", "7", "20240229"},  // another edge: the shifted date itself
        {"20240131", "0", "0", "0", "1", "20240128"},  // Sunday of this week
        {"20240131", "0", "0", "0", "2", "20240203"},  // Saturday of this week
        {"20240131", "-1", "0", "0", "1", "20240121"},
        {"20240131", "1", "0", "2", "0", "20240209"},  // 7 * weeks + days
        {"20240131", "0", "0", "-31", "0", "20231231"},
        {"", "1", "1", "0", "0", ""},
        {"2024013x", "1", "1", "0", "1", ""},
        {"20240131", "400000000", "0", "0", "0", ""},  // beyond the calendar, no overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShiftDynamicDate(c.base, c.amount, c.flag, c.days, c.edge), c.expected)
            << c.base << ' ' << c.amount << ' ' << c.flag << ' ' << c.days << ' ' << c.edge;
}

TEST(ShiftDynamicDateTest, CountsThatAreNoNumbersRaise)
{
    EXPECT_THROW(ShiftDynamicDate("202401", "x", "1", "0", "0"), EConvertError);
    EXPECT_THROW(ShiftDynamicDate("20240131", "1.5", "1", "0", "0"), EConvertError);
    EXPECT_THROW(ShiftDynamicDate("20240131", "1", "1", "", "0"), EConvertError);
    EXPECT_THROW(ShiftDynamicDate("20240131", "1", "0", "abc", "0"), EConvertError);
    EXPECT_THROW(WeekEdgeDate("20240131", "one", "1"), EConvertError);
    // A bad count raises even with an empty base, so the count is read before an empty base can
    // give its empty result.
    EXPECT_THROW(WeekEdgeDate("", "one", "1"), EConvertError);
}

TEST(WeekEdgeDateTest, SundayOrSaturdayOfTheShiftedWeek)
{
    // Edge 1 picks the week's Sunday and edge 2 its Saturday, so the week of 20240131 runs from 28
    // January to 3 February.
    EXPECT_EQ(WeekEdgeDate("20240131", "0", "1"), "20240128");
    EXPECT_EQ(WeekEdgeDate("20240131", "0", "2"), "20240203");
    EXPECT_EQ(WeekEdgeDate("20240128", "1", "1"), "20240204");  // a Sunday stays the week's start
    // An edge text other than 1, here x, also yields the Saturday: one week before 3 February is
    // 27 January.
    EXPECT_EQ(WeekEdgeDate("20240203", "-1", "x"), "20240127");  // a Saturday stays the week's end
    EXPECT_EQ(WeekEdgeDate("", "1", "1"), "");
}

TEST(ApplyDynamicDatesTest, SingleItemsRewriteTheirParameter)
{
    const Variant values = VarArrayOf({"keep", "old", "old", "old", "old"});
    // With base 20240131: slot 1, all zeros, keeps the base. Slot 2 moves one month back and,
    // being kind M, is written as 202312. Slot 3 snaps to the month's last day. Slot 4 has flag N
    // and keeps old, and slot 0 has no setting at all.
    const Variant result = ApplyDynamicDates(
        Request(values, {Single("Y", "0", "1", "0", "0", "D", "1"),     // all zero: the base itself
                         Single("Y", "-1", "1", "0", "0", "M", "2"),    // year-month item
                         Single("Y", "0", "1", "2", "0", "D", "3"),     // last day of the month
                         Single("N", "5", "1", "0", "0", "D", "4")}),   // not dynamic: unchanged
        "20240131");
    ASSERT_TRUE(result.IsArray());
    EXPECT_EQ(result, VarArrayOf({"keep", "20240131", "202312", "20240131", "old"}));
}

TEST(ApplyDynamicDatesTest, RangeItemsRewriteTheirEnds)
{
    const Variant pair = VarArrayOf({"name", "from", "to"});
    // A range setting holds 0, a name, a from rule (dynamic, amount, flag, edge, days), a to rule
    // in the same five fields, then the kind and the index. Here the from end snaps to the month's
    // first day and the to end to its last.
    const std::string thisMonth =
        Setting({"0", "c", "Y", "0", "1", "1", "0", "Y", "0", "1", "2", "0", "D", "0"});
    // The from rule is not dynamic, so only the to end moves: one week back is 24 January, whose
    // Saturday is 27 January.
    const std::string lastWeekToOnly =
        Setting({"0", "c", "N", "0", "1", "1", "0", "Y", "-1", "0", "2", "0", "D", "1"});
    // Kind M writes year-months: two months back gives 202311 and zero months gives 202401.
    const std::string yearMonths =
        Setting({"0", "c", "Y", "-2", "1", "0", "0", "Y", "0", "0", "0", "0", "M", "2"});
    const Variant result =
        ApplyDynamicDates(Request(VarArrayOf({pair, pair, pair}), {thisMonth, lastWeekToOnly, yearMonths}), "20240131");
    ASSERT_TRUE(result.IsArray());
    EXPECT_EQ(result[0], VarArrayOf({"name", "20240101", "20240131"}));
    EXPECT_EQ(result[1], VarArrayOf({"name", "from", "20240127"}));
    EXPECT_EQ(result[2], VarArrayOf({"name", "202311", "202401"}));
}

TEST(ApplyDynamicDatesTest, RangeRulesLeaveAListOfRowsAlone)
{
    // The entry led by \x05 with row arrays stays as it is under a range rule, while the \x04
    // entry next to it is rewritten.
    const Variant list = VarArrayOf({"\x05", VarArrayOf({"A001", "Supplier"}), VarArrayOf({"A002", "Other"})});
    const Variant range = VarArrayOf({"\x04", "from", "to"});
    const std::string rule = Setting({"0", "c", "Y", "0", "1", "1", "0", "Y", "0", "1", "2", "0", "D", "0"});
    const std::string nextRule = Setting({"0", "c", "Y", "0", "1", "1", "0", "Y", "0", "1", "2", "0", "D", "1"});
    EXPECT_EQ(ApplyDynamicDates(Request(VarArrayOf({list, range}), {rule, nextRule}), "20240131"),
              VarArrayOf({list, VarArrayOf({"\x04", "20240101", "20240131"})}));
}

TEST(ApplyDynamicDatesTest, AnEmptyBaseEmptiesEveryDynamicItem)
{
    // An empty base is not a failure. Each dynamic single item and each dynamic range end becomes
    // an empty text, the N item keeps c, and the non-dynamic to end keeps t.
    const Variant result = ApplyDynamicDates(
        Request(VarArrayOf({"a", "b", "c", VarArrayOf({"n", "f", "t"})}),
                {Single("Y", "0", "1", "0", "0", "D", "0"), Single("Y", "3", "0", "0", "1", "D", "1"),
                 Single("N", "3", "1", "0", "0", "D", "2"),
                 Setting({"0", "c", "Y", "-1", "1", "0", "0", "N", "0", "0", "0", "0", "M", "3"})}),
        "");
    EXPECT_EQ(result, VarArrayOf({"", "", "c", VarArrayOf({"n", "", "t"})}));
}

TEST(ApplyDynamicDatesTest, NoSettingsLeavesTheValues)
{
    const Variant values = VarArrayOf({"a", 1});
    EXPECT_EQ(ApplyDynamicDates(Request(values, {}), "20240131"), values);
}

TEST(ApplyDynamicDatesTest, AnyFailureGivesAnEmptyText)
{
    const Variant values = VarArrayOf({"a", "b"});
    Variant countAsText = Request(values, {Single("Y", "1", "1", "0", "0", "D", "0")});
    // A count that is not a number makes the whole request fail.
    countAsText[3][0] = "abc";
    Variant tooManyCounted = Request(values, {Single("Y", "1", "1", "0", "0", "D", "0")});
    // A count of 2 with only one setting text fails as well.
    tooManyCounted[3][0] = 2;
    // Index 5 lies outside the two values whatever the dynamic flag says, so the bounds are
    // checked regardless of that flag.
    const Variant cases[] = {
        Request(values, {Single("Y", "x", "1", "0", "0", "D", "0")}),   // amount is no number
        Request(values, {Single("Y", "1", "1", "0", "z", "D", "0")}),   // days is no number
        Request(values, {Single("Y", "1", "1", "0", "0", "D", "5")}),   // index outside V
        Request(values, {Single("N", "1", "1", "0", "0", "D", "5")}),   // even when not dynamic
        Request(values, {Single("Y", "1", "1", "0", "0", "D", "one")}), // index is no number
        Request(values, {Setting({"0", "c", "Y", "0", "1", "1", "0", "N", "0", "0", "0", "0", "D", "0"})}),  // pair is a text
        Request(Variant("abc"), {}),                                    // V is no array
        countAsText,
        tooManyCounted,
        VarArrayOf({"report", values}),                                 // no settings element
        Variant("not a request"),
        Variant(),
    };
    for (const auto& request : cases) {
        const Variant result = ApplyDynamicDates(request, "20240131");
        // Checking the String type tells an empty text apart from an empty variant or from
        // unchanged values.
        EXPECT_EQ(result.Type(), VarType::String) << VarDebugText(request);
        EXPECT_EQ(result.ToString(), "") << VarDebugText(request);
    }
}

}  // namespace
}  // namespace qvn
