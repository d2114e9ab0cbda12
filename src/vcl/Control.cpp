/*
 * Implements the base control: bounds and anchors, visibility, text, hint, font and colour that
 * can follow the parent, and the message path from Perform through WndProc and Dispatch to the
 * mouse, click and context-menu handlers. Setters store the new value, tell the peer if there is
 * one and run a change hook. Bounds changes also re-record the anchor rules and ask the parent to
 * realign. Handlers that fire user events take a TControlLink first and stop if a handler freed
 * the control. The control_props functions register properties that descendants publish for
 * themselves.
 */
#include "vcl/Control.h"

#include <algorithm>

#include "platform/ScopeExit.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/PropTable.h"
#include "vcl/WinControl.h"

namespace qvn {
namespace {

// WM_CONTEXTMENU carries (-1, -1) when the request came from the keyboard.
bool FromKeyboard(LPARAM pos) { return PointParamX(pos) == -1 && PointParamY(pos) == -1; }

}  // namespace

// These are the properties every control publishes; only Cursor, Visible and Enabled carry a
// default in the table.
QVN_DEFINE_CLASS_INFO(TControl, TComponent, [](TPropTable& t) {
    AddSetProp<TControl, &TControl::Anchors, &TControl::SetAnchors>(t, "Anchors", "TAnchors",
                                                                   {"akLeft", "akTop", "akRight", "akBottom"});
    AddObjectProp<TControl, &TControl::PopupMenu, &TControl::SetPopupMenu>(t, "PopupMenu", "TPopupMenu");
    AddEventProp<TControl, &TControl::OnContextPopup>(t, "OnContextPopup", "TContextPopupEvent");
    AddIntProp<TControl, &TControl::Left, &TControl::SetLeft>(t, "Left");
    AddIntProp<TControl, &TControl::Top, &TControl::SetTop>(t, "Top");
    AddIntProp<TControl, &TControl::Width, &TControl::SetWidth>(t, "Width");
    AddIntProp<TControl, &TControl::Height, &TControl::SetHeight>(t, "Height");
    AddIntProp<TControl, &TControl::Cursor, &TControl::SetCursor>(t, "Cursor", "TCursor").WithDefault(0);
    AddStrProp<TControl, &TControl::Hint, &TControl::SetHint>(t, "Hint");
    AddBoolProp<TControl, &TControl::ShowHint, &TControl::SetShowHint>(t, "ShowHint");
    AddBoolProp<TControl, &TControl::Visible, &TControl::SetVisible>(t, "Visible").WithDefault(1);
    AddBoolProp<TControl, &TControl::Enabled, &TControl::SetEnabled>(t, "Enabled").WithDefault(1);
})

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>())
{
    // The control owns its font, and every change to that font comes back through OwnFontChanged,
    // which decides whether ParentFont is cleared.
    font_->OnChange = TNotifyEvent::Of<&TControl::OwnFontChanged>(this);
}

// Setting alive_ to false first makes every TControlLink still held by a running handler report
// the control as gone.
TControl::~TControl()
{
    *alive_ = false;
    if (parent_ != nullptr) parent_->RemoveControl(this);
    // The font member is destroyed only after this body runs, so its handler is cleared and
    // nothing calls back into this control from then on.
    font_->OnChange = nullptr;
}

void TControl::Destroying()
{
    TComponent::Destroying();
}

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

TCustomForm* GetParentForm(const TControl* control)
{
    if (control == nullptr) return nullptr;
    const TControl* top = control;
    while (top->Parent() != nullptr) top = top->Parent();
    // Only a form at the top of the parent chain is returned: a control not yet placed on a form
    // gives nullptr, and a form gives itself.
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(top));
}

void FreeComponent(TComponent* component)
{
    if (component == nullptr) return;
    // Destroying runs while the object is still whole, before the destructor chain starts taking
    // it apart.
    component->Destroying();
    delete component;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_) return;
    if (parent != nullptr) {
        // Walking up from the new parent reaches this control when the new parent is the control
        // itself or one of its descendants, which would make a cycle.
        for (const TControl* p = parent; p != nullptr; p = p->parent_)
            if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
        if (dynamic_cast<TCustomForm*>(this) != nullptr)
            throw EInvalidOperation("A form cannot be placed inside another control");
    }
    // Removing before inserting keeps the control in at most one parent's list.
    if (parent_ != nullptr) parent_->RemoveControl(this);
    if (parent != nullptr) parent->InsertControl(this);
    NotifyPeer(TPeerChange::Parent);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Clamping happens before the comparison, so values that clamp to the current bounds change
    // nothing and fire nothing.
    left = ClampCoord(left);
    top = ClampCoord(top);
    width = ClampSize(width);
    height = ClampSize(height);
    const bool moved = left != left_ || top != top_;
    const bool resized = width != width_ || height != height_;
    if (!moved && !resized) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    NotifyPeer(TPeerChange::Bounds);
    // When ApplyAnchors is the caller, the recorded rules stay as they are, so each later resize
    // is measured against the same original parent size; any other caller makes the new bounds the
    // new reference.
    if (!anchorMoving_) UpdateAnchorRules();
    if (align_ != alNone) RequestAlign();
    BoundsChanged(moved, resized);
}

