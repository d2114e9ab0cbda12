/*
 * Implements windowed controls: parent links, tab order, focus, child alignment and key routing. A
 * parent keeps its children in two lists. controls_ holds the order children were inserted and
 * drives alignment and notifications; tabList_ holds only windowed children, in tab order. Focus
 * questions go to the parent form. Key messages pass through the form's preview before the
 * control's own handlers. Several paths hold a link to the control, or copy the child list,
 * because handlers they call may destroy the control or change its children.
 */
#include "vcl/WinControl.h"

#include <algorithm>
#include <type_traits>

#include "platform/ScopeExit.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/PropTable.h"
#include "vcl/Screen.h"

namespace qvn {
namespace {

const char* const kCannotFocus = "Cannot focus a disabled or invisible window";

}  // namespace

QVN_DEFINE_CLASS_INFO(TWinControl, TControl, [](TPropTable& t) {
    AddIntProp<TWinControl, &TWinControl::TabOrder, &TWinControl::SetTabOrder>(t, "TabOrder", "TTabOrder");
    // TabStop is written only when it is not 0.
    AddBoolProp<TWinControl, &TWinControl::TabStop, &TWinControl::SetTabStop>(t, "TabStop").WithDefault(0);
    AddEventProp<TWinControl, &TWinControl::OnEnter>(t, "OnEnter");
    AddEventProp<TWinControl, &TWinControl::OnExit>(t, "OnExit");
    AddEventProp<TWinControl, &TWinControl::OnKeyDown>(t, "OnKeyDown", "TKeyEvent");
    AddEventProp<TWinControl, &TWinControl::OnKeyPress>(t, "OnKeyPress", "TKeyPressEvent");
    AddEventProp<TWinControl, &TWinControl::OnKeyUp>(t, "OnKeyUp", "TKeyEvent");
})

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl()
{
    // Focus and screen references are cleared before the handle is released, then the control
    // leaves its parent.
    RemoveFocus(true);
    Screen->ControlDestroyed(this);
    DestroyHandle();
    if (Parent() != nullptr) Parent()->RemoveControl(this);
    // The children are owned elsewhere; they only lose their parent.
    for (TControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
    tabList_.clear();
}

void TWinControl::Destroying()
{
    // A second call does nothing.
    if (IsDestroying()) return;
    RemoveFocus(true);
    DestroyHandle();
    TControl::Destroying();
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[static_cast<size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // Walks up the parent chain, so a control contains itself and all its descendants.
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (c == this) return true;
    return false;
}

HWND TWinControl::Handle()
{
    // The handle is allocated on first use.
    if (handle_ == 0) handle_ = Application->AllocateHandle(this);
    return handle_;
}

void TWinControl::DestroyHandle()
{
    if (handle_ == 0) return;
    const HWND h = handle_;
    // The field is zeroed before release so a reentrant call finds no handle.
    handle_ = 0;
    Application->ReleaseHandle(h);
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
    control->parent_ = this;
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // A windowed child goes to the end of the tab list, then takes any tab order set before it
        // had a parent.
        tabList_.push_back(w);
        w->ApplyPendingTabOrder();
    }
    // Properties a child may take from its parent are refreshed now that it has one.
    control->ParentFontChanged();
    control->ParentColorChanged();
    control->ParentShowHintChanged();
    control->UpdateAnchorRules();
    if (control->Align() != alNone) AlignChildren(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    // Children mostly leave in the reverse order they came (an owner frees the
    // last first): searching from the end keeps a teardown linear.
    const auto eraseLast = [](auto& list, const TControl* c) {
        const auto it = std::find(list.rbegin(), list.rend(), c);
        if (it != list.rend()) list.erase(std::next(it).base());
    };
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // A leaving windowed child first gives up focus.
        w->RemoveFocus(true);
        eraseLast(tabList_, w);
    }
    eraseLast(controls_, control);
    control->parent_ = nullptr;
    if (control->Align() != alNone) AlignChildren(nullptr);
}

void TWinControl::RemoveFocus(bool removing)
{
    TCustomForm* form = GetParentForm(this);
    // Skipped for the form itself and for a form being destroyed.
    if (form != nullptr && form != this && !form->IsDestroying()) form->DefocusControl(this, removing);
}

bool TWinControl::CanFocus() const
{
    // Needs a parent form, and every control up the chain must be visible and enabled.
    if (GetParentForm(this) == nullptr) return false;
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return Screen->ActiveControl() == this; }

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    // The form decides whether focus really moves.
    if (form == nullptr) throw EInvalidOperation(kCannotFocus);
    form->FocusControl(this);
}

int TWinControl::TabOrder() const
{
    if (Parent() == nullptr) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    // Without a parent the order is kept until InsertControl applies it.
    if (Parent() == nullptr) {
        pendingTabOrder_ = order;
        return;
    }
    auto& list = Parent()->tabList_;
    const int current = TabOrder();
    if (current < 0) return;
    // Out-of-range orders are clamped: with 3 windowed siblings, 10 becomes 2 and -5 becomes 0.
    order = std::clamp(order, 0, static_cast<int>(list.size()) - 1);
    if (order == current) return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + order, this);
}

