/*
 * Parses the packed restriction text into a table name and its allowed keys. It then answers, per
 * table, whether a row key may be seen, and filters whole row lists by their first cell. Parse
 * falls back to an empty limit, which restricts nothing, on any input that does not fit the packed
 * form.
 */
#include "DataLimit.h"

#include <algorithm>
#include <exception>

#include "platform/AsciiText.h"

namespace qvn {
namespace {

constexpr char kSeparator = '\x03';

// Splits on the separator; a trailing empty field is dropped but empty inner fields are kept.
// Writing character 3 as |, "T|2|A|" gives T, 2 and A.
std::vector<std::string> Fields(const std::string& packed)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t end; (end = packed.find(kSeparator, start)) != std::string::npos; start = end + 1)
        fields.push_back(packed.substr(start, end - start));
    if (start < packed.size()) fields.push_back(packed.substr(start));
    return fields;
}

}  // namespace

TDataLimit TDataLimit::Parse(const std::string& packed)
{
    TDataLimit limit;
    const std::vector<std::string> fields = Fields(packed);
    if (fields.size() < 2) return limit;
    size_t count = 0;
    try {
        const long n = std::stol(TrimText(fields[1]));
        if (n <= 0) return limit;
        count = static_cast<size_t>(n);
    } catch (const std::exception&) {
        return limit;  // a count that is no number packs no items
    }
    limit.table_ = TrimText(fields[0]);
    // Takes at most count items after the name and the count: with a count of 2 and items A, B and
    // C, only A and B are kept.
    for (size_t i = 2; i < fields.size() && limit.keys_.size() < count; ++i) limit.keys_.push_back(TrimText(fields[i]));
    // A name without items must not restrict the table, so the name is cleared as well.
    if (limit.keys_.empty()) limit.table_.clear();
    return limit;
}

bool TDataLimit::Restricts(const std::string& table) const
{
    return !table_.empty() && SameTextAscii(table_, TrimText(table));
}

bool TDataLimit::Allows(const std::string& table, const std::string& key) const
{
    if (!Restricts(table)) return true;
    const std::string trimmed = TrimText(key);
    return std::find(keys_.begin(), keys_.end(), trimmed) != keys_.end();
}

std::vector<Variant> TDataLimit::Filter(const std::string& table, std::vector<Variant> rows) const
{
    if (!Restricts(table)) return rows;
    std::erase_if(rows, [&](const Variant& row) { return !Allows(table, RowKey(row)); });
    return rows;
}

std::string RowKey(const Variant& row)
{
    try {
        if (!row.IsArray()) return row.ToString();
        if (row.DimCount() != 1 || row.HighBound() < row.LowBound()) return {};
        const Variant& first = row[row.LowBound()];
        return first.IsArray() ? std::string() : first.ToString();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace qvn
