/*
 * Keeps a grid of columns and rows with per-column widths, per-row heights, fixed leading columns
 * and rows and a current cell, and turns pixel positions, keys and clicks into a current cell.
 * Every change of the counts goes through ChangeSize, which lets the derived ResizeStore reshape
 * the cell store before the new counts are committed. Moves of the current cell go through
 * FocusCell, which asks OnSelectCell first and copes with a handler that frees the grid or resizes
 * it. TStringGrid keeps one text and one object per cell in a flat row-major vector, and
 * TStringGridStrings shows one of its columns or rows as a TStrings whose lines are that column's
 * or row's cells.
 */
#include "vcl/Grids.h"

#include <algorithm>
#include <cstddef>

#include "vcl/PropTable.h"

namespace qvn {
namespace {

constexpr const char* kIndexOutOfRange = "Grid index out of range";

}  // namespace

// ---- TCustomGrid -----------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TCustomGrid, TCustomControl)

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner)
{
    // Both vectors hold one entry per column or row; ChangeSize keeps their lengths equal to the
    // counts, which the unchecked indexing elsewhere relies on.
    colWidths_.assign(static_cast<size_t>(colCount_), defaultColWidth_);
    rowHeights_.assign(static_cast<size_t>(rowCount_), defaultRowHeight_);
    SetTabStop(true);
    SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

// Callers rely on this throwing, because the code after each failed range check would index the
// vectors out of range.
void TCustomGrid::IndexError() { throw EInvalidGridOperation(kIndexOutOfRange); }

// Counts below 1 become 1, so the grid always has at least one column and one row for the current
// cell.
void TCustomGrid::SetColCount(int count) { ChangeSize(std::max(count, 1), rowCount_); }

void TCustomGrid::SetRowCount(int count) { ChangeSize(colCount_, std::max(count, 1)); }

void TCustomGrid::ChangeSize(int colCount, int rowCount)
{
    if (colCount == colCount_ && rowCount == rowCount_) return;
    // The product is taken in 64 bits so that a large count cannot wrap before it is compared.
    if (static_cast<int64_t>(colCount) * rowCount > kMaxCells) throw EInvalidGridOperation("Grid too large for operation");
    // Everything is allocated before anything changes: a size that cannot be
    // had leaves the grid as it was.
    std::vector<int> widths(colWidths_);
    widths.resize(static_cast<size_t>(colCount), defaultColWidth_);
    std::vector<int> heights(rowHeights_);
    heights.resize(static_cast<size_t>(rowCount), defaultRowHeight_);
    // ResizeStore runs while colCount_ and rowCount_ still hold the old sizes, which TStringGrid's
    // version reads as the extent to copy; should it throw, nothing has been committed yet, and
    // the swaps that follow cannot throw.
    ResizeStore(colCount, rowCount);
    colWidths_.swap(widths);
    rowHeights_.swap(heights);
    colCount_ = colCount;
    rowCount_ = rowCount;
    // The fixed counts must stay below the counts: with 2 fixed columns and a shrink to 2 columns,
    // fixedCols_ becomes 1.
    if (fixedCols_ >= colCount_) fixedCols_ = colCount_ - 1;
    if (fixedRows_ >= rowCount_) fixedRows_ = rowCount_ - 1;
    // The current cell is pulled back inside the grid after a shrink.
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetFixedCols(int count)
{
    if (count < 0) IndexError();
    // A count equal to the column count is refused so that at least one non-fixed column remains;
    // ClampCurrent needs fixedCols_ <= colCount_ - 1 as its clamp range.
    if (count >= colCount_) throw EInvalidGridOperation("Fixed column count must be less than column count");
    fixedCols_ = count;
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::SetFixedRows(int count)
{
    if (count < 0) IndexError();
    if (count >= rowCount_) throw EInvalidGridOperation("Fixed row count must be less than row count");
    fixedRows_ = count;
    ClampCurrent();
    Invalidate();
}

void TCustomGrid::ClampCurrent()
{
    // For example, col_ 0 with 1 fixed column and 5 columns becomes 1, the first non-fixed column.
    col_ = std::clamp(col_, fixedCols_, colCount_ - 1);
    row_ = std::clamp(row_, fixedRows_, rowCount_ - 1);
}

void TCustomGrid::SetDefaultColWidth(int width)
{
    defaultColWidth_ = ClampSize(width);
    // Every column is reset, including columns whose width was set one by one.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = ClampSize(height);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    Invalidate();
}

int TCustomGrid::ColWidths(int index) const
{
    // An index outside the grid reads as the default width instead of raising, unlike the setter.
    return index >= 0 && index < colCount_ ? colWidths_[static_cast<size_t>(index)] : defaultColWidth_;
}

void TCustomGrid::SetColWidths(int index, int width)
{
    if (index < 0 || index >= colCount_) IndexError();
    colWidths_[static_cast<size_t>(index)] = ClampSize(width);
    Invalidate();
}

int TCustomGrid::RowHeights(int index) const
{
    return index >= 0 && index < rowCount_ ? rowHeights_[static_cast<size_t>(index)] : defaultRowHeight_;
}

void TCustomGrid::SetRowHeights(int index, int height)
{
    if (index < 0 || index >= rowCount_) IndexError();
    rowHeights_[static_cast<size_t>(index)] = ClampSize(height);
    Invalidate();
}

void TCustomGrid::SetGridLineWidth(int width)
{
    gridLineWidth_ = ClampSize(width);
    Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions options)
{
    // Equal options return early without repainting.
    if (options == options_) return;
    options_ = options;
    // The order matters: when editing is off, the editor is closed and the goAlwaysShowEditor line
    // below cannot reopen it.
    if (!options_.Contains(goEditing)) editorMode_ = false;
    if (options_.Contains(goAlwaysShowEditor) && options_.Contains(goEditing)) editorMode_ = true;
    Invalidate();
}

bool TCustomGrid::SelectCell(int col, int row)
{
    bool canSelect = true;
    // canSelect starts true, and a handler vetoes the move by clearing it.
    OnSelectCell(this, col, row, canSelect);
    return canSelect;
}

bool TCustomGrid::FocusCell(int col, int row)
{
    // Only non-fixed cells inside the grid can be current; anything else raises.
    if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= rowCount_) IndexError();
    // Choosing the current cell again returns true without asking OnSelectCell.
    if (col == col_ && row == row_) return true;
    // The link is taken before the handler runs, because the handler may free the grid; then the
    // method returns false without touching any member.
    const TControlLink alive = Link();
    if (!SelectCell(col, row) || !alive) return false;
    // The counts may have changed inside the handler.
    if (col >= colCount_ || row >= rowCount_) return false;
    col_ = col;
    row_ = row;
    Invalidate();
    return true;
}

TGridRect TCustomGrid::Selection() const
{
    // Row select covers the current row from the first non-fixed column to the last: with 5
    // columns, 1 fixed and row 3 this gives {1, 3, 4, 3}.
    if (options_.Contains(goRowSelect)) return TGridRect{fixedCols_, row_, colCount_ - 1, row_};
    return TGridRect{col_, row_, col_, row_};
}

void TCustomGrid::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount_) IndexError();
    // The last remaining row is kept, since the grid cannot have fewer than one row.
    if (rowCount_ == 1) return;
    // The store and the heights are rotated so the deleted row ends up last, and ChangeSize then
    // drops it: heights [a, b, c, d] with row 1 deleted become [a, c, d, b] and then [a, c, d].
    MoveRowToEnd(row);
    std::rotate(rowHeights_.begin() + row, rowHeights_.begin() + row + 1, rowHeights_.end());
    ChangeSize(colCount_, rowCount_ - 1);
}

