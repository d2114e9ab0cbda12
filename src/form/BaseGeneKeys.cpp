// Keyboard conventions, F1 help and the option pages of the program form.

#include <algorithm>
#include <exception>

#include "controls/GSpeedButton.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/SelectPnl.h"
#include "controls/DBLabel.h"
#include "controls/ExtPageControl.h"
#include "form/BaseGene.h"
#include "platform/AsciiText.h"
#include "platform/Dispatch.h"
#include "vcl/Application.h"
#include "vcl/Grids.h"
#include "vcl/MaskEdit.h"
#include "vcl/Memo.h"
#include "vcl/Messages.h"
#include "vcl/RadioButton.h"
#include "controls/QvRadioButton.h"

namespace qvn {
namespace {

// The line the caret stands on in a memo (0-based).
int CaretLine(const TCustomMemo* memo)
{
    // SelStart is clamped so a caret past the end stays in range. Example: text "a\nb\nc" with the
    // caret on c gives 2.
    const std::string& text = memo->Text();
    const auto end = text.begin() + std::min<std::ptrdiff_t>(memo->SelStart(), static_cast<std::ptrdiff_t>(text.size()));
    return static_cast<int>(std::count(text.begin(), end, '\n'));
}

// Enter in a grid: the next column; past the last, the first non-fixed
// column of the next row, which is added when the grid ends there.
void NextGridCell(TCustomGrid* grid)
{
    // Example: in a 4-column grid with 1 fixed column, Enter on column 3 of the last row adds a
    // row and lands on its column 1.
    if (grid->Col() < grid->ColCount() - 1) {
        grid->SetCol(grid->Col() + 1);
        return;
    }
    if (grid->Row() >= grid->RowCount() - 1) grid->SetRowCount(grid->RowCount() + 1);
    grid->SetRow(grid->Row() + 1);
    grid->SetCol(grid->FixedCols());
}

}  // namespace

bool TfrmBaseGene::ShowHelp()
{
    // The topic needs the fourth and fifth characters and the last two of the ID.
    if (programID_.size() < 5) return false;
    char c = static_cast<char>(FoldAscii(programID_[3]));
    char prefix = '1';
    // A fourth character A or M sets the prefix to 6 or 8 and moves the kind letter to the fifth.
    // Example: "VKLB58" gives topic "13580000"; "VKLAR12" gives "62120000".
    if (c == 'A' || c == 'M') {
        prefix = c == 'A' ? '6' : '8';
        c = static_cast<char>(FoldAscii(programID_[4]));
    }
    // Any other kind letter returns false without asking the server.
    if (c != 'B' && c != 'R') return false;
    const char kind = c == 'B' ? '3' : '2';
    const std::string topic = std::string{prefix, kind} + programID_.substr(programID_.size() - 2) + "0000";
    try {
        DispatchPtr manager = serverManager_.IsEmpty() || serverManager_.IsNull() ? nullptr : serverManager_.ToDispatch();
        if (manager == nullptr) return false;
        manager->Call("CallHelp", {VarArrayOf({Variant(programID_.substr(0, 3)), Variant(topic)})});
        return true;
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

void TfrmBaseGene::FormKeyDown(TObject*, Word& key, TShiftState shift)
{
    const bool ctrl = shift.Contains(ssCtrl);
    // Escape, F1 and F2 act only with no modifier held.
    if (key == VK_ESCAPE && shift.Empty()) {
        Close();
    } else if (key == VK_F1 && shift.Empty()) {
        ShowHelp();
    } else if (key == VK_F2 && shift.Empty()) {
        F2Lookup(key, ActiveControl());
    } else if (ctrl && (key == VK_TAB || key == VK_PRIOR || key == VK_NEXT)) {
        MoveToPage(key == VK_NEXT || (key == VK_TAB && !shift.Contains(ssShift)));
        key = 0;
    }
}

void TfrmBaseGene::FormKeyPress(TObject*, char& key)
{
    if (key != '\r') return;
    TWinControl* active = ActiveControl();
    if (auto* grid = dynamic_cast<TCustomGrid*>(active); grid != nullptr) {
        NextGridCell(grid);
        key = 0;
        return;
    }
    if (auto* memo = dynamic_cast<TCustomMemo*>(active); memo != nullptr && CaretLine(memo) < 2) return;
    key = 0;
    // On a registered end control Enter turns to the next page, and pgOptionChange focuses its
    // first control; on the last page Enter is swallowed.
    if (active != nullptr && IsPageEndControl(active)) {
        if (pgOption->ActivePageIndex() < pgOption->PageCount() - 1) MoveToPage(true);
        return;
    }
    // WM_NEXTDLGCTL with both parameters 0 moves focus to the next control in tab order.
    Application->SendMessage(Handle(), WM_NEXTDLGCTL, 0, 0);
}

bool TfrmBaseGene::IsPageEndControl(TWinControl* control) const
{
    // A registered end may be the control itself, a selection panel whose end edit and item list
    // count, or a container whose radio buttons all count.
    for (TWinControl* end : pageEndControls_) {
        if (end == control) return true;
        if (auto* panel = dynamic_cast<TSelectPanel*>(end);
            panel != nullptr && (control == panel->EndEdit() || control == panel->ItemList()))
            return true;
        const bool radio = dynamic_cast<TRadioButton*>(control) != nullptr ||
                           dynamic_cast<TQvRadioButton*>(control) != nullptr;
        if (radio && control->Parent() == end) return true;
    }
    return false;
}

void TfrmBaseGene::MoveToPage(bool forward)
{
    if (pgOption->PageCount() == 0) return;
    pgOption->SelectNextPage(forward);
}

void TfrmBaseGene::pgOptionChange(TObject*) { FocusFirstControlOf(pgOption->ActivePage()); }

void TfrmBaseGene::FocusFirstControlOf(TTabSheet* page)
{
    if (page == nullptr) return;
    std::vector<TWinControl*> children;
    for (int i = 0; i < page->ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(page->Controls(i)); w != nullptr) children.push_back(w);
    // Stable sort keeps control order among equal TabOrder values.
    std::stable_sort(children.begin(), children.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    // Only the first enabled child is tried; if it cannot take focus, none is focused.
    for (TWinControl* child : children) {
        if (!child->Enabled()) continue;
        TWinControl* target = child;
        // A selection panel hands focus to its begin edit in range mode, else to its item list.
        if (auto* panel = dynamic_cast<TSelectPanel*>(child); panel != nullptr)
            target = panel->IsRangeMode() ? static_cast<TWinControl*>(panel->BeginEdit())
                                          : static_cast<TWinControl*>(panel->ItemList());
        if (target->CanFocus()) target->SetFocus();
        return;
    }
}

void TfrmBaseGene::tsOption2Show(TObject*)
{
    // The layout is applied once, on the first showing of the page.
    if (systemOptionsArranged_) return;
    systemOptionsArranged_ = true;
    ArrangeSystemOptions();
}

void TfrmBaseGene::ArrangeSystemOptions()
{
    tsOption2->SetParentFont(true);
    tsOption2->Font()->SetSize(9);
    // Grows the form to at least 315 by 110, never shrinking it.
    SetBounds(Left(), Top(), std::max(Width(), 315), std::max(Height(), 110));
    lblToday->SetLeft(8);
    lblToday->SetTop(12);
    lblToday->SetAutoSize(true);
    edPrintDate->SetBounds(60, 8, 85, edPrintDate->Height());
    btnPrintDate->SetAutoAlign(false);
    btnPrintDate->SetAutoAlign(true);
}

void TfrmBaseGene::F2Lookup(Word key, TWinControl* control)
{
    (void)key;
    // The base form looks up only the print date; other controls just get focus.
    if (control == nullptr) return;
    if (control->CanFocus()) control->SetFocus();
    if (control == edPrintDate) edPrintDate->SetText(PickDate(edPrintDate->Text(), true));
}

}  // namespace qvn
