/*
 * A report and icon list view built from a column collection and an owned list of items. Each
 * TListItem calls back into its view through ItemTextChanged, ItemDataChanged, ItemImageChanged,
 * ItemInserted and ItemDeleting, and the view keeps selection, focus, anchor and edit state in
 * step with those calls. Between BeginUpdate and EndUpdate on the items, vetoes, change events and
 * re-sorting are put off until UpdateEnded. Keyboard and mouse input go through SelectFromInput
 * and ChangeSelection, so OnChanging can veto every selection change and OnChange and OnSelectItem
 * follow each one. Geometry is computed from the row height, the column widths and fixed icon
 * cells.
 */
#include "vcl/ListView.h"

#include <algorithm>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/ScopeExit.h"
#include "vcl/ImageList.h"
#include "vcl/ItemListAssign.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// Icon view lays items out in cells of this size, left to right and then down.
constexpr int kIconCellWidth = 75;
constexpr int kIconCellHeight = 64;
// Added to the widest measured text when a column sizes itself to its content.
constexpr int kColumnTextMargin = 12;
// Clicks within this many pixels of an item's left edge toggle its check box instead of selecting.
constexpr int kCheckBoxWidth = 16;

// Every index check in this file reports failure through this EListError.
[[noreturn]] void ListIndexError(int index)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

// ---- TListColumn ---------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TListColumn, TCollectionItem, [](TPropTable& t) {
    AddEnumProp<TListColumn, &TListColumn::Alignment, &TListColumn::SetAlignment>(
        t, "Alignment", "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    AddBoolProp<TListColumn, &TListColumn::AutoSize, &TListColumn::SetAutoSize>(t, "AutoSize");
    AddStrProp<TListColumn, &TListColumn::Caption, &TListColumn::SetCaption>(t, "Caption");
    AddIntProp<TListColumn, &TListColumn::ImageIndex, &TListColumn::SetImageIndex>(t, "ImageIndex", "TImageIndex");
    AddIntProp<TListColumn, &TListColumn::MaxWidth, &TListColumn::SetMaxWidth>(t, "MaxWidth", "TWidth");
    AddIntProp<TListColumn, &TListColumn::MinWidth, &TListColumn::SetMinWidth>(t, "MinWidth", "TWidth");
    AddIntProp<TListColumn, &TListColumn::Tag, &TListColumn::SetTag>(t, "Tag");
    AddIntProp<TListColumn, &TListColumn::Width, &TListColumn::SetWidth>(t, "Width", "TWidth");
})

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {}

// Null when the column is not in a TListColumns, or when that collection has no view.
TCustomListView* TListColumn::ListView() const
{
    auto* columns = dynamic_cast<TListColumns*>(Collection());
    return columns != nullptr ? columns->ListView() : nullptr;
}

void TListColumn::SetCaption(const AnsiString& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    Changed(false);
}

// Clamps to 0, then MinWidth, then MaxWidth, and only limits above 0 count. When MinWidth is above
// MaxWidth, MaxWidth wins: min 50, max 30 and width 10 give 50, then 30.
int TListColumn::Bounded(int width) const
{
    if (width < 0) width = 0;
    if (minWidth_ > 0 && width < minWidth_) width = minWidth_;
    if (maxWidth_ > 0 && width > maxWidth_) width = maxWidth_;
    return width;
}

// An autosize column takes an equal share of what the fixed columns leave: ClientWidth 300, fixed
// columns 100 and two autosize columns give 100 each before bounding.
int TListColumn::Width() const
{
    TCustomListView* lv = ListView();
    if (!autoSize_ || lv == nullptr) return width_;
    int fixed = 0;
    int shared = 0;
    const TListColumns* columns = lv->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const TListColumn* c = columns->Items(i);
        if (c->autoSize_)
            ++shared;
        else
            fixed += c->width_;
    }
    // A negative share, when fixed columns are wider than the client, becomes 0 in Bounded.
    return Bounded((lv->ClientWidth() - fixed) / std::max(shared, 1));
}

// ColumnTextWidth and ColumnHeaderWidth are requests to measure, not widths: the column takes its
// content width, with or without its caption; without a view it keeps its current width.
void TListColumn::SetWidth(int width)
{
    if (width == ColumnTextWidth || width == ColumnHeaderWidth) {
        TCustomListView* lv = ListView();
        width = lv != nullptr ? lv->ColumnContentWidth(Index(), width == ColumnHeaderWidth) : width_;
    }
    // The result is bounded before the comparison, so a width outside MinWidth and MaxWidth that
    // bounds to the current width changes nothing.
    width = Bounded(width);
    if (width == width_) return;
    width_ = width;
    Changed(false);
}