void TControl::SetAnchors(TAnchors anchors)
{
    // Intersecting with the four known kinds drops anything else from the set.
    anchors = anchors * TAnchors{akLeft, akTop, akRight, akBottom};
    if (anchors == anchors_) return;
    anchors_ = anchors;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules()
{
    if (parent_ == nullptr) return;
    originalParentSize_ = Point(parent_->ClientWidth(), parent_->ClientHeight());
    // Per axis, with both edges anchored the rule is the size, with only the high edge it is the
    // position, and otherwise it is the centre: left 10 and width 40 give 40, 10 or 30.
    auto rule = [](bool low, bool high, int pos, int size) {
        if (high) return low ? size : pos;
        return pos + size / 2;
    };
    anchorRules_.X = rule(anchors_.Contains(akLeft), anchors_.Contains(akRight), left_, width_);
    anchorRules_.Y = rule(anchors_.Contains(akTop), anchors_.Contains(akBottom), top_, height_);
}

void TControl::ApplyAnchors(TPoint parentSize)
{
    // Aligned controls, and controls with the default left and top anchors, keep their bounds when
    // the parent resizes.
    if (align_ != alNone || anchors_ == kDefaultAnchors) return;
    struct Axis {
        int pos, size;
    };
    // One axis: low/high are the left and right (top and bottom) anchors.
    auto follow = [](bool low, bool high, Axis a, int rule, int original, int now) {
        if (high) {
            // Stretching adds the parent's growth to the size: width 40 in a parent going from 200
            // to 260 becomes 100. Anchored right only, position 10 moves to 70 in the same case;
            // the 64-bit sums are clamped before they are stored.
            if (low) a.size = ClampSize(int64_t{now} - original + rule);
            else a.pos = ClampCoord(int64_t{rule} + now - original);
        } else if (!low && original > 0) {
            // The centre is scaled by the parent's growth ratio and half the size is taken off:
            // centre 30 with width 40, parent 200 to 400, gives left 60 - 20 = 40. A zero original
            // size skips this and avoids a division by zero.
            a.pos = ClampCoord(int64_t{rule} * now / original - a.size / 2);
        }
        return a;
    };
    const Axis x = follow(anchors_.Contains(akLeft), anchors_.Contains(akRight), {left_, width_}, anchorRules_.X,
                          originalParentSize_.X, parentSize.X);
    const Axis y = follow(anchors_.Contains(akTop), anchors_.Contains(akBottom), {top_, height_}, anchorRules_.Y,
                          originalParentSize_.Y, parentSize.Y);
    anchorMoving_ = true;
    // ScopeExit resets the flag even if SetBounds throws; while the flag is set, SetBounds leaves
    // the anchor rules alone.
    const ScopeExit restore([&] { anchorMoving_ = false; });
    SetBounds(x.pos, y.pos, x.size, y.size);
}

TPoint TControl::ClientOrigin() const
{
    // A control without a parent uses its own position as its origin; otherwise origins add up
    // along the parent chain.
    if (parent_ == nullptr) return Point(left_, top_);
    const TPoint p = parent_->ClientOrigin();
    return Point(p.X + left_, p.Y + top_);
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    const TPoint o = ClientOrigin();
    return Point(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    const TPoint o = ClientOrigin();
    return Point(p.X - o.X, p.Y - o.Y);
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    ReferTo(popupMenu_, menu);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    ForgetIfFreed(popupMenu_, component, operation);
}

void TControl::BoundsChanged(bool moved, bool resized)
{
    (void)moved;
    if (resized) Resize();
}

void TControl::Resize() { OnResize(this); }

void TControl::SetAlign(TAlign align)
{
    if (align == align_) return;
    align_ = align;
    RequestAlign();
}

void TControl::RequestAlign()
{
    if (parent_ != nullptr) parent_->AlignChildren(this);
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
    NotifyPeer(TPeerChange::Visible);
    // Showing or hiding an aligned control changes the space its siblings get, so the parent lays
    // them out again.
    if (align_ != alNone) RequestAlign();
}

bool TControl::Showing() const
{
    if (!visible_) return false;
    if (parent_ != nullptr) return parent_->Showing();
    // At the top of the chain only a form counts as showing; a visible control with no parent is
    // not showing.
    return dynamic_cast<const TCustomForm*>(this) != nullptr;
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    EnabledChanged();
    NotifyPeer(TPeerChange::Enabled);
}

void TControl::SetText(const AnsiString& s)
{
    // Comparing through GetTextBuf lets controls that store their text elsewhere skip unchanged
    // text as well.
    if (GetTextBuf() == s) return;
    SetTextBuf(s);
}

void TControl::SetTextBuf(const AnsiString& s)
{
    text_ = s;
    NotifyPeer(TPeerChange::Text);
    TextChanged();
}

void TControl::SetShowHint(bool on)
{
    // Setting ShowHint explicitly always stops following the parent, even when the value is
    // unchanged; SetColor does the same for ParentColor.
    parentShowHint_ = false;
    if (on == showHint_) return;
    showHint_ = on;
    ShowHintChanged();
}

void TControl::SetParentShowHint(bool on)
{
    if (on == parentShowHint_) return;
    parentShowHint_ = on;
    // Turning the flag on copies the parent's value at once; turning it off keeps the current
    // value.
    if (on) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged()
{
    if (!parentShowHint_ || parent_ == nullptr || parent_->ShowHint() == showHint_) return;
    showHint_ = parent_->ShowHint();
    ShowHintChanged();
}

void TControl::OwnFontChanged(TObject*)
{
    // A font change made while copying the parent's font leaves ParentFont set; any other change
    // clears it.
    if (!followingParentFont_) parentFont_ = false;
    FontChanged();
}

void TControl::FontChanged() { NotifyPeer(TPeerChange::Font); }

void TControl::SetParentFont(bool on)
{
    if (on == parentFont_) return;
    parentFont_ = on;
    if (on) ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!parentFont_ || parent_ == nullptr) return;
    followingParentFont_ = true;
    // The flag tells OwnFontChanged that the Assign below is a copy from the parent, and ScopeExit
    // resets it even if Assign throws.
    const ScopeExit restore([&] { followingParentFont_ = false; });
    font_->Assign(*parent_->Font());
}

void TControl::SetColor(TColor color)
{
    parentColor_ = false;
    if (color == color_) return;
    color_ = color;
    ColorChanged();
}

void TControl::ColorChanged() { NotifyPeer(TPeerChange::Color); }

void TControl::SetParentColor(bool on)
{
    if (on == parentColor_) return;
    parentColor_ = on;
    if (on) ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!parentColor_ || parent_ == nullptr || parent_->Color() == color_) return;
    color_ = parent_->Color();
    ColorChanged();
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == cursor_) return;
    cursor_ = cursor;
    NotifyPeer(TPeerChange::Cursor);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Result starts at 0, so a message that no handler answers returns 0.
    TMessage m{msg, wParam, lParam, 0};
    WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

void TControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case WM_LBUTTONDOWN: HandleMouseButton(m, mbLeft, true, false); return;
    case WM_LBUTTONUP: HandleMouseButton(m, mbLeft, false, false); return;
    case WM_LBUTTONDBLCLK: HandleMouseButton(m, mbLeft, true, true); return;
    case WM_RBUTTONDOWN: HandleMouseButton(m, mbRight, true, false); return;
    case WM_RBUTTONUP: HandleMouseButton(m, mbRight, false, false); return;
    case WM_MBUTTONDOWN: HandleMouseButton(m, mbMiddle, true, false); return;
    case WM_MBUTTONUP: HandleMouseButton(m, mbMiddle, false, false); return;
    case WM_MOUSEMOVE: MouseMove(MouseKeysToShiftState(m.WParam), PointParamX(m.LParam), PointParamY(m.LParam)); return;
    case WM_CONTEXTMENU: HandleContextMenu(m); return;
    // Only the low byte of WParam is taken as the character; Result 1 tells the sender that this
    // control used it.
    case CM_DIALOGCHAR: m.Result = DialogChar(static_cast<char>(static_cast<unsigned char>(m.WParam))) ? 1 : 0; return;
    default: DefaultHandler(m);
    }
}

