/*
 * Lays controls out on one line and measures how far placed lines reach. Add sets each control's
 * bounds at the running x and moves x on by width plus gap, while Skip only moves x. LinesRight
 * walks a parent's children and descends into panels to find the rightmost edge.
 */
#include "batch/ControlRow.h"

#include <algorithm>

#include "controls/BitCheckBox.h"
#include "controls/QvRadioButton.h"
#include "vcl/CheckBox.h"
#include "vcl/Control.h"
#include "vcl/Panel.h"
#include "vcl/RadioButton.h"
#include "vcl/TextMetrics.h"

namespace qvn {

namespace {

// The box and the room between it and the caption.
constexpr int kBoxRoom = 26;

bool IsCaptionedBox(const TControl* control)
{
    return dynamic_cast<const TRadioButton*>(control) != nullptr ||
           dynamic_cast<const TQvRadioButton*>(control) != nullptr ||
           dynamic_cast<const TCustomCheckBox*>(control) != nullptr ||
           dynamic_cast<const TBitCheckBox*>(control) != nullptr;
}

}  // namespace

int CaptionedBoxWidth(const TControl& control)
{
    return kBoxRoom + CurrentTextMetrics().TextWidth(*control.Font(), control.Caption());
}

int LinesRight(const TWinControl& parent)
{
    int right = 0;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        const TControl* c = parent.Controls(i);
        const auto* panel = dynamic_cast<const TCustomPanel*>(c);
        // A panel counts as its left plus the right of its own contents, since its own width may
        // be stretched; a panel at 8 holding a line that ends at 300 counts as 308.
        right = std::max(right, panel != nullptr ? c->Left() + LinesRight(*panel) : c->BoundsRect().Right);
    }
    return right;
}

ControlRow& ControlRow::Add(TControl* control, int width)
{
    if (control == nullptr) return *this;
    if (width <= 0) width = IsCaptionedBox(control) ? CaptionedBoxWidth(*control) : control->Width();
    const int height = control->Height();
    // Shorter controls are centred, so a 20-high edit on a line at top 50 goes to 52; taller ones
    // keep the line's top.
    const int top = top_ + (height < kHeight ? (kHeight - height) / 2 : 0);
    control->SetBounds(next_, top, width, height);
    next_ += width + gap_;
    return *this;
}

ControlRow& ControlRow::Skip(int pixels)
{
    next_ += pixels;
    return *this;
}

}  // namespace qvn
