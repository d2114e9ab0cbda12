/*
 * Tests a string grid in which each column can carry its own editor: an edit with a button, a pick
 * list, or a check box that holds one of two texts. The fixture builds a shown form with a default
 * OK button and a 4x3 grid. It sets editors on columns 0, 2 and 3 and writes every OnSetEditText,
 * OnEditButtonClick and OK click into the shared log. Each test can then check both the cell texts
 * and the order of the events. Most input goes through the robot's clicks and keys once the grid
 * has focus, and a few steps call the grid directly.
 */
#include <gtest/gtest.h>

#include "support/ErrorOf.h"
#include "vcl/Button.h"
#include "vcl/PropAccess.h"
#include "vcl/StringAlignGrid.h"
#include "VclTestKit.h"

namespace qvn::test {
namespace {

// A grid as a receivers list lays it out: a lookup column, a plain one, a
// pick list and a check box, one header row, no fixed column, the editor
// always shown.
class StringAlignGridTest : public VclTest {
protected:
    // The editors are set after SetColCount(4) because SetColEditor raises for a column at or
    // beyond the count, as the last test shows.
    void SetUp() override
    {
        form = NewShownForm("frm");
        ok = new TButton(form);
        ok->SetParent(form);
        // As the default button, OK takes an Enter that no focused control uses; the pick list
        // test relies on this in its last check.
        ok->SetDefault(true);
        ok->OnClick = TNotifyEvent::From([this](TObject*) { log.push_back("ok"); });
        grid = new TStringAlignGrid(form);
        grid->SetParent(form);
        grid->SetColCount(4);
        grid->SetRowCount(3);
        grid->SetFixedCols(0);
        // goAlwaysShowEditor keeps an editor open on the current cell, so EditButtonRect has a
        // size right after FocusCell, with no typing first.
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
        grid->SetColEditor(0, TColumnEditor::EditButton());
        TStringList kinds;
        // The pick list has two lines, index 0 and index 1; the pick list test moves down to index
        // 1 and types "1" to reach index 0.
        kinds.SetText("1.system\n5.portal");
        grid->SetColEditor(2, TColumnEditor::PickListOf(kinds));
        grid->SetColEditor(3, TColumnEditor::CheckBox("Y", "N"));
        grid->SetCells(3, 0, "Msg");
        grid->OnSetEditText = TSetEditEvent::From([this](TObject*, int c, int r, const AnsiString& v) {
            log.push_back("set " + std::to_string(c) + "," + std::to_string(r) + "=" + v);
        });
        grid->OnEditButtonClick = TNotifyEvent::From([this](TObject*) {
            // The entry reads Col and Row at the moment of the click, so it records whose button
            // fired.
            log.push_back("button " + std::to_string(grid->Col()) + "," + std::to_string(grid->Row()));
        });
        robot.Focus(grid);
    }

    // Centre of a rectangle, used to click in the middle of the edit button.
    TPoint Middle(TRect r) const { return Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2); }
    // A point two pixels inside the cell's top-left corner, well away from the button that sits at
    // the cell's right edge, so a click there lands on the cell itself.
    TPoint CellText(int col, int row) const
    {
        const TRect r = grid->CellRect(col, row);
        return Point(r.Left + 2, r.Top + 2);
    }

