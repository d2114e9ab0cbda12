/*
 * Tests the base string grid: a cell store sized by ColCount and RowCount, range checks, string
 * lists over single columns and rows, row deletion, movement of the current cell by keys and
 * mouse, editing, sizes, painting and published properties. The fixture fills each of the 4x3
 * cells with its own "col,row" text, so any value read back shows which cell it came from. The
 * tests expect the grid to start with one fixed column and one fixed row, so the current cell
 * begins at (1,1) and column 0 cannot be selected.
 */
#include <gtest/gtest.h>

#include "support/ErrorOf.h"
#include "vcl/Grids.h"
#include "vcl/PropAccess.h"
#include "VclTestKit.h"

namespace qvn::test {
namespace {

class StringGridTest : public VclTest {
protected:
    void SetUp() override
    {
        form = NewShownForm("frm");
        grid = new TStringGrid(form);
        grid->SetName("grid");
        grid->SetParent(form);
        grid->SetColCount(4);
        grid->SetRowCount(3);
        // Row-major fill: cell (c, r) holds the text "c,r", for example "2,1".
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, std::to_string(c) + "," + std::to_string(r));
    }
    TForm* form = nullptr;
    TStringGrid* grid = nullptr;
};

TEST_F(StringGridTest, ResizingKeepsTheCellsStillInside)
{
    // Two columns drop columns 2 and 3; five rows add rows 3 and 4, which start empty.
    grid->SetColCount(2);
    grid->SetRowCount(5);
    EXPECT_EQ(grid->Cells(1, 2), "1,2");
    EXPECT_EQ(grid->Cells(1, 4), "");
    EXPECT_EQ(grid->Cells(3, 0), "") << "outside now";
    grid->SetColCount(4);
    EXPECT_EQ(grid->Cells(3, 0), "") << "a column that came back starts empty";
    EXPECT_EQ(grid->Cells(0, 0), "0,0");
    // A row count of 0 is raised to 1, and the fixed rows drop from 1 to 0 so one row is left that
    // can be selected.
    grid->SetRowCount(0);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0) << "fixed rows shrink to leave one row";
    EXPECT_EQ(grid->Row(), 0);
}

// A size beyond the limit is refused before anything changes: the counts
// always match the cell store behind them.
TEST_F(StringGridTest, OversizedCountsAreRefusedAndLeaveTheGridAsItWas)
{
    // Two fixed columns here make the later shrink to two columns push FixedCols down to 1.
    grid->SetFixedCols(2);
    // 100000 columns by 3 rows is accepted; the cases below multiply past the limit.
    grid->SetColCount(100000);
    EXPECT_EQ(grid->ColCount(), 100000);
    grid->SetCells(99999, 2, "far");
    struct Case { const char* prop; int value; };
    // Each case would give too many cells: 100000 rows by 100000 columns, or a count of the
    // largest int.
    const Case cases[] = {{"RowCount", 100000}, {"ColCount", 2147483647}, {"RowCount", 2147483647}};
    for (const Case& c : cases) {
        // The property path reaches the same check as the setter, so it raises the same error.
        EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { SetPropPath(grid, c.prop, Variant(c.value)); }),
                  "Grid too large for operation")
            << c.prop << "=" << c.value;
        EXPECT_EQ(grid->ColCount(), 100000);
        EXPECT_EQ(grid->RowCount(), 3);
    }
    EXPECT_EQ(grid->Cells(99999, 2), "far");
    EXPECT_EQ(grid->Cells(1, 2), "1,2");
    grid->SetCells(3, 2, "written");
    grid->SetColCount(2);  // the next resize reads only cells that exist
    EXPECT_EQ(grid->Cells(1, 2), "1,2");
    // A fixed count must stay below the column count, so two columns allow at most one fixed
    // column.
    EXPECT_EQ(grid->FixedCols(), 1);
    // A language file or a path that fails leaves the control as it was.
    EXPECT_FALSE(TrySetPropPath(grid, "ColCount", Variant(2147483647)));
    EXPECT_EQ(grid->ColCount(), 2);
}

TEST_F(StringGridTest, BadIndexesGiveNeutralReadsAndRaisingWrites)
{
    const std::string range = "Grid index out of range";
    // Reads out of range give neutral values: an empty text, a null object, the default width.
    EXPECT_EQ(grid->Cells(-1, 0), "");
    EXPECT_EQ(grid->Objects(4, 0), nullptr);
    EXPECT_EQ(grid->ColWidths(9), grid->DefaultColWidth());
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetCells(4, 0, "x"); }), range);
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetColWidths(4, 10); }), range);
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetRowHeights(-1, 10); }), range);
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->Cols(4); }), range);
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->Rows(3); }), range);
    // Column 0 is fixed, so it cannot be the current column.
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetCol(0); }), range) << "a fixed column";
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetRow(3); }), range);
    // With 4 columns, at most 3 may be fixed; 4 is refused with its own message.
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetFixedCols(4); }),
              "Fixed column count must be less than column count");
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetFixedRows(3); }), "Fixed row count must be less than row count");
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->SetFixedRows(-1); }), range);
}

