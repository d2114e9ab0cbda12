/*
 * Gives the program's small dialogs their common look and keyboard handling. The constructor sets
 * the dialog frame, font and key preview, and routes the form's key events to FormKeyDown and
 * FormKeyPress. FormCreate converts the texts and copies the owner's caption. FormShow puts the
 * codes back into coded combo boxes when a conversion is on. F2, F3 and F4 reach the same virtual
 * actions whether they are pressed or posted as QVM messages, so a subclass overrides one action
 * for both paths.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/QVDialog.h"

#include "controls/QvMessages.h"
#include "util/Fields.h"
#include "vcl/Charsets.h"
#include "vcl/Colors.h"
#include "vcl/DBComboBox.h"
#include "vcl/DataSource.h"
#include "vcl/Grids.h"
#include "vcl/Memo.h"
#include "vcl/PropAccess.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmQVDialog, TQVForm)

namespace {

void FocusIfPossible(TWinControl* control)
{
    if (control != nullptr && control->CanFocus()) control->SetFocus();
}

// Enter belongs to the control itself in multi-line texts and grids.
bool KeepsEnter(const TWinControl* control)
{
    return dynamic_cast<const TCustomMemo*>(control) != nullptr || dynamic_cast<const TCustomGrid*>(control) != nullptr;
}

}  // namespace

TfrmQVDialog::TfrmQVDialog(TComponent* owner) : TQVForm(owner)
{
    SetBorderStyle(bsDialog);
    SetClientWidth(394);
    SetClientHeight(322);
    SetColor(clBtnFace);
    Font()->SetCharset(ANSI_CHARSET);
    Font()->SetName("宋体");
    Font()->SetHeight(-13);
    // Key preview lets the form see keys before the focused control, which FormKeyPress needs in
    // order to take Enter away from that control.
    SetKeyPreview(true);
    OnKeyDown = TKeyEvent::Of<&TfrmQVDialog::FormKeyDown>(this);
    OnKeyPress = TKeyPressEvent::Of<&TfrmQVDialog::FormKeyPress>(this);
}

void TfrmQVDialog::FormCreate(TObject* sender)
{
    TQVForm::FormCreate(sender);
    QvConverter()->ConvertComponents(this);
    // Only an owner that has a Caption property lends it; otherwise the dialog's own caption
    // stays.
    if (Owner() != nullptr && HasPropByName(Owner(), "Caption")) SetCaption(GetStrPropByName(Owner(), "Caption"));
}

void TfrmQVDialog::FormShow(TObject* sender)
{
    TQVForm::FormShow(sender);
    if (GetUIConversion() != 0 || GetDataConversion() != 0) ShowComboCodes();
}

void TfrmQVDialog::ShowComboCodes()
{
    for (int i = 1; i < ComponentCount(); ++i) {
        auto* combo = dynamic_cast<TwwDBComboBox*>(Components(i));
        if (combo == nullptr) continue;
        try {
            if (combo->DataSource() == nullptr || combo->DataSource()->DataSet() == nullptr) continue;
            if (combo->DataField().empty() || combo->ItemIndex() < 0) continue;
            // Shows field 1 of the selected tab-separated item instead of the whole item.
            combo->SetText(GetField(combo->Items()->Get(combo->ItemIndex()), "\t", 1));
        } catch (const Exception&) {
            // The code stays as the combo box shows it; showing the dialog goes on.
        }
    }
}

void TfrmQVDialog::FormKeyDown(TObject*, Word& key, TShiftState)
{
    switch (key) {
    case VK_F2: F2Action(key, ActiveControl()); break;
    case VK_F3: F3Action(key, ActiveControl()); break;
    case VK_F4: F4Action(key, ActiveControl()); break;
    default: break;
    }
}

void TfrmQVDialog::FormKeyPress(TObject*, char& key)
{
    if (key != '\r') return;
    TWinControl* active = ActiveControl();
    if (KeepsEnter(active)) return;
    // Clearing the key keeps Enter from reaching the control; focus then moves forward to the next
    // control with a tab stop.
    key = 0;
    SelectNext(active, true, true);
}

void TfrmQVDialog::F2Action(Word&, TWinControl* control) { FocusIfPossible(control); }
void TfrmQVDialog::F3Action(Word&, TWinControl* control) { FocusIfPossible(control); }
void TfrmQVDialog::F4Action(Word&, TWinControl* control) { FocusIfPossible(control); }

void TfrmQVDialog::Dispatch(TMessage& m)
{
    Word key = 0;
    // The control that a QVM message concerns travels in the message's LParam.
    auto* control = reinterpret_cast<TWinControl*>(m.LParam);
    switch (m.Msg) {
    case QVM_F2KEY: key = VK_F2; F2Action(key, control); return;
    case QVM_F3KEY: key = VK_F3; F3Action(key, control); return;
    case QVM_F4KEY: key = VK_F4; F4Action(key, control); return;
    default: TQVForm::Dispatch(m);
    }
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