void TListColumn::SetAlignment(TAlignment a)
{
    if (a == alignment_) return;
    alignment_ = a;
    Changed(false);
}

void TListColumn::SetAutoSize(bool on)
{
    if (on == autoSize_) return;
    autoSize_ = on;
    Changed(true);
}

// Negative limits become 0, which means no limit; the stored width is clamped again at once, and
// Changed runs even when nothing moved.
void TListColumn::SetMinWidth(int w)
{
    minWidth_ = std::max(w, 0);
    width_ = Bounded(width_);
    Changed(false);
}

void TListColumn::SetMaxWidth(int w)
{
    maxWidth_ = std::max(w, 0);
    width_ = Bounded(width_);
    Changed(false);
}

void TListColumn::SetImageIndex(int i)
{
    if (i == imageIndex_) return;
    imageIndex_ = i;
    Changed(false);
}

// Copies the fields directly instead of through the setters, so the copy raises one Changed
// instead of one per property; other source types go to the base Assign.
void TListColumn::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TListColumn*>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    caption_ = other->caption_;
    minWidth_ = other->minWidth_;
    maxWidth_ = other->maxWidth_;
    width_ = other->width_;
    alignment_ = other->alignment_;
    autoSize_ = other->autoSize_;
    imageIndex_ = other->imageIndex_;
    tag_ = other->tag_;
    Changed(false);
}

// ---- TListColumns --------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TListColumns, TCollection)

TListColumns::TListColumns(TCustomListView* owner) : TTypedCollection<TListColumn>(owner), listView_(owner) {}

// Every column change, whichever item caused it, goes to the view as one ColumnsChanged.
void TListColumns::Update(TCollectionItem* item)
{
    (void)item;
    if (listView_ != nullptr) listView_->ColumnsChanged();
}

// ---- TListItem -----------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TListItem, TPersistent, [](TPropTable& t) {
    AddStrProp<TListItem, &TListItem::Caption, &TListItem::SetCaption>(t, "Caption");
    AddIntProp<TListItem, &TListItem::ImageIndex, &TListItem::SetImageIndex>(t, "ImageIndex", "TImageIndex");
})

TListItem::TListItem(TListItems* owner) : owner_(owner), subItems_(std::make_unique<TStringList>())
{
    // Editing the sub-items reaches the view through SubItemsChanged as a text change.
    subItems_->OnChange = TNotifyEvent::Of<&TListItem::SubItemsChanged>(this);
}

// The handler is cleared before the string list, a member, is destroyed after this body, so it
// cannot call back into a dying item.
TListItem::~TListItem() { subItems_->OnChange = nullptr; }

TCustomListView* TListItem::ListView() const { return owner_ != nullptr ? owner_->Owner() : nullptr; }

int TListItem::Index() const { return owner_ != nullptr ? owner_->IndexOf(this) : -1; }

// With a view, the view stores the caption, so OnChanging can veto it and a text-sorted list can
// move the item; without a view it is set directly.
void TListItem::SetCaption(const AnsiString& caption)
{
    if (caption == caption_) return;
    if (TCustomListView* lv = ListView())
        lv->ItemTextChanged(this, &caption);
    else
        caption_ = caption;
}

void TListItem::SubItemsChanged(TObject*)
{
    if (TCustomListView* lv = ListView()) lv->ItemTextChanged(this, nullptr);
}

void TListItem::SetData(void* data)
{
    if (data == data_) return;
    data_ = data;
    if (TCustomListView* lv = ListView()) lv->ItemDataChanged(this);
}

void TListItem::SetImageIndex(int index)
{
    if (index == imageIndex_) return;
    imageIndex_ = index;
    if (TCustomListView* lv = ListView()) lv->ItemImageChanged(this);
}

void TListItem::SetSelected(bool on)
{
    TCustomListView* lv = ListView();
    if (lv == nullptr || on == selected_) return;
    // In single-select mode the others are cleared and the anchor moves here before this item is
    // selected.
    if (on && !lv->MultiSelect()) {
        lv->ClearSelection();
        lv->anchor_ = this;
    }
    lv->ChangeSelection(this, on);
}

void TListItem::SetFocused(bool on)
{
    TCustomListView* lv = ListView();
    if (lv == nullptr || on == focused_) return;
    lv->ChangeFocus(on ? this : nullptr);
}

// During an update of the items the change is neither offered to OnChanging nor reported to
// OnChange.
void TListItem::SetChecked(bool on)
{
    if (on == checked_) return;
    TCustomListView* lv = ListView();
    if (lv != nullptr && !lv->items_->Updating() && !lv->CanChange(this, ctState)) return;
    checked_ = on;
    if (lv != nullptr && !lv->items_->Updating()) lv->Change(this, ctState);
}

bool TListItem::EditCaption()
{
    TCustomListView* lv = ListView();
    return lv != nullptr && lv->EditCaption(this);
}