void TCustomGrid::SetEditorMode(bool on)
{
    // The editor opens only when editing is allowed and row select is off, the same rule as
    // CanEditCurrent.
    editorMode_ = on && options_.Contains(goEditing) && !options_.Contains(goRowSelect);
}

TRect TCustomGrid::CellRect(int col, int row) const
{
    // A cell outside the grid gives an empty rectangle.
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_) return TRect{};
    // Wide sums: many wide columns lie past the coordinate range, where the
    // cell is held at its edge.
    int64_t left = 0;
    // Each column before this one adds its width plus one grid line: with widths of 64 and a line
    // width of 1, column 2 starts at 130.
    for (int c = 0; c < col; ++c) left += colWidths_[static_cast<size_t>(c)] + gridLineWidth_;
    int64_t top = 0;
    for (int r = 0; r < row; ++r) top += rowHeights_[static_cast<size_t>(r)] + gridLineWidth_;
    return Bounds(ClampCoord(left), ClampCoord(top), colWidths_[static_cast<size_t>(col)], rowHeights_[static_cast<size_t>(row)]);
}

bool TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    // On a miss, col and row stay -1 and the result is false.
    col = row = -1;
    if (x < 0 || y < 0) return false;
    int64_t left = 0;
    for (int c = 0; c < colCount_; ++c) {
        // The grid line is added before the comparison, so it counts as part of the cell before
        // it: with widths of 64 and a line of 1, x = 64 gives column 0 and x = 65 gives column 1.
        // A point past the last column leaves col at -1.
        left += colWidths_[static_cast<size_t>(c)] + gridLineWidth_;
        if (x < left) {
            col = c;
            break;
        }
    }
    int64_t top = 0;
    for (int r = 0; r < rowCount_; ++r) {
        top += rowHeights_[static_cast<size_t>(r)] + gridLineWidth_;
        if (y < top) {
            row = r;
            break;
        }
    }
    return col >= 0 && row >= 0;
}

