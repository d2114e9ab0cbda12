/*
 * Implements the data-aware edit's lookup button. The property table publishes its settings, with
 * defaults equal to the field initialisers 2 and 8. The constructor creates the button, names it
 * and wires its click. After that, PartsFollowEdit and PlaceParts keep the button on the edit's
 * parent, matching its visibility and enabled state, square and just right of the edit.
 * Notification clears button_ when the button is freed, so the methods that use it after
 * construction first check it for null.
 */
#ifndef QVN_BASIC_EDITION
#include "controls/QvBtnDBEdit.h"

#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TQvBtnDBEdit, TQvDBEdit, [](TPropTable& t) {
    AddIntProp<TQvBtnDBEdit, &TQvBtnDBEdit::ButtonSpacing, &TQvBtnDBEdit::SetButtonSpacing>(t, "ButtonSpacing").WithDefault(2);
    AddIntProp<TQvBtnDBEdit, &TQvBtnDBEdit::GlyphIndex, &TQvBtnDBEdit::SetGlyphIndex>(t, "GlyphIndex").WithDefault(8);
    AddStrProp<TQvBtnDBEdit, &TQvBtnDBEdit::ButtonHint, &TQvBtnDBEdit::SetButtonHint>(t, "ButtonHint");
    AddEventProp<TQvBtnDBEdit, &TQvBtnDBEdit::OnDialog>(t, "OnDialog");
})

TQvBtnDBEdit::TQvBtnDBEdit(TComponent* owner) : TQvDBEdit(owner), button_(new TGSpeedButton(this))
{
    button_->SetName("F2Button");
    button_->SetFlat(true);
    button_->SetGlyphIndex(glyphIndex_);
    button_->OnClick = TNotifyEvent::Of<&TQvBtnDBEdit::ButtonClick>(this);
    PlaceButton();
}

void TQvBtnDBEdit::SetButtonSpacing(int spacing)
{
    buttonSpacing_ = spacing;
    PlaceButton();
}

void TQvBtnDBEdit::SetGlyphIndex(int index)
{
    glyphIndex_ = index;
    if (button_ != nullptr) button_->SetGlyphIndex(index);
}

std::string TQvBtnDBEdit::ButtonHint() const { return button_ != nullptr ? button_->Hint() : std::string(); }

void TQvBtnDBEdit::SetButtonHint(const std::string& hint)
{
    if (button_ != nullptr) button_->SetHint(hint);
}

void TQvBtnDBEdit::ButtonClick(TObject*)
{
    if (OnDialog) {
        OnDialog(this);
        return;
    }
    // The link is taken before focusing, so the check after SetFocus can tell whether the edit
    // still exists. The lookup is requested only if it does and really gained focus.
    const TControlLink alive = Link();
    if (CanFocus()) SetFocus();
    if (alive && Focused()) RequestLookup(this);
}

void TQvBtnDBEdit::PlaceButton()
{
    if (button_ == nullptr) return;
    // The left edge is Left + Width + spacing, summed in 64 bits and clamped. Example: Left 10,
    // Width 100 and spacing 2 give x 112. Width and height both equal the edit's height.
    button_->SetBounds(ClampCoord(int64_t{Left()} + Width() + buttonSpacing_), Top(), Height(), Height());
}

std::vector<TComponent*> TQvBtnDBEdit::GlyphButtons() const
{
    if (button_ == nullptr) return {};
    return {button_};
}

void TQvBtnDBEdit::ButtonFollowEdit()
{
    if (button_ == nullptr || IsDestroying()) return;
    // The button is reparented only when the edit's parent differs, then takes the edit's
    // visibility, enabled state and place.
    if (button_->Parent() != Parent()) button_->SetParent(Parent());
    button_->SetVisible(Visible());
    button_->SetEnabled(Enabled());
    PlaceButton();
}

void TQvBtnDBEdit::PartsFollowEdit()
{
    TQvDBEdit::PartsFollowEdit();
    ButtonFollowEdit();
}

void TQvBtnDBEdit::PlaceParts()
{
    TQvDBEdit::PlaceParts();
    PlaceButton();
}

void TQvBtnDBEdit::Notification(TComponent* component, TOperation operation)
{
    TQvDBEdit::Notification(component, operation);
    // Runs after the base class has handled the notice, so a freed button leaves button_ null for
    // later calls.
    ForgetIfFreed(button_, component, operation);
}

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
