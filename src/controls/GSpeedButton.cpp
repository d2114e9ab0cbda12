/*
 * Implements the numbered-glyph speed button and the lookup button built on it. Pictures come from
 * one process-wide glyph source that can be replaced and defaults to the library's GetMaxBmpID and
 * LoadBmp. SetGlyphIndex writes the number as the caption, and the picture replaces it when one
 * loads. TF2Button binds to one control in its parent scope and sits to its right. On a click it
 * focuses that control and sends the control's owner QVM_F2KEY.
 */
#include "controls/GSpeedButton.h"

#include <string>
#include <vector>

#include "controls/GlyphLibrary.h"
#include "controls/ParentScope.h"
#include "controls/QvMessages.h"
#include "vcl/Application.h"
#include "vcl/MessageDialog.h"
#include "vcl/PropTable.h"
#include "vcl/WinControl.h"

namespace qvn {
namespace {

int LibraryMaxId() { return GetMaxBmpID(); }
bool LibraryLoad(TBitmap* bitmap, int index) { return LoadBmp(bitmap, index); }

TGlyphSource& CurrentSource()
{
    // Initialized from the library on first use; SetGlyphSource overwrites it in place.
    static TGlyphSource source = LibraryGlyphSource();
    return source;
}

}  // namespace

TGlyphSource LibraryGlyphSource() { return TGlyphSource{&LibraryMaxId, &LibraryLoad}; }

TGlyphSource SetGlyphSource(TGlyphSource source)
{
    const TGlyphSource library = LibraryGlyphSource();
    // A missing callback falls back to the library's, so the current source never holds a null
    // function pointer.
    if (source.MaxId == nullptr) source.MaxId = library.MaxId;
    if (source.Load == nullptr) source.Load = library.Load;
    const TGlyphSource previous = CurrentSource();
    CurrentSource() = source;
    return previous;
}

bool RequestLookup(TWinControl* control)
{
    if (control == nullptr) return false;
    auto* owner = dynamic_cast<TWinControl*>(control->Owner());
    if (owner == nullptr || owner->IsDestroying()) return false;
    // The control's address travels in LPARAM, so the owner knows which of its controls asked for
    // the lookup.
    Application->SendMessage(owner->Handle(), QVM_F2KEY, 0, reinterpret_cast<LPARAM>(control));
    return true;
}

// ---- TGSpeedButton -------------------------------------------------------------

// Glyph is published again by the speed button itself; the picture always
// comes from the library, so nothing here writes it anywhere.
QVN_DEFINE_CLASS_INFO(TGSpeedButton, TSpeedButton, [](TPropTable& t) {
    AddIntProp<TGSpeedButton, &TGSpeedButton::GlyphIndex, &TGSpeedButton::SetGlyphIndex>(t, "GlyphIndex");
    AddIntProp<TGSpeedButton, &TGSpeedButton::HintIndex, &TGSpeedButton::SetHintIndex>(t, "HintIndex");
})

TGSpeedButton::TGSpeedButton(TComponent* owner) : TSpeedButton(owner) {}

void TGSpeedButton::SetGlyphIndex(int index)
{
    if (index == glyphIndex_) return;
    glyphIndex_ = index;
    // The number stays as the caption until ShowGlyph replaces it with a picture. An index out of
    // range or a failed load leaves the number showing with no picture.
    SetCaption(std::to_string(index));
    try {
        ShowGlyph(index);
    } catch (...) {
        MessageDlg(kGlyphLoadError, mtError, TMsgDlgButtons{mbOK});
    }
    Invalidate();
}

void TGSpeedButton::ShowGlyph(int index)
{
    const TGlyphSource source = CurrentSource();
    if (index < 1 || index > source.MaxId()) {
        ClearGlyph();
        return;
    }
    TBitmap picture;
    // A failed load must not leave the previous number's picture beside the new number.
    if (!source.Load(&picture, index) || picture.Empty()) {
        ClearGlyph();
        return;
    }
    SetGlyph(picture);
    SetCaption("");
    // The glyph count is the strip width divided by its height: a 64x16 bitmap gives 4.
    SetNumGlyphs(picture.Width() / picture.Height());
}

void TGSpeedButton::ClearGlyph()
{
    TBitmap none;
    SetGlyph(none);
}

// ---- TF2Button -----------------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TF2Button, TGSpeedButton, [](TPropTable& t) {
    AddObjectProp<TF2Button, &TF2Button::F2Control, &TF2Button::SetF2Control>(t, "F2Control", "TWinControl");
    AddBoolProp<TF2Button, &TF2Button::AutoAlign, &TF2Button::SetAutoAlign>(t, "AutoAlign");
    AddIntProp<TF2Button, &TF2Button::Gap, &TF2Button::SetGap>(t, "Gap", "Byte");
})

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner)
{
    SetFlat(true);
    // Index 8 is set on construction, so a new button shows that library picture, or the number 8
    // when none loads.
    SetGlyphIndex(8);
}

TF2Button::~TF2Button() = default;

TF2Button* TF2Button::ButtonServing(const TWinControl* control) const
{
    // Searches the same parent scope as the labels' duplicate check.
    return static_cast<TF2Button*>(FindInParentScope(*this, [control](TComponent* c) {
        auto* button = dynamic_cast<TF2Button*>(c);
        return button != nullptr && button->f2Control_ == control;
    }));
}

void TF2Button::SetF2Control(TWinControl* control)
{
    if (control == nullptr) {
        ReferTo(f2Control_, control);
        return;
    }
    if (TF2Button* serving = ButtonServing(control)) {
        // Setting the button's own control again is silent; only another button's binding raises
        // the error box.
        if (serving != this) MessageDlg(kDuplicateBinding, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    ReferTo(f2Control_, control);
    AlignToControl();
}

void TF2Button::SetAutoAlign(bool on)
{
    autoAlign_ = on;
    AlignToControl();
}

void TF2Button::SetGap(uint8_t gap)
{
    if (gap == gap_) return;
    gap_ = gap;
    AlignToControl();
}

void TF2Button::AlignToControl()
{
    if (f2Control_ == nullptr || !autoAlign_) return;
    const TWinControl& c = *f2Control_;
    // The button becomes a square as high as the control, gap_ pixels to its right and aligned
    // with its top.
    SetBounds(c.Left() + c.Width() + gap_, c.Top(), c.Height(), c.Height());
}

void TF2Button::Click()
{
    // The link is taken before the inherited Click, whose handlers may free this button; a dead
    // link stops before f2Control_ is read.
    const TControlLink alive = Link();
    TGSpeedButton::Click();
    if (!alive || f2Control_ == nullptr || !f2Control_->Enabled()) return;
    TWinControl* control = f2Control_;
    const TControlLink controlAlive = control->Link();
    if (control->CanFocus()) control->SetFocus();
    // The lookup is requested only when the control survived focusing and actually holds the
    // focus.
    if (controlAlive && control->Focused()) RequestLookup(control);
}

void TF2Button::Notification(TComponent* component, TOperation operation)
{
    TGSpeedButton::Notification(component, operation);
    // Clears f2Control_ when the bound control is removed.
    ForgetIfFreed(f2Control_, component, operation);
}

}  // namespace qvn