void TCustomGrid::PaintCells(TCanvas& canvas)
{
    // The selection is computed once for the whole paint.
    const TGridRect sel = Selection();
    for (int r = 0; r < rowCount_; ++r) {
        for (int c = 0; c < colCount_; ++c) {
            TGridDrawState state;
            // Fixed cells get only gdFixed; they are never drawn as selected or focused.
            if (c < fixedCols_ || r < fixedRows_) {
                state.Include(gdFixed);
            } else {
                if (c >= sel.Left && c <= sel.Right && r >= sel.Top && r <= sel.Bottom) state.Include(gdSelected);
                // The focus mark is drawn only while the grid holds the keyboard focus.
                if (c == col_ && r == row_ && Focused()) state.Include(gdFocused);
            }
            DrawCell(canvas, c, r, CellRect(c, r), state);
        }
    }
}

void TCustomGrid::DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state)
{
    (void)canvas;
    // The base drawing only hands the cell to OnDrawCell; the canvas is not used here.
    OnDrawCell(this, col, row, rect, state);
}

AnsiString TCustomGrid::GetEditText(int col, int row)
{
    // The value starts empty, and a handler fills it in.
    AnsiString value;
    OnGetEditText(this, col, row, value);
    return value;
}

void TCustomGrid::SetEditText(int col, int row, const AnsiString& value) { OnSetEditText(this, col, row, value); }

bool TCustomGrid::CanEditCurrent() const { return options_.Contains(goEditing) && !options_.Contains(goRowSelect); }

AnsiString TCustomGrid::GetTextBuf() const
{
    // Without editing the control's own text is used; with editing the text is the current cell's
    // edit text.
    if (!CanEditCurrent()) return TCustomControl::GetTextBuf();
    // The const_cast is needed because GetEditText is virtual, non-const and fires a handler.
    return const_cast<TCustomGrid*>(this)->GetEditText(col_, row_);
}

void TCustomGrid::SetTextBuf(const AnsiString& s)
{
    if (!CanEditCurrent()) {
        TCustomControl::SetTextBuf(s);
        return;
    }
    // Setting the text opens the editor, stores the text through SetEditText, and then reports the
    // change.
    editorMode_ = true;
    SetEditText(col_, row_, s);
    TextChanged();
}

LRESULT TCustomGrid::DialogCode() const
{
    // Arrow keys are always wanted, Tab only with goTabs, and characters only while the editor is
    // open.
    LRESULT code = DLGC_WANTARROWS;
    if (options_.Contains(goTabs)) code |= DLGC_WANTTAB;
    if (editorMode_) code |= DLGC_WANTCHARS;
    return code;
}

