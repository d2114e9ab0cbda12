/*
 * Holds an ordered list of items that the collection owns through unique_ptr and builds with the
 * factory given at construction. Each new item gets a back pointer to the collection and an id
 * from a counter that only grows, so ids stay unique across deletes and moves while indices shift.
 * Insert, Delete and Move report through Changed. Changed calls Update at once, or, between
 * BeginUpdate and EndUpdate, records the change and runs a single Update(nullptr) when the
 * outermost EndUpdate is reached.
 */
#include "vcl/Collection.h"

#include <algorithm>

#include "vcl/ItemListAssign.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TCollectionItem, TPersistent)
QVN_DEFINE_CLASS_INFO(TCollection, TPersistent)

int TCollectionItem::Index() const { return collection_ != nullptr ? collection_->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int index)
{
    if (collection_ == nullptr) return;
    const int count = collection_->Count();
    // The target is clamped into the list: with three items, SetIndex(7) moves the item to index 2
    // and SetIndex(-1) moves it to index 0.
    collection_->Move(Index(), std::clamp(index, 0, count - 1));
}

void TCollectionItem::Changed(bool allItems)
{
    // A null item tells the collection that more than this one item changed.
    if (collection_ != nullptr) collection_->Changed(allItems ? nullptr : this);
}

TCollection::TCollection(TPersistent* owner, ItemFactory factory) : owner_(owner), factory_(std::move(factory)) {}

TCollection::~TCollection()
{
    // Items die without reporting to a collection that is going away.
    updateCount_ = 1;
    items_.clear();
}

void TCollection::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

TCollectionItem* TCollection::Items(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].get();
}

TCollectionItem* TCollection::FindItemByIndex(int index) const
{
    // Unlike Items, an index out of range yields nullptr instead of throwing EListError.
    return index >= 0 && index < Count() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (const auto& item : items_)
        if (item->id_ == id) return item.get();
    return nullptr;
}

int TCollection::IndexOf(const TCollectionItem* item) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

TCollectionItem* TCollection::Add() { return Insert(Count()); }

TCollectionItem* TCollection::Insert(int index)
{
    // Index may equal Count, which appends; Add relies on that.
    if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    std::unique_ptr<TCollectionItem> item = factory_(this);
    item->collection_ = this;
    item->id_ = nextId_++;
    TCollectionItem* raw = item.get();
    items_.insert(items_.begin() + index, std::move(item));
    // By the time Notify runs, the item is in the list with its id and back pointer set.
    Notify(raw, TOperation::opInsert);
    Changed();
    return raw;
}

void TCollection::Delete(int index)
{
    CheckIndex(index);
    Notify(items_[static_cast<size_t>(index)].get(), TOperation::opRemove);
    items_.erase(items_.begin() + index);
    Changed();
}

void TCollection::Clear()
{
    if (items_.empty()) return;
    // The update block turns the many Delete calls into one Update(nullptr) at EndUpdate, and
    // deleting from the end never shifts the remaining items.
    BeginUpdate();
    while (!items_.empty()) Delete(Count() - 1);
    EndUpdate();
}

void TCollection::Move(int curIndex, int newIndex)
{
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (curIndex == newIndex) return;
    // Both indices were checked against the full list, so newIndex is still a valid position after
    // the erase: in four items, moving index 0 to 2 lands the item at index 2.
    std::unique_ptr<TCollectionItem> item = std::move(items_[static_cast<size_t>(curIndex)]);
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, std::move(item));
    Changed();
}

void TCollection::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below zero.
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0 && changedInUpdate_) {
        changedInUpdate_ = false;
        Update(nullptr);
    }
}

void TCollection::Changed(TCollectionItem* item)
{
    if (updateCount_ > 0) {
        changedInUpdate_ = true;
        return;
    }
    Update(item);
}

void TCollection::Assign(const TPersistent& source) { AssignItemList(*this, source, &TCollection::items_); }

}  // namespace qvn
