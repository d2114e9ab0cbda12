/*
 * Tests for the list view inside the select panel: how adding rows grows and pads the columns, how
 * column widths follow the longest text in bytes, how the duplicate rule sorts and thins rows, how
 * header clicks and the sorting list order rows, and how clearing starts over. Each test works on
 * the fixture's `panel` and reads the list back through `Rows()` as rows of cell strings, so the
 * expectations can be compared as whole row lists.
 */
#include <gtest/gtest.h>

#include "controls/SelectPanelFixture.h"

namespace qvn::test {
namespace {

TOrinListView* ListOf(TSelectPanel* p) { return p->ItemList(); }

// Collects the width of each column in column order, so a test can compare every width at once.
std::vector<int> Widths(TOrinListView* list)
{
    std::vector<int> widths;
    for (int i = 0; i < list->Columns()->Count(); ++i) widths.push_back(list->Columns()->Items(i)->Width());
    return widths;
}

TEST_F(SelectPanelTest, AddItemCreatesDataColumnsAndPadsEveryRow)
{
    TOrinListView* list = ListOf(panel);
    // An empty row is refused and creates no columns.
    EXPECT_FALSE(list->AddItem({}));
    // The first row fixes the column count at its cell count, and the columns are captioned Data1,
    // Data2 and so on.
    EXPECT_TRUE(list->AddItem({"A", "x", "y"}));
    ASSERT_EQ(list->Columns()->Count(), 3);
    EXPECT_EQ(list->Columns()->Items(0)->Caption(), "Data1");
    EXPECT_EQ(list->Columns()->Items(2)->Caption(), "Data3");
    // A shorter row is padded with empty cells up to the current column count.
    EXPECT_TRUE(list->AddItem({"B"}));
    // A longer row adds columns, and the earlier rows are padded to the new count of five.
    EXPECT_TRUE(list->AddItem({"C", "1", "2", "3", "4"}));
    EXPECT_EQ(list->Columns()->Count(), 5);
    EXPECT_EQ(Rows(), (RowList{{"A", "x", "y", "", ""}, {"B", "", "", "", ""}, {"C", "1", "2", "3", "4"}}));
}

TEST_F(SelectPanelTest, AutoSizeColumnsUsesTheLongestTextInBytes)
{
    TOrinListView* list = ListOf(panel);
    // In the headless metrics a double-byte character counts as two bytes, so the six-byte second
    // cell makes column 1 30 wide. Columns 0 and 2 keep the caption's 25.
    list->AddItem({"AB", "中文字", ""});
    list->AddItem({"ABCD", "x"});
    // "W" is 5 wide; Data1..Data3 are 5 bytes.
    EXPECT_EQ(Widths(list), (std::vector<int>{25, 30, 25}));
    list->Columns()->Items(0)->SetCaption("A much longer caption");
    list->AutoSizeColumns();
    // The 21-byte caption now outgrows every cell in column 0: 21 × 5 = 105.
    EXPECT_EQ(Widths(list)[0], 21 * 5);
    // Rows deleted behind the list's back are noticed.
    list->Items()->Delete(0);
    list->AutoSizeColumns();
    // With the double-byte row gone, column 1 falls back to its caption's 5 × 5 = 25, and column 0
    // keeps the caption's 105.
    EXPECT_EQ(Widths(list), (std::vector<int>{105, 25, 25}));
}

TEST_F(SelectPanelTest, WithoutColumnsAutoSizeWidthsStay)
{
    panel->SetColumnsAutoSize(false);
    ListOf(panel)->AddItem({"A very long caption"});
    // With auto sizing off, the 19-byte cell would need 95, but the column stays at 50.
    EXPECT_EQ(Widths(ListOf(panel)), (std::vector<int>{50}));
}

// One duplicate-rule case: its name becomes the test name suffix, the rows are added in order, and
// `expected` is the list afterwards.
struct DuplicateCase {
    const char* name;
    TCheckDuplicate rule;
    std::vector<std::vector<std::string>> added;
    RowList expected;
};

class DuplicateTest : public SelectPanelTest, public ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTest, NeighboursOfEqualCaptionAreRemoved)
{
    // Discrete style is used so that the rule is applied on each AddItem, not deferred as in range
    // mode.
    panel->SetStyle(sp_Discrete);
    panel->SetCheckDuplicate(GetParam().rule);
    for (const auto& row : GetParam().added) ListOf(panel)->AddItem(row);
    EXPECT_EQ(Rows(), GetParam().expected);
}

// In SortedThenUnique, c a b a c is sorted to a a b c c, and each equal neighbour pair keeps one
// row. DoubleByteCaptions expects case folding to apply to the ASCII letter after a double-byte
// character.
const DuplicateCase kDuplicateCases[] = {
    {"CaseInsensitiveKeepsOne", cd_CaseInsensitive, {{"abc"}, {"ABC"}}, {{"abc"}}},
    {"CheckCaseKeepsBoth", cd_CheckCase, {{"abc"}, {"ABC"}}, {{"abc"}, {"ABC"}}},
    {"NoneKeepsAllUnsorted", cd_None, {{"b"}, {"a"}, {"b"}}, {{"b"}, {"a"}, {"b"}}},
    {"SortedThenUnique", cd_CheckCase, {{"c"}, {"a"}, {"b"}, {"a"}, {"c"}}, {{"a"}, {"b"}, {"c"}}},
    // The later neighbour goes: an equal row that sorts after the new one is the one deleted.
    {"LaterNeighbourGoes", cd_CheckCase, {{"a", "2"}, {"a", "1"}}, {{"a", "1"}}},
    {"EarlierNeighbourStays", cd_CheckCase, {{"a", "1"}, {"a", "2"}}, {{"a", "1"}}},
    // Only neighbours: an equal caption kept apart by a case-different one survives.
    {"OnlyNeighbours", cd_CheckCase, {{"abc", "1"}, {"ABC", "2"}, {"abc", "3"}}, {{"abc", "1"}, {"ABC", "2"}, {"abc", "3"}}},
    {"DoubleByteCaptions", cd_CaseInsensitive, {{"中a"}, {"中A"}, {"中b"}}, {{"中a"}, {"中b"}}},
};

// Names each instance after its case, for example
// Cases/DuplicateTest.NeighboursOfEqualCaptionAreRemoved/CheckCaseKeepsBoth.
INSTANTIATE_TEST_SUITE_P(Cases, DuplicateTest, ::testing::ValuesIn(kDuplicateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel starts in range style, where a new rule only sorts the list. The thinning waits for
// the next added row.
TEST_F(SelectPanelTest, SettingTheRuleOutsideRangeModeRemovesAtOnce)
{
    TOrinListView* list = ListOf(panel);
    for (const char* c : {"a", "A", "b", "a"}) list->AddItem({c});
    panel->SetCheckDuplicate(cd_CaseInsensitive);  // range mode: sorted, not yet thinned
    EXPECT_EQ(Rows(), (RowList{{"a"}, {"A"}, {"a"}, {"b"}}));
    list->AddItem({"c"});  // the next row thins the whole list
    EXPECT_EQ(Rows(), (RowList{{"a"}, {"b"}, {"c"}}));

    // With the rule off, "B" is appended unchecked. Switching to discrete and setting the
    // case-insensitive rule removes it immediately as a duplicate of "b".
    panel->SetCheckDuplicate(cd_None);
    list->AddItem({"B"});
    panel->SetStyle(sp_Discrete);
    panel->SetCheckDuplicate(cd_CaseInsensitive);
    EXPECT_EQ(Rows(), (RowList{{"a"}, {"b"}, {"c"}}));
}

TEST_F(SelectPanelTest, RowsChangedBehindTheListsBackAreCheckedAgain)
{
    panel->SetStyle(sp_Discrete);
    panel->SetCheckDuplicate(cd_CheckCase);
    TOrinListView* list = ListOf(panel);
    for (const char* c : {"a", "b", "c"}) list->AddItem({c});
    // Renaming "b" gives a a c without any check. The next AddItem checks the whole list again and
    // drops one "a".
    list->Items()->Item(1)->SetCaption("a");  // the list keeps itself sorted
    list->AddItem({"d"});
    EXPECT_EQ(Rows(), (RowList{{"a"}, {"c"}, {"d"}}));
}

TEST_F(SelectPanelTest, HeaderClicksSortByColumnAndFlipTheDirection)
{
    panel->SetStyle(sp_Discrete);
    panel->SetShowColumnHeader(true);
    TOrinListView* list = ListOf(panel);
    list->AddItem({"b", "2", "x"});
    list->AddItem({"a", "3", "x"});
    list->AddItem({"c", "1", "y"});
    list->AddItem({"A", "3", "w"});
    // A click in the middle of the column's header, as a person sorts the list.
    auto click = [&](int column) {
        int left = 0;
        for (int i = 0; i < column; ++i) left += list->Columns()->Items(i)->Width();
        ASSERT_TRUE(robot.ClickAt(list, Point(left + list->Columns()->Items(column)->Width() / 2, 1)));
    };
    // Sorting by column 1 ascending orders the values 1, 2, 3, 3.
    click(1);
    EXPECT_EQ(Rows(), (RowList{{"c", "1", "y"}, {"b", "2", "x"}, {"a", "3", "x"}, {"A", "3", "w"}}));
    EXPECT_EQ(panel->SortColumn(), 1);
    // A second click on the same column flips the direction to descending.
    click(1);
    EXPECT_FALSE(panel->SortAscending());
    EXPECT_EQ(Rows()[0], (std::vector<std::string>{"a", "3", "x"}));
    click(2);  // ties: the caption, then column 1
    EXPECT_EQ(Rows(), (RowList{{"A", "3", "w"}, {"a", "3", "x"}, {"b", "2", "x"}, {"c", "1", "y"}}));
}

TEST_F(SelectPanelTest, SortingListPlacesNewRowsByTheWholeRow)
{
    // With the sorting list on, each row is inserted in order. The expected order puts "" first
    // and "a" before "B", and "B" goes ahead of "b", which matches its second cell 1 against 2.
    panel->SetSortListBox(true);
    TOrinListView* list = ListOf(panel);
    list->AddItem({"b", "2"});
    list->AddItem({"B", "1"});
    list->AddItem({"a", "9"});
    list->AddItem({"", "0"});
    EXPECT_EQ(Rows(), (RowList{{"", "0"}, {"a", "9"}, {"B", "1"}, {"b", "2"}}));
}

TEST_F(SelectPanelTest, ClearItemsStartsOver)
{
    TOrinListView* list = ListOf(panel);
    list->AddItem({"A", "1", "2"});
    // Clearing drops the columns as well as the rows, so the one-cell row that follows is not
    // padded to three cells.
    list->ClearItems();
    list->AddItem({"B"});
    EXPECT_EQ(Rows(), (RowList{{"B"}}));
}

}  // namespace
}  // namespace qvn::test