// Deleting through the owning list lets the view drop its references to the item before it is
// freed.
void TListItem::Delete()
{
    if (owner_ == nullptr) return;
    const int index = Index();
    if (index >= 0) owner_->Delete(index);
}

TRect TListItem::DisplayRect() const
{
    TCustomListView* lv = ListView();
    return lv != nullptr ? lv->ItemRect(this) : TRect{};
}

// Goes through the setters, so the view sees each change with its events and re-sorting; assigning
// an item to itself does nothing.
void TListItem::Assign(const TPersistent& source)
{
    const auto* other = dynamic_cast<const TListItem*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) return;
    SetCaption(other->caption_);
    subItems_->Assign(*other->subItems_);
    SetImageIndex(other->imageIndex_);
    SetData(other->data_);
    SetChecked(other->checked_);
}

// ---- TListItems ----------------------------------------------------------

QVN_DEFINE_CLASS_INFO(TListItems, TPersistent)

TListItems::TListItems(TCustomListView* owner) : owner_(owner) {}

TListItems::~TListItems() = default;

void TListItems::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) ListIndexError(index);
}

TListItem* TListItems::Item(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].get();
}

// Writes each item's position into its cached index, so the next IndexOf is a direct lookup.
void TListItems::Renumber() const
{
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i);
}

// The cached index is trusted only when the slot it names still holds this item; an item of
// another list, or null, gives -1.
int TListItems::IndexOf(const TListItem* item) const
{
    if (item == nullptr || item->owner_ != this) return -1;
    auto valid = [&] {
        const int i = item->index_;
        return i >= 0 && i < Count() && items_[static_cast<size_t>(i)].get() == item;
    };
    if (valid()) return item->index_;
    // Something before the item moved; renumbering once makes every later lookup direct again.
    Renumber();
    return valid() ? item->index_ : -1;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index)
{
    if (index < 0 || index > Count()) ListIndexError(index);
    auto item = std::make_unique<TListItem>(this);
    TListItem* raw = item.get();
    // Items after the new one keep cached indexes that are now one too small; IndexOf finds this
    // and renumbers.
    raw->index_ = index;
    items_.insert(items_.begin() + index, std::move(item));
    if (owner_ != nullptr) owner_->ItemInserted(raw);
    return raw;
}

// Hands the item out of the list to the caller, which then owns and frees it.
std::unique_ptr<TListItem> TListItems::Take(int index)
{
    CheckIndex(index);
    TListItem* item = items_[static_cast<size_t>(index)].get();
    // An item already on its way out is not taken twice, so a deletion handler that deletes the
    // same item again gets null.
    if (item->deleting_) return nullptr;
    item->deleting_ = true;
    if (owner_ != nullptr) owner_->ItemDeleting(item);
    // A deletion handler may have changed the list; find the item again.
    const int at = IndexOf(item);
    if (at < 0) return nullptr;
    std::unique_ptr<TListItem> taken = std::move(items_[static_cast<size_t>(at)]);
    items_.erase(items_.begin() + at);
    taken->index_ = -1;
    return taken;
}

// The taken item is freed when gone leaves scope, after the repaint request.
void TListItems::Delete(int index)
{
    std::unique_ptr<TListItem> gone = Take(index);
    if (owner_ != nullptr) owner_->Invalidate();
}

// Taking from the end never shifts the items that are left; the update bracket makes UpdateEnded
// run once, even when a handler throws.
void TListItems::Clear()
{
    if (items_.empty()) return;
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    while (!items_.empty()) Take(Count() - 1);
}

void TListItems::BeginUpdate() { ++updateCount_; }

// An EndUpdate without a BeginUpdate is ignored; only the outermost one reaches the view.
void TListItems::EndUpdate()
{
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && owner_ != nullptr) owner_->UpdateEnded();
}

// Copying the items is left to AssignItemList, which works on the items_ vector directly.
void TListItems::Assign(const TPersistent& source) { AssignItemList(*this, source, &TListItems::items_); }

// ---- TCustomListView -----------------------------------------------------

QVN_DEFINE_CLASS_INFO(TCustomListView, TWinControl)

