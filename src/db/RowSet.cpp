/*
 * Stores the rows a query returned, fitting each row to the column count, and lets callers step a
 * cursor over them. Field reads find the column by name without regard to ASCII case before
 * checking for a current row, so an unknown name raises even on an empty set.
 */
#include "db/RowSet.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

void TRowSet::AddRow(std::vector<Variant> values)
{
    // Extra values are cut and missing ones get default variants, so any column index below the
    // column count is valid for every row.
    values.resize(columns_.size());
    rows_.push_back(std::move(values));
}

void TRowSet::Next()
{
    // The cursor stops at the row count and never goes past it, so Eof stays true once reached.
    if (!Eof()) ++current_;
}

size_t TRowSet::ColumnIndex(std::string_view name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (SameTextAscii(columns_[i], name)) return i;
    throw EDatabaseError("Field '" + std::string(name) + "' not found");
}

const Variant& TRowSet::FieldByName(std::string_view name) const
{
    const size_t column = ColumnIndex(name);
    // The column is checked first, so a misspelt name is reported as missing even when there is no
    // current row.
    if (Eof()) throw EDatabaseError("No current record for field '" + std::string(name) + "'");
    return rows_[current_][column];
}

AnsiString TRowSet::FieldAsString(std::string_view name) const
{
    return FieldByName(name).ToString();
}

WideString TRowSet::FieldAsWide(std::string_view name) const
{
    const Variant& v = FieldByName(name);
    return v.IsNull() ? WideString() : v.ToWideString();
}

int64_t TRowSet::FieldAsInt64(std::string_view name) const
{
    const Variant& v = FieldByName(name);
    if (v.IsNull()) throw EDatabaseError("Field '" + std::string(name) + "' is Null");
    try {
        return v.ToInt64();
    } catch (const EVariantError& e) {
        throw EDatabaseError("Field '" + std::string(name) + "' is not a whole number: " + e.Message());
    }
}

}  // namespace qvn
