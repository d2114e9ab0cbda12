/*
 * Implements menus as a tree of items. Each TMenuItem keeps its children in items_ and a parent_
 * pointer, and each TMenu holds a root item with no owner whose menu_ points back at the menu, so
 * GetParentMenu finds the menu by climbing to that root. Checking a radio item clears the check of
 * the radio siblings with the same GroupIndex under the same parent. A shortcut packs a key code
 * in its low byte with modifier flags; TMenu finds the first visible, enabled item depth-first
 * with a matching shortcut and clicks it. One file-level pointer records the popup that is open:
 * opening a popup closes any other, and clicking a childless item of a popup closes it before
 * OnClick runs.
 */
#include "vcl/Menus.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "vcl/ImageList.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// A lone '&' is dropped and "&&" yields one literal '&', so "&File && Edit" becomes "File & Edit";
// a trailing '&' is dropped too.
std::string StripHotkey(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

// The shared range error of Insert and Delete.
[[noreturn]] void MenuIndexError() { throw EMenuError("Menu index out of range"); }

// The popup currently open, or nullptr. Popup sets it, and CloseMenu and the popup's destructor
// clear it, so it does not stay pointing at a destroyed popup.
TPopupMenu* openPopup = nullptr;

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift)
{
    // A key with any bit in the high byte has no room beside the modifier flags, so it yields
    // scNone.
    if ((key & 0xFF00) != 0) return scNone;
    TShortCut result = key;
    if (shift.Contains(ssShift)) result |= scShift;
    if (shift.Contains(ssCtrl)) result |= scCtrl;
    if (shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift)
{
    // This is the inverse of ShortCut: the low byte gives the key, and only Shift, Ctrl and Alt
    // are rebuilt into a cleared shift state.
    key = static_cast<Word>(shortCut & 0xFF);
    shift = {};
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

// ---- TMenuItem -----------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TMenuItem, TComponent, [](TPropTable& t) {
    // Registers each published property by name with its getter and setter; GroupIndex is declared
    // as Byte to match its unsigned char setter.
    AddBoolProp<TMenuItem, &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck>(t, "AutoCheck");
    AddStrProp<TMenuItem, &TMenuItem::Caption, &TMenuItem::SetCaption>(t, "Caption");
    AddBoolProp<TMenuItem, &TMenuItem::Checked, &TMenuItem::SetChecked>(t, "Checked");
    AddBoolProp<TMenuItem, &TMenuItem::Default, &TMenuItem::SetDefault>(t, "Default");
    AddBoolProp<TMenuItem, &TMenuItem::Enabled, &TMenuItem::SetEnabled>(t, "Enabled");
    AddIntProp<TMenuItem, &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex>(t, "GroupIndex", "Byte");
    AddStrProp<TMenuItem, &TMenuItem::Hint, &TMenuItem::SetHint>(t, "Hint");
    AddIntProp<TMenuItem, &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex>(t, "ImageIndex", "TImageIndex");
    AddBoolProp<TMenuItem, &TMenuItem::RadioItem, &TMenuItem::SetRadioItem>(t, "RadioItem");
    AddIntProp<TMenuItem, &TMenuItem::ShortCut, &TMenuItem::SetShortCut>(t, "ShortCut", "TShortCut");
    AddBoolProp<TMenuItem, &TMenuItem::Visible, &TMenuItem::SetVisible>(t, "Visible");
    AddEventProp<TMenuItem, &TMenuItem::OnClick>(t, "OnClick");
})

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem()
{
    // The item detaches from its parent first. The children are then swapped out, so items_ is
    // already empty while they are handled, and each child's parent_ is cleared so it never calls
    // Remove on this item. Only children without an owner are freed here; owned ones are left to
    // their owner.
    if (parent_ != nullptr) parent_->Remove(this);
    std::vector<TMenuItem*> children;
    children.swap(items_);
    for (TMenuItem* child : children) {
        child->parent_ = nullptr;
        if (child->Owner() == nullptr) FreeComponent(child);
    }
}

TMenu* TMenuItem::GetParentMenu() const
{
    // Only a menu's root item has menu_ set, so an item in a detached subtree yields nullptr.
    const TMenuItem* item = this;
    while (item->parent_ != nullptr) item = item->parent_;
    return item->menu_;
}

TMenuItem* TMenuItem::Items(int index) const
{
    // The message carries the index, for example "List index out of bounds (5)".
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    // A nullptr item is ignored. An item that already has a parent or serves as a menu's root is
    // rejected, and so is this item or any of its ancestors, which would form a cycle.
    if (item == nullptr) return;
    if (item->parent_ != nullptr || item->menu_ != nullptr) throw EMenuError("Menu inserted twice");
    for (const TMenuItem* p = this; p != nullptr; p = p->parent_)
        if (p == item) throw EMenuError("Menu inserted twice");
    // index may equal Count(), which appends; Add relies on this.
    if (index < 0 || index > Count()) MenuIndexError();
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    // A checked radio item that joins a group clears the checks of its new siblings in that group.
    if (item->radioItem_ && item->checked_) item->UncheckGroupSiblings();
}

void TMenuItem::Delete(int index)
{
    if (index < 0 || index >= Count()) MenuIndexError();
    TMenuItem* item = items_[static_cast<size_t>(index)];
    Remove(item);
    // Delete frees only items without an owner; Remove only detaches.
    if (item->Owner() == nullptr) FreeComponent(item);
}