QVN_DEFINE_CLASS_INFO(TListView, TCustomListView, [](TPropTable& t) {
    control_props::Align(t);
    AddBoolProp<TCustomListView, &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes>(t, "Checkboxes");
    control_props::Color(t);
    AddObjectProp<TCustomListView, &TCustomListView::Columns, &TCustomListView::SetColumns>(t, "Columns", "TListColumns");
    AddBoolProp<TCustomListView, &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick>(t, "ColumnClick");
    control_props::Font(t);
    AddBoolProp<TCustomListView, &TCustomListView::GridLines, &TCustomListView::SetGridLines>(t, "GridLines");
    AddBoolProp<TCustomListView, &TCustomListView::HideSelection, &TCustomListView::SetHideSelection>(t, "HideSelection");
    AddObjectProp<TCustomListView, &TCustomListView::Items, &TCustomListView::SetItems>(t, "Items", "TListItems");
    AddObjectProp<TCustomListView, &TCustomListView::LargeImages, &TCustomListView::SetLargeImages>(t, "LargeImages",
                                                                                                   "TCustomImageList");
    AddBoolProp<TCustomListView, &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect>(t, "MultiSelect");
    control_props::ParentColor(t);
    control_props::ParentFont(t);
    control_props::ParentShowHint(t);
    AddBoolProp<TCustomListView, &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly>(t, "ReadOnly");
    AddBoolProp<TCustomListView, &TCustomListView::RowSelect, &TCustomListView::SetRowSelect>(t, "RowSelect");
    AddBoolProp<TCustomListView, &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders>(
        t, "ShowColumnHeaders");
    AddObjectProp<TCustomListView, &TCustomListView::SmallImages, &TCustomListView::SetSmallImages>(t, "SmallImages",
                                                                                                   "TCustomImageList");
    AddEnumProp<TCustomListView, &TCustomListView::SortType, &TCustomListView::SetSortType>(
        t, "SortType", "TSortType", {"stNone", "stData", "stText", "stBoth"});
    AddEnumProp<TCustomListView, &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle>(
        t, "ViewStyle", "TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"});
    AddEventProp<TCustomListView, &TCustomListView::OnChange>(t, "OnChange", "TLVChangeEvent");
    AddEventProp<TCustomListView, &TCustomListView::OnChanging>(t, "OnChanging", "TLVChangingEvent");
    control_props::ClickEvents(t);
    AddEventProp<TCustomListView, &TCustomListView::OnColumnClick>(t, "OnColumnClick", "TLVColumnClickEvent");
    AddEventProp<TCustomListView, &TCustomListView::OnCompare>(t, "OnCompare", "TLVCompareEvent");
    AddEventProp<TCustomListView, &TCustomListView::OnDeletion>(t, "OnDeletion", "TLVDeletedEvent");
    AddEventProp<TCustomListView, &TCustomListView::OnEdited>(t, "OnEdited", "TLVEditedEvent");
    AddEventProp<TCustomListView, &TCustomListView::OnEditing>(t, "OnEditing", "TLVEditingEvent");
    AddEventProp<TCustomListView, &TCustomListView::OnInsert>(t, "OnInsert", "TLVDeletedEvent");
    control_props::MouseEvents(t);
    control_props::OnResize(t);
    AddEventProp<TCustomListView, &TCustomListView::OnSelectItem>(t, "OnSelectItem", "TLVSelectItemEvent");
})

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      columns_(std::make_unique<TListColumns>(this)),
      items_(std::make_unique<TListItems>(this)),
      canvas_(std::make_unique<TCanvas>())
{
    SetTabStop(true);
    SetBounds(0, 0, 250, 150);
}

// The rows are dropped straight from the vector, so ItemDeleting and its bookkeeping never run for
// them.
TCustomListView::~TCustomListView()
{
    // No events for the rows while the control goes.
    OnDeletion = nullptr;
    editing_ = nullptr;
    items_->items_.clear();
}

// The canvas takes the control's current font on every call, so measurements always use the font
// in effect.
TCanvas* TCustomListView::Canvas() const
{
    canvas_->Font()->Assign(*Font());
    return canvas_.get();
}

void TCustomListView::SetFlag(bool& flag, bool on)
{
    if (flag == on) return;
    flag = on;
    Invalidate();
}

void TCustomListView::SetViewStyle(TViewStyle style)
{
    if (style == viewStyle_) return;
    viewStyle_ = style;
    Invalidate();
}

// Turning multi-select off keeps only the first selected item; OnChanging can still refuse a
// deselection.
void TCustomListView::SetMultiSelect(bool on)
{
    if (on == multiSelect_) return;
    multiSelect_ = on;
    if (!on && selCount_ > 1) {
        TListItem* first = Selected();
        for (TListItem* it = GetNextSelected(first); it != nullptr; it = GetNextSelected(it)) ChangeSelection(it, false);
    }
}

// stNone leaves the present order as it is; any other type sorts at once, or after the update when
// one is open.
void TCustomListView::SetSortType(TSortType type)
{
    if (type == sortType_) return;
    sortType_ = type;
    if (type != stNone) AlphaSort();
}

void TCustomListView::SetLargeImages(TImageList* images)
{
    if (ReferTo(largeImages_, images)) Invalidate();
}

