/*
 * Extends a string grid with a cell editor kind per column: check box, pick list or edit button.
 * editors_ holds one TColumnEditor per column and is resized along with the grid's store. The open
 * drop-down is tracked by dropped_ and its highlighted entry by pickIndex_, and both are set only
 * through SetPickListDroppedDown. Key and mouse overrides act on the current cell while its editor
 * shows: Alt+Up/Down and the edit button open or close the list, the arrow keys move the
 * highlight, and Enter writes the picked text with SetEditText.
 */
#include "vcl/StringAlignGrid.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// The width of the button at the right of a cell editor.
constexpr int kEditButtonWidth = 16;

}  // namespace

// Copies each line in order; the editor's other fields stay empty.
TColumnEditor TColumnEditor::PickListOf(const TStrings& lines)
{
    TColumnEditor editor{cePickList, {}, {}, {}};
    editor.PickList.reserve(static_cast<size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i) editor.PickList.push_back(lines.Get(i));
    return editor;
}

QVN_DEFINE_CLASS_INFO(TStringAlignGrid, TStringGrid, [](TPropTable& t) {
    AddEventProp<TStringAlignGrid, &TStringAlignGrid::OnEditButtonClick>(t, "OnEditButtonClick");
    AddEventProp<TStringAlignGrid, &TStringAlignGrid::OnGetCellHint>(t, "OnGetCellHint", "TCellHintEvent");
})

TStringAlignGrid::TStringAlignGrid(TComponent* owner) : TStringGrid(owner)
{
    editors_.resize(static_cast<size_t>(ColCount()));
}

TStringAlignGrid::~TStringAlignGrid() = default;

const TColumnEditor& TStringAlignGrid::ColEditor(int col) const
{
    // A column out of range gets a shared default-constructed editor, so readers need no bounds
    // check.
    static const TColumnEditor plain;
    return col >= 0 && col < ColCount() ? editors_[static_cast<size_t>(col)] : plain;
}

void TStringAlignGrid::SetColEditor(int col, const TColumnEditor& editor)
{
    if (col < 0 || col >= ColCount()) IndexError();
    editors_[static_cast<size_t>(col)] = editor;
    // Closes the list when the current column's editor is replaced, so an open drop-down does not
    // go on showing the old entries.
    if (col == Col()) SetPickListDroppedDown(false);
    Invalidate();
}

void TStringAlignGrid::ResizeStore(int colCount, int rowCount)
{
    // The surviving editors are copied while ColCount() still gives the old count, so the base
    // resize must come after the copy. Shrinking from 5 columns to 3 keeps editors 0 to 2, and
    // growing from 3 to 5 adds two default editors.
    std::vector<TColumnEditor> editors(editors_.begin(), editors_.begin() + std::min(colCount, ColCount()));
    editors.resize(static_cast<size_t>(colCount));
    TStringGrid::ResizeStore(colCount, rowCount);
    editors_.swap(editors);
}

AnsiString TStringAlignGrid::Cells(int col, int row) const
{
    AnsiString text = TStringGrid::Cells(col, row);
    const TColumnEditor& editor = ColEditor(col);
    if (editor.Kind != ceCheckBox || row < FixedRows() || row >= RowCount()) return text;
    // In a check-box column, any text other than CheckedValue reads as UncheckedValue: with "1"
    // and "0", a stored empty text reads "0". Fixed rows read as stored.
    return text == editor.CheckedValue ? editor.CheckedValue : editor.UncheckedValue;
}

bool TStringAlignGrid::EditorShowing() const { return EditorMode() && CanEditCurrent(); }

const TColumnEditor* TStringAlignGrid::CurrentEditor() const
{
    if (!CanEditCurrent()) return nullptr;
    return &ColEditor(Col());
}

TRect TStringAlignGrid::EditButtonRect() const
{
    // There is no button unless the editor shows in a ceEditButton or cePickList column. The
    // button is at most 16 pixels wide, and narrower in a narrower cell.
    if (!EditorShowing()) return TRect{};
    const TCellEditorKind kind = ColEditor(Col()).Kind;
    if (kind != ceEditButton && kind != cePickList) return TRect{};
    const TRect cell = CellRect(Col(), Row());
    const int width = std::min(kEditButtonWidth, cell.Width());
    return Rect(cell.Right - width, cell.Top, cell.Right, cell.Bottom);
}

void TStringAlignGrid::PressEditButton()
{
    // An empty rect means there is no button here, so the press is ignored.
    if (EditButtonRect().Width() <= 0) return;
    if (ColEditor(Col()).Kind == cePickList)
        SetPickListDroppedDown(!PickListDroppedDown());
    else
        OnEditButtonClick(this);
}

bool TStringAlignGrid::PickListDroppedDown() const
{
    // dropped_ alone is not enough: the editor must still show, in a pick-list column.
    return dropped_ && EditorShowing() && ColEditor(Col()).Kind == cePickList;
}

void TStringAlignGrid::SetPickListDroppedDown(bool on)
{
    // Both fields are reset first, so every early return leaves the list closed with no highlight.
    dropped_ = false;
    pickIndex_ = -1;
    if (!on || !EditorShowing()) return;
    const TColumnEditor& editor = ColEditor(Col());
    if (editor.Kind != cePickList) return;
    dropped_ = true;
    // Highlights the entry equal to the cell's text if there is one; otherwise pickIndex_ stays
    // -1.
    const auto found = std::find(editor.PickList.begin(), editor.PickList.end(), Cells(Col(), Row()));
    if (found != editor.PickList.end()) pickIndex_ = static_cast<int>(found - editor.PickList.begin());
}

