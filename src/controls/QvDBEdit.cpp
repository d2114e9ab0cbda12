#ifndef QVN_BASIC_EDITION
#include "controls/QvDBEdit.h"

#include "vcl/Field.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TQvDBEdit, TDBEdit, [](TPropTable& t) {
    AddStrProp<TQvDBEdit, &TQvDBEdit::LabelCaption, &TQvDBEdit::SetLabelCaption>(t, "Caption", "TCaption");
    AddEnumProp<TQvDBEdit, &TQvDBEdit::LabelPosition, &TQvDBEdit::SetLabelPosition>(
        t, "LabelPosition", "TLabelPosition", {"lpAbove", "lpBelow", "lpLeft", "lpRight"})
        .WithDefault(lpLeft);
    AddIntProp<TQvDBEdit, &TQvDBEdit::LabelSpacing, &TQvDBEdit::SetLabelSpacing>(t, "LabelSpacing").WithDefault(4);
})

TQvDBEdit::TQvDBEdit(TComponent* owner) : TDBEdit(owner), label_(*this) { label_.Place(); }

void TQvDBEdit::SetDataField(const std::string& field)
{
    TDBEdit::SetDataField(field);
    if (!HasState(csDesigning)) return;
    if (const TField* bound = Field()) SetLabelCaption(bound->DisplayLabel());
}

void TQvDBEdit::SetParent(TWinControl* parent)
{
    TDBEdit::SetParent(parent);
    label_.FollowEdit();
}

void TQvDBEdit::BoundsChanged(bool moved, bool resized)
{
    TDBEdit::BoundsChanged(moved, resized);
    label_.Place();
}

void TQvDBEdit::VisibleChanged()
{
    TDBEdit::VisibleChanged();
    label_.FollowEdit();
}

void TQvDBEdit::EnabledChanged()
{
    TDBEdit::EnabledChanged();
    label_.FollowEdit();
}

void TQvDBEdit::Notification(TComponent* component, TOperation operation)
{
    TDBEdit::Notification(component, operation);
    if (operation == TOperation::opRemove) label_.Forget(component);
}

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
