#pragma once
// The Assign of a list of items (a collection, a list view's items). From a
// list of its own kind the items are replaced by copies of the source's, as
// one update; anything else is handed to TPersistent::Assign, which names
// the classes that do not fit.

#include "platform/ScopeExit.h"
#include "vcl/Object.h"

namespace qvn {

// items: the list's own container of owning item pointers.
template <typename List, typename Items>
void AssignItemList(List& list, const TPersistent& source, Items List::*items)
{
    const auto* other = dynamic_cast<const List*>(&source);
    if (other == nullptr) {
        list.TPersistent::Assign(source);
        return;
    }
    if (other == &list) return;
    list.BeginUpdate();
    const ScopeExit endUpdate([&] { list.EndUpdate(); });
    list.Clear();
    for (const auto& item : other->*items) list.Add()->Assign(*item);
}

}  // namespace qvn