TEST_F(StringGridTest, ColumnsAndRowsAreStringListsOverTheCells)
{
    // The returned list is a live view: a Put writes into the grid cell, and a Clear empties the
    // cells.
    TStrings* col2 = grid->Cols(2);
    EXPECT_EQ(col2->Count(), 3);
    EXPECT_EQ(col2->Get(1), "2,1");
    col2->Put(0, "head");
    EXPECT_EQ(grid->Cells(2, 0), "head");
    TStrings* row1 = grid->Rows(1);
    EXPECT_EQ(row1->Count(), 4);
    // Every cell text holds a comma, so CommaText quotes each item.
    EXPECT_EQ(row1->CommaText(), "\"0,1\",\"1,1\",\"2,1\",\"3,1\"");
    row1->Clear();
    EXPECT_EQ(grid->Cells(3, 1), "");
    // After Clear, Add writes into the row's cells in order and returns the index it used; the
    // empty text is expected to read back from the cell as a single blank.
    EXPECT_EQ(row1->Add("first"), 0);
    EXPECT_EQ(row1->Add(""), 1) << "an empty text still takes a line";
    EXPECT_EQ(grid->Cells(1, 1), " ");
    // A row has one line per column, so Insert, which would add a line, raises.
    EXPECT_NE(ErrorOf<EInvalidGridOperation>([&] { row1->Insert(0, "x"); }), "<no error>");

    TStringList source;
    source.SetCommaText("a,b");
    // SetRows copies the two source lines into the first cells and leaves the rest of the row
    // empty.
    grid->SetRows(2, source);
    EXPECT_EQ(grid->Rows(2)->CommaText(), "a,b,,");

    grid->SetColCount(2);
    // The view kept from before the shrink now reports no lines, and Get on it raises a string
    // list error.
    EXPECT_EQ(col2->Count(), 0) << "a kept list of a removed column is empty";
    EXPECT_NE(ErrorOf<EStringListError>([&] { col2->Get(0); }), "<no error>");
}

TEST_F(StringGridTest, DeletingARowMovesTheRowsBelowUp)
{
    // Row 2 gets height 30 so the check after the deletion can show the height moving with its
    // row.
    grid->SetRowHeights(2, 30);
    // The current cell is on the row being deleted; afterwards the row that moved up into its
    // place is current.
    grid->FocusCell(3, 1);
    grid->DeleteRow(1);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Rows(1)->CommaText(), "\"0,2\",\"1,2\",\"2,2\",\"3,2\"");
    EXPECT_EQ(grid->RowHeights(1), 30) << "the height moves with its row";
    EXPECT_EQ(grid->Row(), 1) << "the current cell is on the row that moved up";
    EXPECT_EQ(ErrorOf<EInvalidGridOperation>([&] { grid->DeleteRow(2); }), "Grid index out of range");

    // Deleting down to a single row drops the fixed rows to 0.
    grid->DeleteRow(1);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0) << "as with any smaller row count";
    EXPECT_EQ(grid->Cells(0, 0), "0,0");
    // Deleting the only remaining row is ignored, so the grid never has zero rows.
    grid->DeleteRow(0);
    EXPECT_EQ(grid->RowCount(), 1) << "the last row stays";
    EXPECT_EQ(grid->Cells(0, 0), "0,0");
}

TEST_F(StringGridTest, CurrentCellMovesByKeysAndOnSelectCellCanRefuse)
{
    robot.Focus(grid);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    const struct {
        Word key;
        TShiftState shift;
        int col, row;
    } steps[] = {
        {VK_RIGHT, {}, 2, 1}, {VK_DOWN, {}, 2, 2},         {VK_DOWN, {}, 2, 2}, {VK_END, {}, 3, 2},
        {VK_HOME, {}, 1, 2},  {VK_HOME, {ssCtrl}, 1, 1},   {VK_LEFT, {}, 1, 1},
    };
    // From (1,1): Right gives (2,1) and Down gives (2,2); the second Down stays on the last row;
    // End goes to column 3 and Home to column 1; Ctrl+Home goes to (1,1); Left stays because
    // column 0 is fixed.
    for (const auto& s : steps) {
        robot.PressKey(s.key, s.shift);
        EXPECT_EQ(grid->Col(), s.col) << "key " << s.key;
        EXPECT_EQ(grid->Row(), s.row) << "key " << s.key;
    }
    EXPECT_TRUE(grid->Focused());

    // The handler refuses column 3, so FocusCell returns false and the current cell stays where it
    // was.
    grid->OnSelectCell = TSelectCellEvent::From([](TObject*, int col, int, bool& ok) { ok = col != 3; });
    EXPECT_FALSE(grid->FocusCell(3, 2));
    EXPECT_EQ(grid->Col(), 1);
    const TRect cell = grid->CellRect(2, 2);
    // A raw button-down message at cell (2,2) moves the current cell there, because the handler
    // allows column 2.
    Application->SendMessage(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(cell.Left + 1, cell.Top + 1));
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(StringGridTest, TabMovesThroughCellsOnlyWithGoTabs)
{
    auto* after = new TTestEdit(form, form, "after");
    robot.Focus(grid);
    // Without goTabs, Tab leaves the grid for the next control.
    robot.PressKey(VK_TAB);
    EXPECT_EQ(form->ActiveControl(), after);
    grid->SetOptions(grid->Options() + TGridOptions{goTabs});
    robot.Focus(grid);
    grid->FocusCell(3, 1);
    // With goTabs, Tab from the last column wraps to the first non-fixed column of the next row.
    robot.PressKey(VK_TAB);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2) << "wraps to the next row";
    EXPECT_TRUE(grid->Focused());
}