void TWinControl::ApplyPendingTabOrder()
{
    if (pendingTabOrder_ < 0) return;
    const int order = pendingTabOrder_;
    // Cleared first so the pending value is applied once.
    pendingTabOrder_ = -1;
    SetTabOrder(order);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth first: each control is followed by its own descendants.
    for (TWinControl* w : tabList_) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    // An unknown current starts at the end when going forward, so the first step wraps to index 0.
    // Going back it starts at 0, so the first step reaches the last entry.
    int start = found == list.end() ? (goForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
    int i = start;
    // Visits every entry once, current last, so it may return current itself when it is the only
    // candidate.
    do {
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // When tab stops are ignored, only direct children are candidates.
    TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop);
    if (next != nullptr) next->SetFocus();
}

void TWinControl::SelectFirst()
{
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (first != nullptr) first->SetFocus();
}

void TWinControl::EnableAlign()
{
    // Never goes below 0; the realign deferred while alignment was disabled runs when the count
    // reaches 0.
    if (alignLevel_ > 0) --alignLevel_;
    if (alignLevel_ == 0 && alignPending_) Realign();
}

void TWinControl::Realign() { AlignChildren(nullptr); }

void TWinControl::AlignChildren(TControl* changed)
{
    // While alignment is disabled, the request is only recorded.
    if (alignLevel_ > 0) {
        alignPending_ = true;
        return;
    }
    // Setting a child's bounds can call back here; the aligning_ flag stops that reentry, and
    // ScopeExit clears it even when an exception is thrown.
    if (aligning_ || IsDestroying()) return;
    alignPending_ = false;
    aligning_ = true;
    const ScopeExit restore([&] { aligning_ = false; });
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(changed, rect);
    AnchorChildren();
}

void TWinControl::AnchorChildren()
{
    const TPoint size = Point(ClientWidth(), ClientHeight());
    // Copy: a child's resize handler may add or remove controls.
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (std::find(controls_.begin(), controls_.end(), c) != controls_.end()) c->ApplyAnchors(size);
}

void TWinControl::AlignControls(TControl* changed, TRect& r)
{
    (void)changed;
    // Each alignment in turn takes its strip off the remaining area; controls
    // of the same alignment go in the order they were put on this parent.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : controls_)
            if (c->Align() == align && c->Visible()) list.push_back(c);
        for (TControl* c : list) {
            switch (align) {
            case alTop:
                // Example: a client area of 100x80 and a top child 20 high leave r.Top at 20; a
                // left child 30 wide then gets 0, 20, 30, 60.
                c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                r.Top += c->Height();
                break;
            case alBottom:
                r.Bottom -= c->Height();
                c->SetBounds(r.Left, r.Bottom, r.Width(), c->Height());
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                r.Left += c->Width();
                break;
            case alRight:
                r.Right -= c->Width();
                c->SetBounds(r.Right, r.Top, c->Width(), r.Height());
                break;
            default:
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                break;
            }
        }
    }
}

void TWinControl::BoundsChanged(bool moved, bool resized)
{
    // WM_MOVE and WM_SIZE handlers may destroy the control; the link shows that, and the method
    // then stops.
    const TControlLink self = Link();
    if (resized) AlignChildren(nullptr);
    if (HandleAllocated()) {
        if (moved) Perform(WM_MOVE, 0, MakePointParam(Left(), Top()));
        if (!self) return;
        if (resized) Perform(WM_SIZE, SIZE_RESTORED, MakePointParam(ClientWidth(), ClientHeight()));
        if (!self) return;
    }
    TControl::BoundsChanged(moved, resized);
}

void TWinControl::SetVisible(bool visible)
{
    TControl::SetVisible(visible);
    // Hiding or disabling a parented control takes focus away from it and its children.
    if (!visible && Parent() != nullptr) RemoveFocus(false);
}