    TForm* form = nullptr;
    TButton* ok = nullptr;
    TStringAlignGrid* grid = nullptr;
};

TEST_F(StringAlignGridTest, CheckBoxCellsReadAsTheirValuesAndToggleByClickAndSpace)
{
    // "maybe" is neither "Y" nor "N"; the next check expects it to read back as "N".
    grid->SetCells(3, 2, "maybe");
    EXPECT_EQ(grid->Cells(3, 0), "Msg") << "the header keeps its text";
    // Row 1 was never written and row 2 holds unknown text, yet both read "N"; only header row 0
    // keeps its plain text.
    EXPECT_EQ(grid->Cols(3)->CommaText(), "Msg,N,N") << "empty and unknown texts read as unchecked";
    grid->SetRowCount(4);
    EXPECT_EQ(grid->Cells(3, 3), "N") << "a new row";

    // A single click toggles the value even though the cell was not current.
    robot.ClickAt(grid, CellText(3, 1));
    EXPECT_EQ(grid->Cells(3, 1), "Y") << "one click on a cell that was not current";
    robot.PressKey(VK_SPACE);
    EXPECT_EQ(grid->Cells(3, 1), "N");
    // Typing "Y" is refused as well, so only a click or Space changes a check box cell.
    robot.Type(grid, "Yx");
    EXPECT_EQ(grid->Cells(3, 1), "N") << "other characters are refused";
    // Each toggle fires OnSetEditText once with the new value, and the refused keys fire nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"set 3,1=Y", "set 3,1=N"}));

    // Without goEditing the click still moves the current row to 2, but Space no longer toggles.
    grid->SetOptions(grid->Options() - TGridOptions{goEditing});
    robot.ClickAt(grid, CellText(3, 2));
    robot.PressKey(VK_SPACE);
    EXPECT_EQ(grid->Cells(3, 2), "N") << "a grid that cannot be edited";
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(StringAlignGridTest, EditButtonOfTheCurrentCellFiresItsEvent)
{
    grid->FocusCell(0, 2);
    // The button is expected flush with the cell's right edge, as tall as the cell and wider than
    // zero.
    const TRect button = grid->EditButtonRect();
    const TRect cell = grid->CellRect(0, 2);
    EXPECT_EQ(button.Right, cell.Right);
    EXPECT_EQ(button.Height(), cell.Height());
    EXPECT_GT(button.Width(), 0);
    robot.ClickAt(grid, Middle(button));
    robot.ClickAt(grid, CellText(0, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"button 0,2"})) << "only the button fires it";

    // The column has a button but keeps an ordinary text edit, so typed text goes into the cell.
    robot.Type(grid, "u01");
    EXPECT_EQ(grid->Cells(0, 2), "u01") << "the cell is still an edit";

    grid->FocusCell(1, 2);
    EXPECT_EQ(grid->EditButtonRect(), TRect{}) << "a plain column has none";
    grid->FocusCell(0, 1);
    // Row select gives the grid no cell editor, so the button rectangle is empty.
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    EXPECT_EQ(grid->EditButtonRect(), TRect{}) << "no editor, no button";
    // With no editor, PressEditButton must add no "button" entry; the expected count covers what
    // the earlier steps logged.
    grid->PressEditButton();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(StringAlignGridTest, PickListCellsTakeOnlyTheirLines)
{
    grid->FocusCell(2, 1);
    // Alt+Down opens the list; the cell is empty, so no line is selected yet (-1).
    robot.PressKey(VK_DOWN, {ssAlt});
    ASSERT_TRUE(grid->PickListDroppedDown());
    EXPECT_EQ(grid->PickListIndex(), -1);
    // Three Downs from -1 go to 0, then 1, and stay at 1 because the list has only two lines.
    robot.PressKey(VK_DOWN);
    robot.PressKey(VK_DOWN);
    robot.PressKey(VK_DOWN);
    EXPECT_EQ(grid->PickListIndex(), 1) << "held at the last line";
    // Enter copies the selected line into the cell and closes the list; the grid's row stays 1
    // because the list took the arrow keys.
    robot.PressKey(VK_RETURN);
    EXPECT_FALSE(grid->PickListDroppedDown());
    EXPECT_EQ(grid->Cells(2, 1), "5.portal");
    EXPECT_EQ(grid->Row(), 1) << "the list had the arrows";

    // A click on the button reopens the list at the line that matches the cell's text.
    robot.ClickAt(grid, Middle(grid->EditButtonRect()));
    EXPECT_EQ(grid->PickListIndex(), 1) << "opens at the cell's line";
    robot.PressKey(VK_UP);
    robot.PressKey(VK_ESCAPE);
    EXPECT_EQ(grid->Cells(2, 1), "5.portal") << "Esc picks nothing";

    // "1" picks the line that begins with it; the next key, "x", matches no line and leaves the
    // cell unchanged.
    robot.Type(grid, "1");
    EXPECT_EQ(grid->Cells(2, 1), "1.system") << "the initial picks";
    robot.Type(grid, "x");
    EXPECT_EQ(grid->Cells(2, 1), "1.system");

    grid->SetPickListDroppedDown(true);
    // Index 2 is one past the last line, so nothing is picked and the list stays open.
    grid->PickListSelect(2);
    EXPECT_TRUE(grid->PickListDroppedDown()) << "a bad index does nothing";
    grid->FocusCell(2, 2);
    EXPECT_FALSE(grid->PickListDroppedDown()) << "another cell closes it";
    // Only the two picks that changed the text fired OnSetEditText; the Esc and the refused key
    // did not.
    EXPECT_EQ(log, (std::vector<std::string>{"set 2,1=5.portal", "set 2,1=1.system"}));
    robot.PressKey(VK_RETURN);
    EXPECT_EQ(log.back(), "ok") << "a closed list leaves Enter to the default button";
}

TEST_F(StringAlignGridTest, HintOfACellComesFromItsEvent)
{
    grid->SetHint("grid");
    // An empty hint from the handler gives an empty hint for that cell, not the grid's own Hint;
    // the grid's Hint appears only outside the cells.
    grid->OnGetCellHint = TCellHintEvent::From([](TObject*, int col, int row, AnsiString& hint) {
        hint = col == 0 && row > 0 ? "[F2] lookup" : "";
    });
    EXPECT_EQ(grid->HintAt(CellText(0, 1)), "[F2] lookup");
    EXPECT_EQ(grid->HintAt(CellText(0, 0)), "");
    EXPECT_EQ(grid->HintAt(CellText(1, 2)), "");
    EXPECT_EQ(grid->HintAt(Point(5000, 5)), "grid") << "outside the cells";
    // HintAt works through any TControl; a control with no cells returns its own Hint.
    TControl* plain = ok;
    EXPECT_EQ(plain->HintAt(Point(1, 1)), plain->Hint());
}

TEST_F(StringAlignGridTest, ColumnEditorsFollowTheColumns)
{
    // Column 4 is one past the last of four columns, so setting its editor raises.
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetColEditor(4, TColumnEditor::EditButton()); }),
              "Grid index out of range");
    // A read with an index out of range gives a plain text editor instead of raising.
    EXPECT_EQ(grid->ColEditor(-1).Kind, ceText);
    // Shrinking to two columns and growing back keeps column 0's editor but drops column 3's
    // editor and its text.
    grid->SetColCount(2);
    grid->SetColCount(4);
    EXPECT_EQ(grid->ColEditor(0).Kind, ceEditButton);
    EXPECT_EQ(grid->ColEditor(3).Kind, ceText) << "a column that came back starts plain";
    EXPECT_EQ(grid->Cells(3, 1), "");
    EXPECT_TRUE(HasPropByName(grid, "OnEditButtonClick"));
    EXPECT_TRUE(HasPropByName(grid, "OnGetCellHint"));
    EXPECT_TRUE(grid->InheritsFrom(TStringGrid::StaticClassInfo()));
}

}  // namespace
}  // namespace qvn::test
