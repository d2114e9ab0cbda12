#pragma once
// The rows a query answered, read in full, with a cursor over them and the
// fields of the current row by name (without regard to case). Texts arrive as
// wide strings (the database holds Unicode), whole numbers as Integer or
// Int64, other numbers as Double, and a database Null as a Null variant.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

class TRowSet {
public:
    TRowSet() = default;
    explicit TRowSet(std::vector<std::string> columns) : columns_(std::move(columns)) {}
    void AddRow(std::vector<Variant> values);

    const std::vector<std::string>& Columns() const { return columns_; }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    bool Eof() const { return current_ >= rows_.size(); }
    void First() { current_ = 0; }
    void Next();

    // The field of the current row; EDatabaseError when there is no such
    // column or no current row.
    const Variant& FieldByName(std::string_view name) const;
    // The field as text in the process code page; Null reads as "".
    AnsiString FieldAsString(std::string_view name) const;
    // The field as wide text; Null reads as "".
    WideString FieldAsWide(std::string_view name) const;
    // The field as a whole number; EDatabaseError for Null or a non-number.
    int64_t FieldAsInt64(std::string_view name) const;

private:
    size_t ColumnIndex(std::string_view name) const;
    std::vector<std::string> columns_;
    std::vector<std::vector<Variant>> rows_;
    size_t current_ = 0;
};

}  // namespace qvn