void TWinControl::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    if (!enabled && Parent() != nullptr) RemoveFocus(false);
}

void TWinControl::FocusChanged(TWinControl* focused)
{
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->FocusChanged(focused);
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->ParentFontChanged();
}

void TWinControl::ColorChanged()
{
    TControl::ColorChanged();
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->ParentColorChanged();
}

void TWinControl::ShowHintChanged()
{
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->ParentShowHintChanged();
}

void TWinControl::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: DoKeyDown(m); return;
    case WM_KEYUP:
    case WM_SYSKEYUP: DoKeyUp(m); return;
    case WM_CHAR:
    case WM_SYSCHAR: DoKeyPress(m); return;
    case WM_GETDLGCODE: m.Result = DialogCode(); return;
    case CM_DIALOGKEY: m.Result = DialogKey(static_cast<Word>(m.WParam), KeyDataToShiftState(m.LParam)) ? 1 : 0; return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case CM_FOCUSCHANGED: FocusChanged(reinterpret_cast<TWinControl*>(m.LParam)); return;
    case WM_SETFOCUS:
        // The form records which control now has focus.
        if (TCustomForm* form = GetParentForm(this); form != nullptr && !IsDestroying()) form->SetFocusedControl(this);
        return;
    default: TControl::Dispatch(m);
    }
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }
void TWinControl::KeyDown(Word& key, TShiftState shift) { OnKeyDown(this, key, shift); }
void TWinControl::KeyUp(Word& key, TShiftState shift) { OnKeyUp(this, key, shift); }
void TWinControl::KeyPress(char& key) { OnKeyPress(this, key); }

namespace {

// The way of every key message: the form sees it first when it previews keys
// (and may take it), then the control's handler, which may change the key;
// what it leaves goes on with the message. True when the key was consumed.
// preview is the form's way for the same message; handle runs the control's
// handler on the key read from the message.
template <typename Key, typename Handle>
bool DeliverKey(TWinControl& control, TMessage& m, bool (TWinControl::*preview)(TMessage&), Handle handle)
{
    TCustomForm* form = GetParentForm(&control);
    if (form != nullptr && form != &control && form->KeyPreview()) {
        const TControlLink self = control.Link();
        // preview is the same member function, called on the form; a consumed key or a control
        // destroyed during the preview ends delivery.
        if ((static_cast<TWinControl*>(form)->*preview)(m) || !self) return true;
    }
    // The key goes through the unsigned type of its own size, so a char above 127 survives the
    // round trip through WParam.
    Key key = static_cast<Key>(static_cast<std::make_unsigned_t<Key>>(m.WParam));
    handle(key);
    m.WParam = static_cast<std::make_unsigned_t<Key>>(key);
    // A handler consumes the key by setting it to 0; any other value is written back to the
    // message.
    return key == 0;
}

}  // namespace

bool TWinControl::DoKeyDown(TMessage& m)
{
    return DeliverKey<Word>(*this, m, &TWinControl::DoKeyDown,
                            [&](Word& key) { KeyDown(key, KeyDataToShiftState(m.LParam)); });
}

bool TWinControl::DoKeyUp(TMessage& m)
{
    return DeliverKey<Word>(*this, m, &TWinControl::DoKeyUp, [&](Word& key) { KeyUp(key, KeyDataToShiftState(m.LParam)); });
}

bool TWinControl::DoKeyPress(TMessage& m)
{
    return DeliverKey<char>(*this, m, &TWinControl::DoKeyPress, [&](char& key) { KeyPress(key); });
}

bool TWinControl::DialogChar(char key)
{
    const std::vector<TControl*> children = controls_;
    const TControlLink self = Link();
    for (TControl* c : children) {
        // A control destroyed by a child's answer reports the character as taken.
        if (!self) return true;
        if (std::find(controls_.begin(), controls_.end(), c) == controls_.end()) continue;
        if (!c->Visible() || !c->Enabled()) continue;
        // The first visible, enabled child that answers takes the character.
        if (c->Perform(CM_DIALOGCHAR, static_cast<unsigned char>(key)) != 0) return true;
    }
    return false;
}

bool TWinControl::DialogKey(Word key, TShiftState shift)
{
    const LPARAM keyData = ShiftStateToKeyData(shift);
    // Copy: a child answering the key may change this list.
    const std::vector<TControl*> children = controls_;
    for (TControl* c : children)
        if (c->Perform(CM_DIALOGKEY, key, keyData) != 0) return true;
    return false;
}

}  // namespace qvn