void TCustomListView::SetSmallImages(TImageList* images)
{
    if (ReferTo(smallImages_, images)) Invalidate();
}

void TCustomListView::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    ForgetIfFreed(largeImages_, component, operation);
    ForgetIfFreed(smallImages_, component, operation);
}

// ---- selection -----------------------------------------------------------

TListItem* TCustomListView::GetNextSelected(TListItem* start) const
{
    // With a start item, the search begins after its position; a start item not in the list gives
    // -1 + 1, so the search starts from the top.
    if (selCount_ == 0) return nullptr;
    int i = start != nullptr ? items_->IndexOf(start) + 1 : 0;
    for (; i < items_->Count(); ++i)
        if (items_->items_[static_cast<size_t>(i)]->selected_) return items_->items_[static_cast<size_t>(i)].get();
    return nullptr;
}

TListItem* TCustomListView::Selected() const { return GetNextSelected(nullptr); }

// An item from another list view is ignored; null clears the whole selection.
void TCustomListView::SetSelected(TListItem* item)
{
    if (item == nullptr) {
        ClearSelection();
        return;
    }
    if (item->owner_ != items_.get()) return;
    item->SetSelected(true);
}

int TCustomListView::ItemIndex() const
{
    TListItem* item = Selected();
    return item != nullptr ? item->Index() : -1;
}

// -1 clears the selection; any other index outside the list throws; a valid index selects as a
// plain click does.
void TCustomListView::SetItemIndex(int index)
{
    if (index == -1) {
        ClearSelection();
        return;
    }
    if (index < 0 || index >= items_->Count()) ListIndexError(index);
    SelectFromInput(items_->Item(index), false, false);
}

void TCustomListView::SetItemFocused(TListItem* item)
{
    if (item != nullptr && item->owner_ != items_.get()) return;
    ChangeFocus(item);
}

void TCustomListView::SelectAll()
{
    if (!multiSelect_) return;
    for (int i = 0; i < items_->Count(); ++i) ChangeSelection(items_->items_[static_cast<size_t>(i)].get(), true);
}

void TCustomListView::ClearSelection()
{
    for (TListItem* it = Selected(); it != nullptr; it = GetNextSelected(it)) ChangeSelection(it, false);
}

// OnChanging vetoes by setting its last argument to false.
bool TCustomListView::CanChange(TListItem* item, TItemChange change)
{
    bool allow = true;
    OnChanging(this, item, change, allow);
    return allow;
}

// Returns whether the state changed. A refused or unchanged item raises no events; otherwise the
// selected count, OnChange and OnSelectItem follow in that order.
bool TCustomListView::ChangeSelection(TListItem* item, bool on)
{
    if (item->selected_ == on) return false;
    if (!CanChange(item, ctState)) return false;
    item->selected_ = on;
    selCount_ += on ? 1 : -1;
    Change(item, ctState);
    OnSelectItem(this, item, on);
    Invalidate();
    return true;
}

// Keeps at most one item marked focused: the old item is cleared before the new one is marked.
void TCustomListView::ChangeFocus(TListItem* item)
{
    if (item == focused_) return;
    if (focused_ != nullptr) focused_->focused_ = false;
    focused_ = item;
    if (item != nullptr) item->focused_ = true;
    Invalidate();
}

// Ctrl with multi-select toggles one item and moves the anchor to it.
void TCustomListView::SelectFromInput(TListItem* target, bool extend, bool toggle)
{
    if (toggle && multiSelect_) {
        ChangeSelection(target, !target->selected_);
        ChangeFocus(target);
        anchor_ = target;
        return;
    }
    // Shift selects every item from the anchor to the target and deselects all others; the anchor
    // stays put, so anchor 5 and target 2 select items 2 to 5.
    if (extend && multiSelect_ && anchor_ != nullptr) {
        int from = anchor_->Index();
        int to = target->Index();
        if (from > to) std::swap(from, to);
        for (int i = 0; i < items_->Count(); ++i) {
            TListItem* it = items_->items_[static_cast<size_t>(i)].get();
            ChangeSelection(it, i >= from && i <= to);
        }
        ChangeFocus(target);
        return;
    }
    // A plain click keeps only the target selected, then moves focus and anchor to it.
    for (TListItem* it = Selected(); it != nullptr; it = GetNextSelected(it))
        if (it != target) ChangeSelection(it, false);
    ChangeSelection(target, true);
    ChangeFocus(target);
    anchor_ = target;
}

// ---- item notifications ----------------------------------------------------

void TCustomListView::ItemInserted(TListItem* item)
{
    // During an update no OnInsert is raised for the new item.
    if (items_->Updating()) return;
    OnInsert(this, item);
    Invalidate();
}

