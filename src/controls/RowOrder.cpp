#include "controls/RowOrder.h"

#include "vcl/ListView.h"

namespace qvn {

TRowKeyColumns::TRowKeyColumns(int sortColumn)
{
    columns_[static_cast<size_t>(count_++)] = sortColumn;
    for (int column : {0, 1})
        if (column != sortColumn) columns_[static_cast<size_t>(count_++)] = column;
}

std::string RowColumnText(const TListItem& row, int column)
{
    if (column <= 0) return row.Caption();
    const TStrings* sub = row.SubItems();
    return column - 1 < sub->Count() ? sub->Get(column - 1) : std::string();
}

}  // namespace qvn
