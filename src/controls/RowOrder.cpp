#include "controls/RowOrder.h"

#include "vcl/ListView.h"

namespace qvn {

std::string RowColumnText(const TListItem& row, int column)
{
    if (column <= 0) return row.Caption();
    const TStrings* sub = row.SubItems();
    return column - 1 < sub->Count() ? sub->Get(column - 1) : std::string();
}

TRowKey MakeRowKey(const TTextCollator& collator, const TListItem& row, int sortColumn)
{
    return MakeRowKey(collator, [&](int c) { return RowColumnText(row, c); }, sortColumn);
}

int CompareRowKeys(const TRowKey& a, const TRowKey& b, bool ascending)
{
    const int c = a.bytes.compare(b.bytes);
    const int result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return ascending ? result : -result;
}

}  // namespace qvn
