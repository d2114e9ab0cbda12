/*
 * Tests the text form of the panel's content. The value starts with the style name, and its fields
 * are separated by ETX. In a list, the cells of a row are separated by SOH, and each row ends with
 * EOT. Written values are checked byte for byte and read back into a fresh panel. The tests show
 * that reading keeps the panel's own style, and that bad or truncated text either changes nothing
 * or reads the missing fields as empty. They also show which failures raise exceptions and which
 * are ignored.
 */
#include <gtest/gtest.h>

#include "controls/PanelValue.h"
#include "controls/SelectPanelFixture.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

// The control characters used as separators in panel values.
const std::string ETX = "\x03", SOH = "\x01", EOT = "\x04";

TEST_F(SelectPanelTest, ListValueWritesPaddedRows)
{
    panel->SetStyle(sp_Discrete);
    // An empty list still writes the style name and its separator.
    EXPECT_EQ(panel->PanelValue(), "sp_Discrete" + ETX);
    panel->ItemList()->AddItem({"A", "1"});
    panel->ItemList()->AddItem({"B"});
    // Row B is padded to two columns, so it writes an empty cell: "B" + SOH + EOT.
    EXPECT_EQ(panel->PanelValue(), "sp_Discrete" + ETX + "A" + SOH + "1" + EOT + "B" + SOH + EOT);
}

// One round-trip case: the style and choice to set up, the range text, the rows to add, and the
// exact value expected.
struct RoundTrip {
    const char* name;
    TSelectStyle style;
    bool userChoice;
    std::string begin, end;
    RowList rows;
    std::string value;
};

class PanelValueRoundTrip : public SelectPanelTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PanelValueRoundTrip, WrittenValueReadsBackIntoAFreshPanel)
{
    const RoundTrip& c = GetParam();
    // Applies the case's style and choice, so the copy is set up like the original before it
    // reads.
    auto fill = [&](TSelectPanel* p) {
        p->SetStyle(c.style);
        p->SetUserChoice(c.userChoice);
    };
    fill(panel);
    SetRange(c.begin, c.end);
    for (const auto& row : c.rows) panel->ItemList()->AddItem(row);
    const std::string value = panel->PanelValue();
    EXPECT_EQ(value, c.value);

    auto* copy = new TSelectPanel(form);
    copy->SetParent(form);
    fill(copy);
    // Reading and then writing again must reproduce the same bytes and the same range or list
    // mode.
    copy->SetPanelValue(value);
    EXPECT_EQ(copy->PanelValue(), value);
    EXPECT_EQ(copy->IsRangeMode(), panel->IsRangeMode());
}

// User-choice values add True or False after the style name, followed by either the range or the
// rows. The single-column row in ChoiceList has no SOH.
const RoundTrip kRoundTrips[] = {
    {"Range", sp_Range, true, "A01", "Z99", {}, "sp_Range" + ETX + "A01" + ETX + "Z99"},
    {"RangeEmpty", sp_Range, true, "", "", {}, "sp_Range" + ETX + ETX},
    {"List", sp_Discrete, true, "", "", {{"A", "x"}, {"B"}}, "sp_Discrete" + ETX + "A" + SOH + "x" + EOT + "B" + SOH + EOT},
    {"ListEmpty", sp_Discrete, true, "", "", {}, "sp_Discrete" + ETX},
    {"ChoiceRange", sp_UserChoice, true, "1", "9", {}, "sp_UserChoice" + ETX + "True" + ETX + "1" + ETX + "9"},
    {"ChoiceList", sp_UserChoice, false, "", "", {{"中文"}}, "sp_UserChoice" + ETX + "False" + ETX + "中文" + EOT},
};

INSTANTIATE_TEST_SUITE_P(Styles, PanelValueRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectPanelTest, ReadingKeepsThePanelsStyle)
{
    const std::string list = "sp_UserChoice" + ETX + "False" + ETX + "A" + EOT + "B" + EOT;
    // Reading never changes the panel's style. A range panel takes the rows into its hidden list.
    panel->SetPanelValue(list);  // a range panel: only its hidden list fills
    EXPECT_EQ(panel->Style(), sp_Range);
    EXPECT_TRUE(panel->IsRangeMode());
    EXPECT_EQ(Rows(), (RowList{{"A"}, {"B"}}));

    panel->SetStyle(sp_UserChoice);
    panel->SetPanelValue(list);
    EXPECT_FALSE(panel->TypeCheck()->Checked());
    EXPECT_TRUE(panel->ListPanel()->Visible());
    EXPECT_EQ(Rows(), (RowList{{"A"}, {"B"}}));

    // A range value sets the edits without moving a user-choice panel to sp_Range.
    panel->SetPanelValue("sp_Range" + ETX + "x" + ETX + "y");  // a range value fills the edits whatever the style
    EXPECT_EQ(panel->BeginEdit()->Text(), "x");
    EXPECT_EQ(panel->Style(), sp_UserChoice);
}

