/*
 * Keeps an edit's caption label beside it. The binding creates the label owned by the edit, and
 * every setter ends in Place, which recomputes the label's position from the edit's bounds. label_
 * becomes nullptr once Forget hears that the label is removed, and each method that uses the label
 * checks it first.
 */
#include "controls/EditLabel.h"

#include "vcl/WinControl.h"

namespace qvn {

TEditLabelBinding::TEditLabelBinding(TWinControl& edit) : edit_(edit), label_(new TLabel(&edit))
{
    label_->SetName("EditLabel");
    label_->SetCaption("");
    // The label's FocusControl is the edit itself.
    label_->SetFocusControl(&edit);
}

std::string TEditLabelBinding::Caption() const { return label_ != nullptr ? label_->Caption() : std::string(); }

void TEditLabelBinding::SetCaption(const std::string& caption)
{
    if (label_ == nullptr) return;
    label_->SetCaption(caption);
    Place();
}

void TEditLabelBinding::SetPosition(TLabelPosition position)
{
    if (position < lpAbove || position > lpRight) return;
    position_ = position;
    Place();
}

void TEditLabelBinding::SetSpacing(int spacing)
{
    if (spacing < 0) return;
    spacing_ = spacing;
    Place();
}

void TEditLabelBinding::Place()
{
    if (label_ == nullptr) return;
    // Wide arithmetic: an edit at the edge of the coordinate range with a large
    // spacing puts the label past it, where SetBounds holds it.
    const int64_t w = label_->Width(), h = label_->Height();
    // Centring example: an edit at Top 50 that is 24 high, with a label 16 high, gives 50 + 4 =
    // 54.
    const int64_t middle = edit_.Top() + (edit_.Height() - h) / 2;
    int64_t left = edit_.Left(), top = edit_.Top();
    switch (position_) {
    case lpAbove: top = edit_.Top() - h - spacing_; break;
    case lpBelow: top = int64_t{edit_.Top()} + edit_.Height() + spacing_; break;
    case lpLeft:
        left = edit_.Left() - w - spacing_;
        top = middle;
        break;
    case lpRight:
        left = int64_t{edit_.Left()} + edit_.Width() + spacing_;
        top = middle;
        break;
    }
    label_->SetBounds(ClampCoord(left), ClampCoord(top), static_cast<int>(w), static_cast<int>(h));
}

void TEditLabelBinding::FollowEdit()
{
    // Nothing follows an edit that is being destroyed.
    if (label_ == nullptr || edit_.IsDestroying()) return;
    // The label sits in the edit's parent, not inside the edit, so a new parent for the edit must
    // be copied to the label.
    if (label_->Parent() != edit_.Parent()) label_->SetParent(edit_.Parent());
    label_->SetVisible(edit_.Visible());
    label_->SetEnabled(edit_.Enabled());
    Place();
}

void TEditLabelBinding::Forget(const TComponent* component)
{
    if (component == label_) label_ = nullptr;
}

}  // namespace qvn
