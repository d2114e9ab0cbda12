#pragma once
// TStringAlignGrid: a string grid whose columns each have a cell control.
//
//   ceText        typing edits the cell (as in any string grid);
//   ceEditButton  as ceText, plus a button at the right of the cell editor;
//                 pressing it fires OnEditButtonClick for the current cell;
//   cePickList    the cell takes one of the column's lines: the button drops
//                 the list down (so does Alt+Down or Alt+Up), where the arrow
//                 keys move, Enter picks and Esc closes it; typing a
//                 character picks the first line that begins with it (ASCII
//                 case ignored); no other text can be typed;
//   ceCheckBox    the cell is checked or unchecked: a click or the space bar
//                 toggles it, other characters are refused, and its data rows
//                 always read as the checked or the unchecked value (any
//                 other stored text, an empty new row's among them, reads
//                 as unchecked).
//
// The cell editor is the grid itself (see Grids.h): it shows on the current
// cell while EditorMode is on and editing is allowed, and so do the buttons.
// Every change a cell control makes goes through SetEditText, so
// OnSetEditText hears it as it hears typing.
//
// Hints: the hint of a point over a cell is the grid's Hint as
// OnGetCellHint leaves it for that cell.

#include <string>
#include <vector>

#include "vcl/Grids.h"

namespace qvn {

enum TCellEditorKind { ceText, ceEditButton, cePickList, ceCheckBox };

// The cell control of one column.
struct TColumnEditor {
    TCellEditorKind Kind = ceText;
    std::vector<AnsiString> PickList;
    AnsiString CheckedValue;
    AnsiString UncheckedValue;

    static TColumnEditor EditButton() { return TColumnEditor{ceEditButton, {}, {}, {}}; }
    static TColumnEditor PickListOf(const TStrings& lines);
    static TColumnEditor CheckBox(const AnsiString& checked, const AnsiString& unchecked)
    {
        return TColumnEditor{ceCheckBox, {}, checked, unchecked};
    }
};

// HintText starts as the grid's Hint; the handler may change or empty it.
using TCellHintEvent = Event<void(TObject* Sender, int ACol, int ARow, AnsiString& HintText)>;

class TStringAlignGrid : public TStringGrid {
    QVN_CLASS_INFO()
public:
    explicit TStringAlignGrid(TComponent* owner);
    ~TStringAlignGrid() override;

    // The plain text editor outside the grid; setting one there raises
    // EInvalidGridOperation "Grid index out of range".
    const TColumnEditor& ColEditor(int col) const;
    void SetColEditor(int col, const TColumnEditor& editor);

    AnsiString Cells(int col, int row) const override;

    // The cell editor shows on the current cell (EditorMode, editing allowed).
    bool EditorShowing() const;
    // The button of the current cell's editor, in client coordinates; an
    // empty rectangle when the editor is not showing or has no button.
    TRect EditButtonRect() const;
    // Presses that button, as a click on it does; nothing when there is none.
    void PressEditButton();

    bool PickListDroppedDown() const;
    // Opens only over a pick-list cell with its editor showing; the list's
    // highlighted line starts at the cell's text.
    void SetPickListDroppedDown(bool on);
    // The highlighted line of the open list, -1 for none.
    int PickListIndex() const { return PickListDroppedDown() ? pickIndex_ : -1; }
    // A person picks a line of the open list: the cell takes it and the
    // list closes. A bad index, or no open list, does nothing.
    void PickListSelect(int index);

    AnsiString HintAt(TPoint clientPos) override;
    AnsiString CellHint(int col, int row);

    TNotifyEvent OnEditButtonClick;
    TCellHintEvent OnGetCellHint;

protected:
    void ResizeStore(int colCount, int rowCount) override;
    bool SelectCell(int col, int row) override;
    LRESULT DialogCode() const override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    // The current cell's editor when the current cell is a data cell that may be edited.
    const TColumnEditor* CurrentEditor() const;
    bool PickListKey(Word key);
    void PickByInitial(const TColumnEditor& editor, char ch);
    void ToggleCheck(int col, int row);

    std::vector<TColumnEditor> editors_;  // one per column
    bool dropped_ = false;
    int pickIndex_ = -1;
};

}  // namespace qvn
