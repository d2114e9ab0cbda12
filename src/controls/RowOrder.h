#pragma once
// The order of a selection panel's list rows: by one column's text as the
// user-interface language orders it without regard to case, ties broken by
// the caption and then by column 1. A row's place is one key, made once per
// row: the collation keys of the texts it is compared by, in that order. The
// caption's part of it is what the case-blind duplicate rule compares.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextCollator.h"

namespace qvn {

class TListItem;

struct TRowKey {
    std::string bytes;
    uint32_t captionBegin = 0, captionEnd = 0;  // the caption's own key inside bytes

    std::string_view Caption() const { return std::string_view(bytes).substr(captionBegin, captionEnd - captionBegin); }
};

// Text of column 0 (the caption) or k >= 1 (sub-item k - 1, empty when missing).
std::string RowColumnText(const TListItem& row, int column);

// The key of a row given as a column reader (column index -> text).
template <typename ColumnText>
TRowKey MakeRowKey(const TTextCollator& collator, const ColumnText& text, int sortColumn)
{
    TRowKey key;
    auto append = [&](int column) {
        const size_t begin = key.bytes.size();
        collator.AppendKey(text(column), key.bytes);
        if (column == 0) {
            key.captionBegin = static_cast<uint32_t>(begin);
            key.captionEnd = static_cast<uint32_t>(key.bytes.size());
        }
    };
    append(sortColumn);
    for (int column : {0, 1})
        if (column != sortColumn) append(column);
    return key;
}

TRowKey MakeRowKey(const TTextCollator& collator, const TListItem& row, int sortColumn);

// Negative, zero or positive as row a sorts before, with or after row b.
int CompareRowKeys(const TRowKey& a, const TRowKey& b, bool ascending);

}  // namespace qvn
