/*
 * Implements the field-bound caption label. Each property setter stores its value and calls
 * RefreshFromControl, which first copies the bound field's display label into the caption and then
 * moves the label beside the focus control. Binding is checked against the other DBLabels that
 * FindInParentScope finds, so one control keeps at most one label.
 */
#include "controls/DBLabel.h"

#include <algorithm>

#include "controls/ParentScope.h"
#include "vcl/DataSource.h"
#include "vcl/Field.h"
#include "vcl/MessageDialog.h"
#include "vcl/PropAccess.h"
#include "vcl/PropTable.h"
#include "vcl/WinControl.h"

namespace qvn {

// Publishes the five design-time properties. Gap is typed Byte to match its uint8_t storage, and
// Pos streams by the four enumerator names in declaration order.
QVN_DEFINE_CLASS_INFO(TDBLabel, TLabel, [](TPropTable& t) {
    AddObjectProp<TDBLabel, &TDBLabel::FocusControl, &TDBLabel::SetFocusControl>(t, "FocusControl", "TWinControl");
    AddBoolProp<TDBLabel, &TDBLabel::AutoAlign, &TDBLabel::SetAutoAlign>(t, "AutoAlign");
    AddBoolProp<TDBLabel, &TDBLabel::AutoCaption, &TDBLabel::SetAutoCaption>(t, "AutoCaption");
    AddIntProp<TDBLabel, &TDBLabel::Gap, &TDBLabel::SetGap>(t, "Gap", "Byte");
    AddEnumProp<TDBLabel, &TDBLabel::Pos, &TDBLabel::SetPos>(t, "Pos", "TPos", {"psTop", "psLeft", "psRight", "psBottom"});
})

TDBLabel::TDBLabel(TComponent* owner) : TLabel(owner) { SetCaption(kDefaultCaption); }

void TDBLabel::SetFocusControl(TWinControl* control)
{
    if (control == nullptr) {
        TLabel::SetFocusControl(nullptr);
        return;
    }
    // Binding the same control again returns early, without an error box and without a refresh.
    if (control == FocusControl()) return;
    const TComponent* other = FindInParentScope(*this, [this, control](TComponent* c) {
        auto* label = dynamic_cast<TDBLabel*>(c);
        return label != nullptr && label != this && label->FocusControl() == control;
    });
    if (other != nullptr) {
        MessageDlg(kDuplicateBinding, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    TLabel::SetFocusControl(control);
    RefreshFromControl();
}

void TDBLabel::SetAutoAlign(bool on)
{
    autoAlign_ = on;
    RefreshFromControl();
}

void TDBLabel::SetAutoCaption(bool on)
{
    autoCaption_ = on;
    RefreshFromControl();
}

void TDBLabel::SetGap(uint8_t gap)
{
    if (gap == gap_) return;
    gap_ = gap;
    RefreshFromControl();
}

void TDBLabel::SetPos(TPos pos)
{
    // A value cast from outside the enumeration, such as 7, is ignored, and so is the current
    // value.
    if (pos < psTop || pos > psBottom || pos == pos_) return;
    pos_ = pos;
    RefreshFromControl();
}

void TDBLabel::RefreshFromControl()
{
    UpdateCaption();
    AlignToControl();
}

void TDBLabel::UpdateCaption()
{
    if (!autoCaption_ || FocusControl() == nullptr) return;
    // Any control that publishes a data source and a field name will do.
    const auto* source = dynamic_cast<const TDataSource*>(GetObjectPropByName(FocusControl(), "DataSource"));
    if (source == nullptr || source->DataSet() == nullptr) return;
    try {
        SetCaption(source->DataSet()->FieldByName(GetStrPropByName(FocusControl(), "DataField"))->DisplayLabel());
    } catch (const EDatabaseError&) {
        // A field that cannot be found leaves the caption as it was.
    }
}

void TDBLabel::AlignToControl()
{
    const TWinControl* c = FocusControl();
    if (!autoAlign_ || c == nullptr) return;
    const int gap = gap_;
    // Vertical centring: a label 21 high beside a control at Top 100 that is 25 high gets 100 + 12
    // - 10 = 102.
    const int centred = Height() == c->Height() ? c->Top() : c->Top() + c->Height() / 2 - Height() / 2;
    int left = c->Left(), top = c->Top();
    switch (pos_) {
    // Every side is clamped at 0, so a control near the parent's top or left edge keeps the label
    // at the edge instead of past it.
    case psTop: top = std::max(0, c->Top() - Height() - gap); break;
    case psLeft:
        left = std::max(0, c->Left() - Width() - gap);
        top = std::max(0, centred);
        break;
    case psRight:
        left = std::max(0, c->Left() + c->Width() + gap);
        top = std::max(0, centred);
        break;
    case psBottom: top = std::max(0, c->Top() + c->Height() + gap); break;
    }
    SetBounds(left, top, Width(), Height());
}

}  // namespace qvn