// Runs before the item leaves the list, so every pointer the view holds to it is cleared and the
// selected count stays right.
void TCustomListView::ItemDeleting(TListItem* item)
{
    if (editing_ == item) editing_ = nullptr;
    if (committing_ == item) committing_ = nullptr;
    OnDeletion(this, item);
    if (item->selected_) {
        item->selected_ = false;
        --selCount_;
    }
    if (focused_ == item) focused_ = nullptr;
    if (anchor_ == item) anchor_ = nullptr;
}

// A null newCaption means the sub-items changed; the caption is stored only after the veto, and
// during an update the change event is put off until UpdateEnded.
void TCustomListView::ItemTextChanged(TListItem* item, const AnsiString* newCaption)
{
    const bool updating = items_->Updating();
    if (newCaption != nullptr) {
        if (!updating && !CanChange(item, ctText)) return;
        item->caption_ = *newCaption;
        if (SortsByText()) KeepSorted(item);
    }
    if (updating) {
        textsChangedInUpdate_ = true;
        return;
    }
    Change(item, ctText);
    Invalidate();
}

// Data changes raise no change event; they only move the item when the list sorts by data.
void TCustomListView::ItemDataChanged(TListItem* item)
{
    if (SortsByData()) KeepSorted(item);
}

void TCustomListView::ItemImageChanged(TListItem* item)
{
    if (items_->Updating()) return;
    Change(item, ctImage);
    Invalidate();
}

// std::exchange reads the flag and clears it in one step, so the deferred work runs once per
// update.
void TCustomListView::UpdateEnded()
{
    if (std::exchange(textsChangedInUpdate_, false)) TextsChangedWhileUpdating();
    if (sortPending_) SortNow(nullptr, 0);
    Invalidate();
}

// ---- sorting ---------------------------------------------------------------

int TCustomListView::DefaultCompare(TListItem* a, TListItem* b) const
{
    // OnCompare, when assigned, decides for every sort type; stData compares the data pointers as
    // addresses, and every other type compares captions through CompareTextAscii.
    if (OnCompare) {
        int result = 0;
        OnCompare(const_cast<TCustomListView*>(this), a, b, 0, result);
        return result;
    }
    if (sortType_ == stData) {
        const auto da = reinterpret_cast<uintptr_t>(a->data_);
        const auto db = reinterpret_cast<uintptr_t>(b->data_);
        return da == db ? 0 : (da < db ? -1 : 1);
    }
    return CompareTextAscii(a->caption_, b->caption_);
}

int TCustomListView::CompareItems(TListItem* a, TListItem* b, const TLVCompare& compare, intptr_t data) const
{
    return compare ? compare(a, b, data) : DefaultCompare(a, b);
}

// A stable sort keeps items that compare equal in their old order; Renumber is needed because
// every position may have changed.
void TCustomListView::SortNow(const TLVCompare& compare, intptr_t data)
{
    sortPending_ = false;
    auto& v = items_->items_;
    std::stable_sort(v.begin(), v.end(), [&](const std::unique_ptr<TListItem>& a, const std::unique_ptr<TListItem>& b) {
        return CompareItems(a.get(), b.get(), compare, data) < 0;
    });
    items_->Renumber();
    Invalidate();
}

// Inside an update the sort only waits for UpdateEnded; either way the result is true.
bool TCustomListView::AlphaSort()
{
    if (items_->Updating()) {
        sortPending_ = true;
        return true;
    }
    SortNow(nullptr, 0);
    return true;
}

// Runs at once, even inside an update; a null compare falls back to DefaultCompare.
bool TCustomListView::CustomSort(const TLVCompare& compare, intptr_t data)
{
    SortNow(compare, data);
    return true;
}

// Moves one item into place in a list assumed to be sorted already: upper_bound puts it after
// every item that compares equal to it.
void TCustomListView::KeepSorted(TListItem* item)
{
    if (items_->Updating()) {
        sortPending_ = true;
        return;
    }
    auto& v = items_->items_;
    const int at = items_->IndexOf(item);
    if (at < 0) return;
    std::unique_ptr<TListItem> moving = std::move(v[static_cast<size_t>(at)]);
    v.erase(v.begin() + at);
    using Slot = std::unique_ptr<TListItem>;
    // The later items keep stale cached indexes until IndexOf finds them wrong and renumbers.
    auto place = std::upper_bound(v.begin(), v.end(), moving,
                                  [&](const Slot& a, const Slot& b) { return DefaultCompare(a.get(), b.get()) < 0; });
    moving->index_ = static_cast<int>(place - v.begin());
    v.insert(place, std::move(moving));
}

// ---- in-place editing --------------------------------------------------------