void TStringAlignGrid::PickListSelect(int index)
{
    if (!PickListDroppedDown()) return;
    const std::vector<AnsiString>& lines = ColEditor(Col()).PickList;
    if (index < 0 || index >= static_cast<int>(lines.size())) return;
    const AnsiString picked = lines[static_cast<size_t>(index)];
    SetPickListDroppedDown(false);
    SetEditText(Col(), Row(), picked);
}

bool TStringAlignGrid::PickListKey(Word key)
{
    const int last = static_cast<int>(ColEditor(Col()).PickList.size()) - 1;
    switch (key) {
    // Up from no highlight goes to entry 0 and stops there; Down stops at the last entry. With an
    // empty list, last is -1 and both keys leave pickIndex_ at -1.
    case VK_UP: pickIndex_ = std::max(pickIndex_ - 1, std::min(0, last)); return true;
    case VK_DOWN: pickIndex_ = std::min(pickIndex_ + 1, last); return true;
    case VK_RETURN:
        // Enter without a highlight only closes the list.
        if (pickIndex_ >= 0)
            PickListSelect(pickIndex_);
        else
            SetPickListDroppedDown(false);
        return true;
    case VK_ESCAPE: SetPickListDroppedDown(false); return true;
    // Any other key closes the list and is left for the grid to handle.
    default: SetPickListDroppedDown(false); return false;
    }
}

void TStringAlignGrid::PickByInitial(const TColumnEditor& editor, char ch)
{
    for (const AnsiString& line : editor.PickList) {
        // Picks the first entry whose initial matches ignoring ASCII case, so typing the same
        // letter again picks the same entry.
        if (line.empty() || FoldAscii(line[0]) != FoldAscii(ch)) continue;
        const AnsiString picked = line;
        SetEditText(Col(), Row(), picked);
        return;
    }
}

void TStringAlignGrid::ToggleCheck(int col, int row)
{
    const TColumnEditor& editor = ColEditor(col);
    // Because Cells normalises the text, any value other than CheckedValue toggles to
    // CheckedValue.
    const AnsiString next = Cells(col, row) == editor.CheckedValue ? editor.UncheckedValue : editor.CheckedValue;
    SetEditText(col, row, next);
}

bool TStringAlignGrid::SelectCell(int col, int row)
{
    // The link is taken before the base call and tested after it; the list is closed only if the
    // link still holds and the move was allowed.
    const TControlLink alive = Link();
    const bool canSelect = TStringGrid::SelectCell(col, row);
    if (canSelect && alive) SetPickListDroppedDown(false);
    return canSelect;
}

LRESULT TStringAlignGrid::DialogCode() const
{
    // An open list takes Enter and Esc before the form's buttons do.
    const LRESULT code = TStringGrid::DialogCode();
    return PickListDroppedDown() ? code | DLGC_WANTALLKEYS : code;
}

void TStringAlignGrid::KeyDown(Word& key, TShiftState shift)
{
    // Alt+Up or Alt+Down closes an open list, or opens one over a showing pick-list editor. A
    // handled key is zeroed so the base grid ignores it.
    const bool altArrow = (key == VK_DOWN || key == VK_UP) && shift.Contains(ssAlt);
    if (PickListDroppedDown()) {
        if (altArrow) {
            SetPickListDroppedDown(false);
            key = 0;
            return;
        }
        if (PickListKey(key)) {
            key = 0;
            return;
        }
    } else if (altArrow && EditorShowing() && ColEditor(Col()).Kind == cePickList) {
        SetPickListDroppedDown(true);
        key = 0;
        return;
    }
    TStringGrid::KeyDown(key, shift);
}

void TStringAlignGrid::KeyPress(char& key)
{
    const TControlLink alive = Link();
    TStringGrid::KeyPress(key);
    // A key the base grid consumed by setting it to 0 is not handled again.
    if (!alive || key == 0) return;
    const TColumnEditor* editor = CurrentEditor();
    if (editor == nullptr) return;
    if (editor->Kind == ceCheckBox) {
        // Check-box cells take only space, which toggles; every other character is swallowed so no
        // text is typed.
        if (key == ' ') ToggleCheck(Col(), Row());
        key = 0;
    } else if (editor->Kind == cePickList) {
        // Pick-list cells accept no typing. Characters from space upward, bytes of 128 and above
        // included, jump to a matching entry, and every character is swallowed.
        if (static_cast<unsigned char>(key) >= ' ') PickByInitial(*editor, key);
        key = 0;
    }
}

void TStringAlignGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    const TControlLink alive = Link();
    const bool left = button == mbLeft;
    // The button and the cell are hit-tested before the base call, which may move the current
    // cell. A left click off the button closes the list.
    const bool onButton = left && PtInRect(EditButtonRect(), Point(x, y));
    if (left && !onButton) SetPickListDroppedDown(false);
    int col = -1;
    int row = -1;
    const bool onCell = MouseToCell(x, y, col, row);
    TStringGrid::MouseDown(button, shift, x, y);
    if (!alive || !left) return;
    if (onButton) {
        PressEditButton();
        return;
    }
    const TColumnEditor* editor = CurrentEditor();
    // A left click toggles only the current cell of a check-box column.
    if (onCell && col == Col() && row == Row() && editor != nullptr && editor->Kind == ceCheckBox) ToggleCheck(col, row);
}

AnsiString TStringAlignGrid::HintAt(TPoint clientPos)
{
    int col = -1;
    int row = -1;
    // Outside every cell, the control's own Hint is returned.
    if (!MouseToCell(clientPos.X, clientPos.Y, col, row)) return Hint();
    return CellHint(col, row);
}

AnsiString TStringAlignGrid::CellHint(int col, int row)
{
    // The handler starts from the control's Hint and may replace it for this cell.
    AnsiString text = Hint();
    OnGetCellHint(this, col, row, text);
    return text;
}

}  // namespace qvn