void TCustomGrid::MoveByKey(Word key, TShiftState shift)
{
    int col = col_;
    int row = row_;
    int visibleRows = 0;
    // The page counts non-fixed rows from the first one until their heights reach the client
    // height, so a partly visible row counts: with rows of 24, a line of 1 and a client height of
    // 100 the page is 4. It is at least 1.
    for (int r = fixedRows_, h = 0; r < rowCount_ && h < ClientHeight(); ++r, ++visibleRows)
        h += rowHeights_[static_cast<size_t>(r)] + gridLineWidth_;
    const int page = std::max(visibleRows, 1);
    switch (key) {
    case VK_UP: --row; break;
    case VK_DOWN: ++row; break;
    case VK_LEFT: --col; break;
    case VK_RIGHT: ++col; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_HOME:
        if (shift.Contains(ssCtrl)) row = fixedRows_;
        col = fixedCols_;
        break;
    case VK_END:
        if (shift.Contains(ssCtrl)) row = rowCount_ - 1;
        col = colCount_ - 1;
        break;
    // Tab wraps to the first non-fixed column of the next row and Shift+Tab to the last column of
    // the previous row. At either end of the grid the current cell stays put.
    case VK_TAB:
        if (shift.Contains(ssShift)) {
            if (--col < fixedCols_) {
                col = colCount_ - 1;
                --row;
            }
        } else if (++col >= colCount_) {
            col = fixedCols_;
            ++row;
        }
        if (row < fixedRows_ || row >= rowCount_) return;  // no wrap past the ends
        break;
    default: return;
    }
    // Row select keeps the column and moves only the row.
    if (options_.Contains(goRowSelect)) col = col_;
    // The clamp makes a move past an edge stop at it: Page Up near the top lands on the first
    // non-fixed row.
    FocusCell(std::clamp(col, fixedCols_, colCount_ - 1), std::clamp(row, fixedRows_, rowCount_ - 1));
}

void TCustomGrid::KeyDown(Word& key, TShiftState shift)
{
    // The link is taken first, because an OnKeyDown handler in the base call may free the grid; a
    // key set to 0 there was consumed.
    const TControlLink alive = Link();
    TCustomControl::KeyDown(key, shift);
    if (!alive || key == 0) return;
    switch (key) {
    case VK_F2: SetEditorMode(true); break;
    case VK_RETURN:
    case VK_ESCAPE:
        // Return and Escape close the editor unless goAlwaysShowEditor keeps it open.
        if (!options_.Contains(goAlwaysShowEditor)) editorMode_ = false;
        break;
    case VK_TAB:
        // Without goTabs, Tab is left to the form's tab order.
        if (options_.Contains(goTabs)) MoveByKey(key, shift);
        break;
    default: MoveByKey(key, shift); break;
    }
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const TControlLink alive = Link();
    int col = 0;
    int row = 0;
    // Only a left click on a non-fixed cell moves the current cell; other clicks go straight to
    // the base handling.
    if (button == mbLeft && MouseToCell(x, y, col, row) && col >= fixedCols_ && row >= fixedRows_) {
        if (options_.Contains(goRowSelect)) col = col_;
        FocusCell(col, row);
    }
    // The base handler is skipped when OnSelectCell freed the grid.
    if (alive) TCustomControl::MouseDown(button, shift, x, y);
}