void TControl::DefaultHandler(TMessage& message) { (void)message; }

void TControl::HandleMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl)
{
    TShiftState shift = MouseKeysToShiftState(m.WParam);
    const int x = PointParamX(m.LParam);
    const int y = PointParamY(m.LParam);
    // The link is taken before any handler runs, so each later step can stop if a handler freed
    // the control.
    const TControlLink self = Link();
    if (down) {
        if (dbl) {
            if (style_.Contains(csClickEvents)) DblClick();
            if (!self) return;
            // MouseDown for a double click carries ssDouble, added only after DblClick has run.
            shift.Include(ssDouble);
        } else if (button == mbLeft && style_.Contains(csClickEvents)) {
            // clicked_ marks a left press on this control, so that only the matching release can
            // count as a click.
            clicked_ = true;
        }
        MouseDown(button, shift, x, y);
        return;
    }
    if (button == mbRight) {
        MouseUp(button, shift, x, y);
        if (!self) return;
        // As the platform does after a right button release nobody kept.
        const TPoint at = ClientToScreen(Point(x, y));
        // The release becomes a context-menu request at the screen point, which reaches
        // HandleContextMenu through WndProc and Dispatch.
        Perform(WM_CONTEXTMENU, 0, MakePointParam(at.X, at.Y));
        return;
    }
    // A button-up only clicks when the press started on this control and
    // ends inside it (a stray button-up, say to end a mouse capture, does not).
    if (button == mbLeft && clicked_) {
        clicked_ = false;
        if (ClientRect().Contains(Point(x, y))) Click();
        if (!self) return;
    }
    MouseUp(button, shift, x, y);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) { OnMouseDown(this, button, shift, x, y); }
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }
void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