bool TCustomListView::EditCaption(TListItem* item)
{
    // Read-only lists and items of another list refuse; asking again for the item being edited
    // succeeds.
    if (item == nullptr || item->owner_ != items_.get() || readOnly_) return false;
    if (editing_ == item) return true;
    // Committing the previous edit runs OnEdited, which may delete this item, so it is checked
    // again below.
    if (editing_ != nullptr) EndEditCaption(true);
    if (item->owner_ != items_.get() || items_->IndexOf(item) < 0) return false;
    bool allow = true;
    OnEditing(this, item, allow);
    if (!allow) return false;
    editing_ = item;
    editText_ = item->caption_;
    return true;
}

// editing_ is cleared first, so a handler that ends the edit again does nothing; cancelling only
// drops the text.
void TCustomListView::EndEditCaption(bool accept)
{
    TListItem* item = editing_;
    if (item == nullptr) return;
    editing_ = nullptr;
    if (!accept) return;
    AnsiString text = editText_;
    const TControlLink alive = Link();
    // A handler that deletes the item ends the edit without a caption to set
    // (ItemDeleting forgets the item).
    committing_ = item;
    OnEdited(this, item, text);
    // OnEdited may free the whole list view; then nothing here may be touched.
    if (!alive) return;
    const bool stillThere = committing_ == item;
    committing_ = nullptr;
    if (stillThere) item->SetCaption(text);
}

// While a caption is being edited, text reads and writes go to the edit buffer instead of the
// control.
AnsiString TCustomListView::GetTextBuf() const { return editing_ != nullptr ? editText_ : TWinControl::GetTextBuf(); }

void TCustomListView::SetTextBuf(const AnsiString& s)
{
    if (editing_ != nullptr)
        editText_ = s;
    else
        TWinControl::SetTextBuf(s);
}

void TCustomListView::DoExit()
{
    // Leaving commits the edit; a list that is being freed drops it.
    EndEditCaption(!IsDestroying());
    TWinControl::DoExit();
}

// ---- geometry ----------------------------------------------------------------

int TCustomListView::RowHeight() const { return Canvas()->TextHeight("Wg") + 4; }

// Only report view with headers shown has a header band, one row plus 2 pixels high.
int TCustomListView::HeaderHeight() const
{
    return viewStyle_ == vsReport && showColumnHeaders_ ? RowHeight() + 2 : 0;
}

// In icon view this is the number of items per row, which the Up and Down keys use as their step.
int TCustomListView::VisibleRows() const
{
    if (viewStyle_ == vsIcon) return std::max(1, ClientWidth() / kIconCellWidth);
    return std::max(1, (ClientHeight() - HeaderHeight()) / RowHeight());
}

// Icon cells fill rows left to right: ClientWidth 230 gives 3 per row, so item 4 sits at (75, 64).
// In report view with columns, the row is as wide as all columns together.
TRect TCustomListView::ItemRect(const TListItem* item) const
{
    const int index = items_->IndexOf(item);
    if (index < 0) return TRect{};
    if (viewStyle_ == vsIcon) {
        const int perRow = std::max(1, ClientWidth() / kIconCellWidth);
        return Bounds((index % perRow) * kIconCellWidth, (index / perRow) * kIconCellHeight, kIconCellWidth, kIconCellHeight);
    }
    int width = ClientWidth();
    if (viewStyle_ == vsReport && columns_->Count() > 0) {
        width = 0;
        for (int i = 0; i < columns_->Count(); ++i) width += columns_->Items(i)->Width();
    }
    return Bounds(0, HeaderHeight() + index * RowHeight(), width, RowHeight());
}

TListItem* TCustomListView::GetItemAt(int x, int y) const
{
    if (x < 0 || y < 0) return nullptr;
    int index = -1;
    if (viewStyle_ == vsIcon) {
        const int perRow = std::max(1, ClientWidth() / kIconCellWidth);
        // A click right of the last full cell in a row hits no item, even where a partial cell
        // would fit.
        if (x / kIconCellWidth >= perRow) return nullptr;
        index = (y / kIconCellHeight) * perRow + x / kIconCellWidth;
    } else {
        if (y < HeaderHeight()) return nullptr;
        index = (y - HeaderHeight()) / RowHeight();
        if (viewStyle_ == vsReport && columns_->Count() > 0) {
            // Without RowSelect only the first column is the item.
            int limit = 0;
            for (int i = 0; i < (rowSelect_ ? columns_->Count() : 1); ++i) limit += columns_->Items(i)->Width();
            if (x >= limit) return nullptr;
        }
    }
    return index < items_->Count() ? items_->items_[static_cast<size_t>(index)].get() : nullptr;
}

// Only points in the header band find a column; a point right of the last column finds none.
TListColumn* TCustomListView::GetColumnAt(int x, int y) const
{
    if (y < 0 || y >= HeaderHeight() || x < 0) return nullptr;
    int left = 0;
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn* c = columns_->Items(i);
        left += c->Width();
        if (x < left) return c;
    }
    return nullptr;
}