// This registers the published properties of TDrawGrid through TCustomGrid's getter and setter
// pairs, so they are subject to the same clamps and checks as direct calls.
QVN_DEFINE_CLASS_INFO(TDrawGrid, TCustomGrid, [](TPropTable& t) {
    control_props::Align(t);
    AddIntProp<TCustomGrid, &TCustomGrid::ColCount, &TCustomGrid::SetColCount>(t, "ColCount");
    control_props::Color(t);
    AddIntProp<TCustomGrid, &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth>(t, "DefaultColWidth");
    AddIntProp<TCustomGrid, &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight>(t, "DefaultRowHeight");
    AddIntProp<TCustomGrid, &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols>(t, "FixedCols");
    AddIntProp<TCustomGrid, &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows>(t, "FixedRows");
    control_props::Font(t);
    AddIntProp<TCustomGrid, &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth>(t, "GridLineWidth");
    AddSetProp<TCustomGrid, &TCustomGrid::Options, &TCustomGrid::SetOptions>(
        t, "Options", "TGridOptions",
        {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect", "goDrawFocusSelected",
         "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
         "goAlwaysShowEditor", "goThumbTracking"});
    control_props::ParentColor(t);
    control_props::ParentFont(t);
    control_props::ParentShowHint(t);
    AddIntProp<TCustomGrid, &TCustomGrid::RowCount, &TCustomGrid::SetRowCount>(t, "RowCount");
    control_props::ClickEvents(t);
    AddEventProp<TCustomGrid, &TCustomGrid::OnDrawCell>(t, "OnDrawCell", "TDrawCellEvent");
    AddEventProp<TCustomGrid, &TCustomGrid::OnGetEditText>(t, "OnGetEditText", "TGetEditEvent");
    control_props::MouseEvents(t);
    AddEventProp<TCustomGrid, &TCustomGrid::OnSelectCell>(t, "OnSelectCell", "TSelectCellEvent");
    AddEventProp<TCustomGrid, &TCustomGrid::OnSetEditText>(t, "OnSetEditText", "TSetEditEvent");
})

// ---- TStringGridStrings ------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TStringGridStrings, TStrings)

int TStringGridStrings::Count() const
{
    // A column view's lines are the grid's rows and a row view's lines are its columns: a column
    // view of a grid with 3 columns and 5 rows has 5 lines.
    const int lines = isColumn_ ? grid_->RowCount() : grid_->ColCount();
    const int lists = isColumn_ ? grid_->ColCount() : grid_->RowCount();
    // A list kept from before the grid shrank past it has no lines.
    return index_ < lists ? lines : 0;
}

void TStringGridStrings::CheckLine(int index) const
{
    // Lines outside 0 to Count() - 1 go to IndexError before the grid is touched.
    if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringGridStrings::Get(int index) const
{
    CheckLine(index);
    return grid_->Cells(Col(index), Row(index));
}

void TStringGridStrings::Put(int index, const std::string& s)
{
    CheckLine(index);
    grid_->SetCells(Col(index), Row(index), s);
}

TObject* TStringGridStrings::GetObject(int index) const
{
    CheckLine(index);
    return grid_->Objects(Col(index), Row(index));
}

void TStringGridStrings::PutObject(int index, TObject* object)
{
    CheckLine(index);
    grid_->SetObjects(Col(index), Row(index), object);
}

int TStringGridStrings::AddObject(const std::string& s, TObject* object)
{
    // AddObject fills the first line whose text is empty. The line count is fixed by the grid, so
    // when no line is free nothing is added and the result is -1.
    for (int i = 0; i < Count(); ++i) {
        if (!Get(i).empty()) continue;
        // An empty text would leave the line looking free; a blank marks it used.
        Put(i, s.empty() ? " " : s);
        PutObject(i, object);
        return i;
    }
    return -1;
}

// Lines are cells of the grid, so their number follows the grid's counts alone.
void TStringGridStrings::Insert(int, const std::string&) { throw EInvalidGridOperation("Cannot insert or delete grid lines"); }

void TStringGridStrings::Delete(int) { throw EInvalidGridOperation("Cannot insert or delete grid lines"); }

void TStringGridStrings::Clear()
{
    // Clear empties the text and the object of each line but keeps the line count.
    for (int i = 0; i < Count(); ++i) {
        Put(i, "");
        PutObject(i, nullptr);
    }
}

void TStringGridStrings::Assign(const TPersistent& source)
{
    const auto* lines = dynamic_cast<const TStrings*>(&source);
    if (lines == nullptr) {
        TStrings::Assign(source);
        return;
    }
    // Another TStrings is copied line by line: source lines beyond Count() are dropped and missing
    // ones become empty. Sources that are not TStrings go to the base Assign.
    for (int i = 0; i < Count(); ++i) {
        const bool has = i < lines->Count();
        Put(i, has ? lines->Get(i) : "");
        PutObject(i, has ? lines->GetObject(i) : nullptr);
    }
}

// ---- TStringGrid -------------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TStringGrid, TDrawGrid, [](TPropTable& t) {
    AddBoolProp<TStringGrid, &TStringGrid::DefaultDrawing, &TStringGrid::SetDefaultDrawing>(t, "DefaultDrawing");
})

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner)
{
    // One Cell is made for each cell at the counts the base constructor set.
    cells_.resize(static_cast<size_t>(ColCount()) * static_cast<size_t>(RowCount()));
}