void TControl::HandleContextMenu(TMessage& m)
{
    // A request whose Result is already nonzero has been answered and is left alone.
    if (m.Result != 0) return;
    const bool fromKeyboard = FromKeyboard(m.LParam);
    TPoint at = Point(PointParamX(m.LParam), PointParamY(m.LParam));
    bool handled = false;
    const TControlLink self = Link();
    // OnContextPopup gets client coordinates, or (-1, -1) for a keyboard request.
    DoContextPopup(fromKeyboard ? Point(-1, -1) : ScreenToClient(at), handled);
    if (!self) return;
    if (handled) {
        m.Result = 1;
        return;
    }
    if (popupMenu_ != nullptr && popupMenu_->AutoPopup()) {
        // A keyboard request has no pointer position, so the menu appears at the screen position
        // of the client area's top-left corner.
        if (fromKeyboard) at = ClientToScreen(Point(0, 0));
        popupMenu_->SetPopupComponent(this);
        popupMenu_->Popup(at.X, at.Y);
        m.Result = 1;
        return;
    }
    // With no handler and no auto-popup menu, the parent gets the same parameters and its Result
    // becomes this one's, so the nearest ancestor with a menu answers.
    if (parent_ != nullptr) m.Result = parent_->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) { OnContextPopup(this, mousePos, handled); }

bool TControl::DialogChar(char key)
{
    (void)key;
    return false;
}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }

namespace control_props {
// Each adder registers one TControl property under its published name; a descendant's property
// table calls the adders for the properties it publishes.
void Align(TPropTable& t)
{
    AddEnumProp<TControl, &TControl::Align, &TControl::SetAlign>(
        t, "Align", "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
}
void Caption(TPropTable& t) { AddStrProp<TControl, &TControl::Caption, &TControl::SetCaption>(t, "Caption", "TCaption"); }
void Text(TPropTable& t) { AddStrProp<TControl, &TControl::Text, &TControl::SetText>(t, "Text", "TCaption"); }
void Color(TPropTable& t) { AddIntProp<TControl, &TControl::Color, &TControl::SetColor>(t, "Color", "TColor"); }
void ParentColor(TPropTable& t) { AddBoolProp<TControl, &TControl::ParentColor, &TControl::SetParentColor>(t, "ParentColor").WithDefault(1); }
void Font(TPropTable& t) { AddObjectProp<TControl, &TControl::Font, &TControl::SetFont>(t, "Font", "TFont"); }
void ParentFont(TPropTable& t) { AddBoolProp<TControl, &TControl::ParentFont, &TControl::SetParentFont>(t, "ParentFont").WithDefault(1); }
void ParentShowHint(TPropTable& t)
{
    AddBoolProp<TControl, &TControl::ParentShowHint, &TControl::SetParentShowHint>(t, "ParentShowHint").WithDefault(1);
}
void ClickEvents(TPropTable& t)
{
    AddEventProp<TControl, &TControl::OnClick>(t, "OnClick");
    AddEventProp<TControl, &TControl::OnDblClick>(t, "OnDblClick");
}
void MouseEvents(TPropTable& t)
{
    AddEventProp<TControl, &TControl::OnMouseDown>(t, "OnMouseDown", "TMouseEvent");
    AddEventProp<TControl, &TControl::OnMouseMove>(t, "OnMouseMove", "TMouseMoveEvent");
    AddEventProp<TControl, &TControl::OnMouseUp>(t, "OnMouseUp", "TMouseEvent");
}
void OnResize(TPropTable& t) { AddEventProp<TControl, &TControl::OnResize>(t, "OnResize"); }
}  // namespace control_props

}  // namespace qvn