// Column 0 measures the captions and column n the sub-item n-1 of each item; items with too few
// sub-items add nothing.
int TCustomListView::ColumnContentWidth(int column, bool withHeader) const
{
    const TCanvas* canvas = Canvas();
    int width = 0;
    for (const auto& item : items_->items_) {
        const TStrings* sub = item->subItems_.get();
        if (column == 0)
            width = std::max(width, canvas->TextWidth(item->caption_));
        else if (column - 1 < sub->Count())
            width = std::max(width, canvas->TextWidth(sub->Get(column - 1)));
    }
    if (withHeader && column >= 0 && column < columns_->Count())
        width = std::max(width, canvas->TextWidth(columns_->Items(column)->Caption()));
    return width + kColumnTextMargin;
}

// ---- input ---------------------------------------------------------------------

void TCustomListView::MoveFocusBy(Word key, TShiftState shift)
{
    // Without a focused item, arrows go to item 0, and Page Up from -1 clamps to 0.
    const int count = items_->Count();
    if (count == 0) return;
    const int current = focused_ != nullptr ? focused_->Index() : -1;
    const int page = VisibleRows();
    const bool grid = viewStyle_ != vsReport;
    int target = current;
    switch (key) {
    // In icon view Up and Down move a whole row of cells; elsewhere they move one item.
    case VK_UP: target = current < 0 ? 0 : current - (viewStyle_ == vsIcon ? page : 1); break;
    case VK_DOWN: target = current < 0 ? 0 : current + (viewStyle_ == vsIcon ? page : 1); break;
    case VK_LEFT: target = current < 0 ? 0 : current - 1; break;
    case VK_RIGHT: target = current < 0 ? 0 : current + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR: target = current - page; break;
    case VK_NEXT: target = current + page; break;
    default: return;
    }
    // Left and Right do nothing in report view.
    if ((key == VK_LEFT || key == VK_RIGHT) && !grid) return;
    // Moves past either end stop at the first or last item.
    target = std::clamp(target, 0, count - 1);
    TListItem* item = items_->items_[static_cast<size_t>(target)].get();
    // With Ctrl in multi-select the selection stays and only the focus moves; otherwise Shift
    // extends from the anchor.
    if (shift.Contains(ssCtrl) && multiSelect_)
        ChangeFocus(item);  // moves the focus only; Ctrl+Space then toggles
    else
        SelectFromInput(item, shift.Contains(ssShift), false);
}

void TCustomListView::KeyDown(Word& key, TShiftState shift)
{
    // While a caption is being edited, only Enter and Esc are used here; every other key passes on
    // untouched.
    if (editing_ != nullptr) {
        // The editor has the keys: Enter commits, Esc cancels.
        if (key == VK_RETURN || key == VK_ESCAPE) {
            EndEditCaption(key == VK_RETURN);
            key = 0;
        }
        return;
    }
    // The base KeyDown may zero the key or free the control; either ends the handling here.
    const TControlLink alive = Link();
    TWinControl::KeyDown(key, shift);
    if (!alive || key == 0) return;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: MoveFocusBy(key, shift); break;
    case VK_SPACE:
        if (focused_ == nullptr) break;
        // Space toggles the check box when there are check boxes; otherwise Ctrl+Space in
        // multi-select toggles the selection.
        if (checkboxes_)
            focused_->SetChecked(!focused_->checked_);
        else if (shift.Contains(ssCtrl) && multiSelect_)
            SelectFromInput(focused_, false, true);
        break;
    // F2 starts editing the focused item's caption.
    case VK_F2:
        if (focused_ != nullptr) EditCaption(focused_);
        break;
    default: break;
    }
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft) {
        const TControlLink alive = Link();
        // Any left click commits a running edit first, and OnEdited may free the control.
        EndEditCaption(true);
        if (!alive) return;
        if (TListColumn* column = GetColumnAt(x, y); column != nullptr) {
            if (columnClick_) ColumnClicked(column);
        } else if (TListItem* item = GetItemAt(x, y); item != nullptr) {
            // A click in the check-box strip at the item's left edge toggles the check instead of
            // selecting.
            if (checkboxes_ && x - ItemRect(item).Left < kCheckBoxWidth)
                item->SetChecked(!item->checked_);
            else
                SelectFromInput(item, shift.Contains(ssShift), shift.Contains(ssCtrl));
        } else if (!shift.Contains(ssCtrl)) {
            // A click on empty space clears the selection unless Ctrl is held.
            ClearSelection();
        }
        if (!alive) return;
    }
    // The base handling runs after the list's own, for every button.
    TWinControl::MouseDown(button, shift, x, y);
}

}  // namespace qvn