TStringGrid::~TStringGrid() = default;

// The new store uses the new column count as its row stride, and the overlapping block of old
// cells is moved into it. In a grid going from 3×2 to 2×2, cell (1, 1) lands in slot 1 × 2 + 1 =
// 3.
void TStringGrid::ResizeStore(int colCount, int rowCount)
{
    std::vector<Cell> fresh(static_cast<size_t>(colCount) * static_cast<size_t>(rowCount));
    const int cols = std::min(colCount, ColCount());
    const int rows = std::min(rowCount, RowCount());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            fresh[static_cast<size_t>(r) * static_cast<size_t>(colCount) + static_cast<size_t>(c)] = std::move(At(c, r));
    cells_.swap(fresh);
}

void TStringGrid::MoveRowToEnd(int row)
{
    const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(Slot(0, row));
    // Rotating the row's ColCount() cells to the back of the row-major store makes that row the
    // last one and moves the rows after it up by one.
    std::rotate(first, first + ColCount(), cells_.end());
}

// Reads outside the grid give an empty text or a null object, while the setters raise.
AnsiString TStringGrid::Cells(int col, int row) const { return Inside(col, row) ? At(col, row).text : AnsiString(); }

void TStringGrid::SetCells(int col, int row, const AnsiString& text)
{
    if (!Inside(col, row)) IndexError();
    At(col, row).text = text;
    Invalidate();
}

TObject* TStringGrid::Objects(int col, int row) const { return Inside(col, row) ? At(col, row).object : nullptr; }

void TStringGrid::SetObjects(int col, int row, TObject* object)
{
    if (!Inside(col, row)) IndexError();
    // Unlike SetCells, this does not repaint, because objects are not drawn.
    At(col, row).object = object;
}

TStrings* TStringGrid::View(std::vector<std::unique_ptr<TStringGridStrings>>& views, bool isColumn, int index, int count)
{
    if (index < 0 || index >= count) IndexError();
    // Views are made on first use and kept by index, so repeated calls return the same pointer. A
    // view whose index later falls outside the grid stays alive, and its Count() is 0.
    if (views.size() <= static_cast<size_t>(index)) views.resize(static_cast<size_t>(index) + 1);
    auto& view = views[static_cast<size_t>(index)];
    if (!view) view = std::make_unique<TStringGridStrings>(this, isColumn, index);
    return view.get();
}

TStrings* TStringGrid::Cols(int index) { return View(colViews_, true, index, ColCount()); }

TStrings* TStringGrid::Rows(int index) { return View(rowViews_, false, index, RowCount()); }

void TStringGrid::DrawCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state)
{
    // Default drawing writes the text 2 pixels inside the cell first, so OnDrawCell, which runs
    // after it, can draw over it.
    if (defaultDrawing_) canvas.TextOut(rect.Left + 2, rect.Top + 2, Cells(col, row));
    TDrawGrid::DrawCell(canvas, col, row, rect, state);
}

AnsiString TStringGrid::GetEditText(int col, int row)
{
    // The edit text starts as the stored text, and the handler may replace it.
    AnsiString value = Cells(col, row);
    OnGetEditText(this, col, row, value);
    return value;
}

void TStringGrid::SetEditText(int col, int row, const AnsiString& value)
{
    // Only cells inside the grid store the text, and OnSetEditText is told in either case.
    if (Inside(col, row)) SetCells(col, row, value);
    TDrawGrid::SetEditText(col, row, value);
}

}  // namespace qvn