TEST_F(StringGridTest, TypingEditsTheCurrentCellWithGoEditing)
{
    // Without goEditing, typed keys leave the cell unchanged.
    robot.Type(grid, "typed");
    EXPECT_EQ(grid->Cells(1, 1), "1,1") << "not editable";
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    std::string seen;
    grid->OnSetEditText = TSetEditEvent::From([&](TObject*, int c, int r, const AnsiString& v) {
        seen = std::to_string(c) + std::to_string(r) + v;
    });
    grid->FocusCell(2, 1);
    robot.Type(grid, "typed");
    EXPECT_EQ(grid->Cells(2, 1), "typed");
    // The event gets the current cell's column, row and the new text.
    EXPECT_EQ(seen, "21typed");
    EXPECT_EQ(grid->Text(), "typed");
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(StringGridTest, SizesAndRowSelect)
{
    grid->SetColWidths(1, 100);
    grid->SetDefaultRowHeight(18);
    EXPECT_EQ(grid->ColWidths(1), 100);
    EXPECT_EQ(grid->RowHeights(2), 18);
    // Worked: left = 64 (column 0 at the default width) + 1 (grid line) + 100 (column 1) + 1 =
    // 166; top = 18 (row 0) + 1; size is the default width 64 by height 18.
    EXPECT_EQ(grid->CellRect(2, 1), Bounds(64 + 1 + 100 + 1, 18 + 1, 64, 18));
    grid->SetDefaultColWidth(50);
    EXPECT_EQ(grid->ColWidths(1), 50) << "a new default resets every column";
    int col = -1, row = -1;
    // A point outside the cells gives false from MouseToCell.
    EXPECT_FALSE(grid->MouseToCell(5000, 5, col, row));
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    // Row select widens the selection to every non-fixed column (1 to 3) of the current row 1.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 1}));
}

TEST_F(StringGridTest, DrawCellVisitsEveryCellWithItsState)
{
    std::vector<std::string> drawn;
    grid->SetRowCount(2);
    grid->SetColCount(2);
    grid->OnDrawCell = TDrawCellEvent::From([&](TObject*, int c, int r, const TRect&, TGridDrawState s) {
        drawn.push_back(std::to_string(c) + std::to_string(r) + (s.Contains(gdFixed) ? "F" : "") +
                        (s.Contains(gdSelected) ? "S" : ""));
    });
    TCanvas canvas;
    grid->PaintCells(canvas);
    // Cells are visited row by row; the cells of row 0 and column 0 are flagged fixed, and the
    // single other cell is current, so it is flagged selected.
    EXPECT_EQ(drawn, (std::vector<std::string>{"00F", "10F", "01F", "11S"}));
}

TEST_F(StringGridTest, GridPropertiesArePublished)
{
    // Options can be set from set text that names each option.
    SetPropPath(grid, "Options", Variant("[goFixedVertLine,goEditing,goRowSelect]"));
    EXPECT_EQ(grid->Options(), (TGridOptions{goFixedVertLine, goEditing, goRowSelect}));
    SetPropPath(grid, "RowCount", Variant(9));
    SetPropPath(grid, "DefaultRowHeight", Variant(18));
    EXPECT_EQ(grid->RowCount(), 9);
    EXPECT_EQ(grid->DefaultRowHeight(), 18);
    // Four fixed columns on four columns is refused, and the property path returns false.
    EXPECT_FALSE(TrySetPropPath(grid, "FixedCols", Variant(4)));
    EXPECT_EQ(grid->ClassName(), "TStringGrid");
    EXPECT_TRUE(grid->InheritsFrom(TDrawGrid::StaticClassInfo()));
}

}  // namespace
}  // namespace qvn::test