TEST_F(SelectPanelTest, BadValuesChangeNothingOrReadWhatIsThere)
{
    SetRange("keep", "this");
    panel->ItemList()->AddItem({"row"});
    const std::string unchanged = panel->PanelValue();
    // The cases are an empty value, an unknown or wrongly cased style name, other separators, a
    // value of separators only, and separators in the wrong order.
    for (const std::string& bad : {std::string(), std::string("sp_Bogus") + ETX + "a" + ETX + "b", std::string("SP_RANGE") + ETX + "a",
                                   std::string("sp_Range,a,b"), std::string("sp_Range;a;b"), std::string(ETX + ETX + ETX),
                                   std::string("\x04\x01\x03")}) {
        panel->SetPanelValue(bad);
        EXPECT_EQ(panel->PanelValue(), unchanged) << bad;
    }
    EXPECT_EQ(Rows(), (RowList{{"row"}}));
}

TEST_F(SelectPanelTest, UserChoiceWordOtherThanTrueReadsTheRows)
{
    panel->SetStyle(sp_UserChoice);
    struct Case { std::string choice; bool userChoice; };
    // The choice word is read without regard to case or surrounding spaces, and 1 and 0 are
    // accepted. Anything other than true selects the list.
    const Case cases[] = {{"False", false}, {"true", true}, {"1", true}, {"0", false}, {" TRUE ", true}};
    for (const Case& c : cases) {
        SetRange("old", "old");
        // Only the rows are read: the stray ETX ends them, and the trailing range field is not
        // read into the begin edit.
        panel->SetPanelValue("sp_UserChoice" + ETX + c.choice + ETX + "A" + SOH + "1" + EOT + ETX + "end");
        EXPECT_EQ(panel->UserChoice(), c.userChoice) << c.choice;
        EXPECT_EQ(Rows(), (RowList{{"A", "1"}})) << c.choice;
        EXPECT_EQ(panel->BeginEdit()->Text(), "old") << c.choice;
    }
}

TEST_F(SelectPanelTest, UnreadableUserChoiceWordRaisesAndChangesNothing)
{
    panel->SetStyle(sp_UserChoice);
    panel->ItemList()->AddItem({"row"});
    const std::string unchanged = panel->PanelValue();
    for (const std::string& word : {std::string("Maybe"), std::string(), std::string("Truee")}) {
        // Each unreadable word must raise an exception rather than return quietly.
        EXPECT_NE(ErrorOf<Exception>([&] { panel->SetPanelValue("sp_UserChoice" + ETX + word + ETX + "a" + ETX + "b"); }),
                  "<no error>")
            << word;
        EXPECT_EQ(panel->PanelValue(), unchanged) << word;
    }
}

TEST_F(SelectPanelTest, TruncatedValuesReadMissingFieldsAsEmpty)
{
    struct Case {
        std::string value;
        std::string begin, end;
        RowList rows;
    };
    // Empty rows between EOTs are skipped, two SOHs make a row of three empty cells, and a row cut
    // off without its EOT is still read.
    const Case cases[] = {
        {"sp_Range", "", "", {}},
        {"sp_Range" + ETX + "only", "only", "", {}},
        {"sp_Discrete", "", "", {}},
        {"sp_Discrete" + ETX + "A" + SOH + "1", "", "", {{"A", "1"}}},  // the last row lacks its EOT
        {"sp_Discrete" + ETX + EOT + EOT + "A" + EOT + EOT, "", "", {{"A"}}},
        {"sp_Discrete" + ETX + SOH + SOH + EOT, "", "", {{"", "", ""}}},
        {"sp_Discrete" + ETX + "A" + ETX + "B" + EOT, "", "", {{"A"}}},  // a stray field separator ends the rows
    };
    for (const Case& c : cases) {
        SetRange("old", "old");
        panel->SetPanelValue(c.value);
        // Values naming sp_Range are checked through the edits, and all others through the rows.
        if (c.value.rfind("sp_Range", 0) == 0) {
            EXPECT_EQ(panel->BeginEdit()->Text(), c.begin) << c.value;
            EXPECT_EQ(panel->EndEdit()->Text(), c.end) << c.value;
        } else {
            EXPECT_EQ(Rows(), c.rows) << c.value;
        }
    }
}

TEST_F(SelectPanelTest, UnreadableListRowsStopTheRestore)
{
    // A row the list refuses: a handler that rejects every insertion makes AddItem fail.
    panel->ItemList()->OnInsert = TLVDeletedEvent::From([](TObject*, TListItem*) { throw Exception("refused"); });
    // A row that the list refuses turns into the panel's own value error.
    EXPECT_EQ(ErrorOf<Exception>([&] { panel->SetPanelValue("sp_Discrete" + ETX + "A" + EOT); }), kPanelValueError);
    // The same failure in a user-choice value is ignored.
    EXPECT_EQ(ErrorOf<Exception>([&] { panel->SetPanelValue("sp_UserChoice" + ETX + "False" + ETX + "A" + EOT); }), "<no error>");
}

TEST_F(SelectPanelTest, HugeListValueReadsEveryRow)
{
    std::string rows;
    // Each row is "R" and six digits (7 bytes), then SOH, 300 x's and EOT: 309 bytes, or about 1.5
    // MB for 5000 rows.
    for (int i = 0; i < 5000; ++i) rows += "R" + std::to_string(100000 + i) + SOH + std::string(300, 'x') + EOT;
    panel->SetPanelValue("sp_Discrete" + ETX + rows);
    EXPECT_EQ(panel->ItemList()->Items()->Count(), 5000);
    // The panel stays in range style, so although it now holds all 5000 rows, it writes only its
    // empty range.
    EXPECT_EQ(panel->PanelValue(), "sp_Range" + ETX + ETX);  // a range panel writes its range
}

}  // namespace
}  // namespace qvn::test