void TMenuItem::Remove(TMenuItem* item)
{
    auto it = std::find(items_.begin(), items_.end(), item);
    // An item that is not a direct child is ignored.
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

void TMenuItem::Clear()
{
    while (!items_.empty()) Delete(Count() - 1);
}

TMenuItem* TMenuItem::Find(const AnsiString& caption) const
{
    // Both sides are compared without hotkey markers and ignoring ASCII case, so "&Open" matches
    // "open"; only direct children are searched, and the first match wins.
    const std::string wanted = StripHotkey(caption);
    for (TMenuItem* item : items_)
        if (SameTextAscii(StripHotkey(item->caption_), wanted)) return item;
    return nullptr;
}

void TMenuItem::UncheckGroupSiblings()
{
    // An item without a parent has no siblings, so nothing changes.
    if (parent_ == nullptr) return;
    for (TMenuItem* sibling : parent_->items_)
        if (sibling != this && sibling->radioItem_ && sibling->groupIndex_ == groupIndex_) sibling->checked_ = false;
}

void TMenuItem::SetChecked(bool on)
{
    checked_ = on;
    if (on && radioItem_) UncheckGroupSiblings();
}

void TMenuItem::SetRadioItem(bool on)
{
    // Each of these three setters applies the radio rule again once the item is both a radio item
    // and checked.
    radioItem_ = on;
    if (on && checked_) UncheckGroupSiblings();
}

void TMenuItem::SetGroupIndex(unsigned char index)
{
    groupIndex_ = index;
    if (radioItem_ && checked_) UncheckGroupSiblings();
}

void TMenuItem::Click()
{
    // A disabled item ignores the click entirely: it gets no auto-check and no OnClick.
    if (!enabled_) return;
    // Choosing a command closes the menu before the command runs (which may free the menu).
    if (items_.empty())
        if (auto* popup = dynamic_cast<TPopupMenu*>(GetParentMenu()); popup != nullptr) popup->CloseMenu();
    // A radio item always ends up checked, even when clicked while checked; any other item
    // toggles.
    if (autoCheck_) SetChecked(radioItem_ ? true : !checked_);
    // OnClick runs last, after the popup has closed and the check state has been updated.
    OnClick(this);
}

// ---- TMenu ---------------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TMenu, TComponent, [](TPropTable& t) {
    AddObjectProp<TMenu, &TMenu::Images, &TMenu::SetImages>(t, "Images", "TCustomImageList");
    // Items is registered with a getter only.
    AddObjectProp<TMenu, &TMenu::Items>(t, "Items", "TMenuItem");
    AddBoolProp<TMenu, &TMenu::OwnerDraw, &TMenu::SetOwnerDraw>(t, "OwnerDraw");
})

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr))
{
    // The root is created without an owner, so the destructor frees it; menu_ marks it as the root
    // that GetParentMenu looks for.
    items_->menu_ = this;
}

TMenu::~TMenu()
{
    // The root stops leading GetParentMenu back to this menu while it is freed.
    items_->menu_ = nullptr;
    FreeComponent(items_);
}

void TMenu::SetImages(TImageList* images)
{
    ReferTo(images_, images);
}

void TMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    ForgetIfFreed(images_, component, operation);
}

TMenuItem* TMenu::FindItemByShortCut(TShortCut shortCut) const
{
    // scNone never matches any item.
    if (shortCut == scNone) return nullptr;
    struct Finder {
        TShortCut wanted;
        TMenuItem* In(const TMenuItem* parent) const
        {
            for (TMenuItem* item : parent->items_) {
                // A hidden or disabled item is skipped together with its whole submenu, so
                // shortcuts inside it cannot fire.
                if (!item->Visible() || !item->Enabled()) continue;
                // An item's own match comes before any match among its children.
                if (item->ShortCut() == wanted) return item;
                if (TMenuItem* found = In(item)) return found;
            }
            return nullptr;
        }
    };
    return Finder{shortCut}.In(items_);
}

bool TMenu::IsShortCut(Word key, TShiftState shift)
{
    // Returns true only when a matching item was found and clicked.
    TMenuItem* item = FindItemByShortCut(ShortCut(key, shift));
    if (item == nullptr) return false;
    item->Click();
    return true;
}

QVN_DEFINE_CLASS_INFO(TMainMenu, TMenu)

// ---- TPopupMenu ----------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TPopupMenu, TMenu, [](TPropTable& t) {
    AddEnumProp<TPopupMenu, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment>(t, "Alignment", "TPopupAlignment",
                                                                             {"paLeft", "paRight", "paCenter"});
    AddBoolProp<TPopupMenu, &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup>(t, "AutoPopup");
    AddEventProp<TPopupMenu, &TPopupMenu::OnPopup>(t, "OnPopup");
})

TPopupMenu::~TPopupMenu()
{
    // The global pointer must not stay on a destroyed popup.
    if (openPopup == this) openPopup = nullptr;
}

TPopupMenu* TPopupMenu::OpenMenu() { return openPopup; }

void TPopupMenu::CloseMenu()
{
    open_ = false;
    if (openPopup == this) openPopup = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* component)
{
    ReferTo(popupComponent_, component);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TMenu::Notification(component, operation);
    ForgetIfFreed(popupComponent_, component, operation);
}

void TPopupMenu::Popup(int x, int y)
{
    // Only one popup is open at a time, so any other open popup is closed first.
    if (openPopup != nullptr && openPopup != this) openPopup->CloseMenu();
    openPopup = this;
    open_ = true;
    popupPoint_ = Point(x, y);
    ++popupCount_;
    // OnPopup runs after the state is set, so the handler already sees OpenMenu() return this
    // popup.
    OnPopup(this);
}

}  // namespace qvn
