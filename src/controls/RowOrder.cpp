/*
 * Reads one column of a row: column 0 or any lower number gives the caption, and a missing
 * sub-item gives an empty text. Rows are ordered case-insensitively through CompareRowTexts.
 * Captions count as equal exactly for cd_CheckCase, ignoring ASCII case for cd_CaseInsensitive,
 * and never under any other rule.
 */
#include "controls/RowOrder.h"

#include "vcl/ListView.h"

namespace qvn {

std::string RowColumnText(const TListItem& row, int column)
{
    if (column <= 0) return row.Caption();
    const TStrings* sub = row.SubItems();
    return column - 1 < sub->Count() ? sub->Get(column - 1) : std::string();
}

int CompareRows(const TListItem& a, const TListItem& b, int sortColumn, bool ascending)
{
    return CompareRowTexts([&](int c) { return RowColumnText(a, c); }, [&](int c) { return RowColumnText(b, c); },
                           sortColumn, ascending);
}

bool SameCaption(std::string_view a, std::string_view b, TCheckDuplicate rule)
{
    switch (rule) {
    case cd_CheckCase: return a == b;
    case cd_CaseInsensitive: return SameTextAscii(a, b);
    default: return false;
    }
}

}  // namespace qvn
