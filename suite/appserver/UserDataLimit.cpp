/*
 * Reads a user's data restriction from ADMMA and filters lookup rows with it. Read splits MA005
 * into keys, and the constructor trims the table name and every key. A restriction with no keys
 * has no table, so Restricts answers false and Filter passes rows through. Filter keeps only rows
 * whose trimmed first cell equals a key exactly.
 */
#include "UserDataLimit.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/AsciiText.h"

namespace qvn {
namespace {

std::vector<AnsiString> CommaList(const AnsiString& text)
{
    std::vector<AnsiString> items;
    // Empty text gives no items. Otherwise every comma splits and empty items stay: "A,,B" gives
    // "A", "", "B", and "A," gives "A", "". The start <= size test produces the last item.
    for (size_t start = 0; !text.empty() && start <= text.size();) {
        const size_t comma = std::min(text.find(',', start), text.size());
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// The first cell of a row as text; false when the row has none.
bool KeyOf(const Variant& row, AnsiString& key)
{
    try {
        // Only a non-empty one-dimensional array has a key, and a nested array as the first cell
        // has none. A conversion that throws counts as no key, so Filter drops that row.
        if (!row.IsArray() || row.DimCount() != 1 || row.HighBound() < row.LowBound()) return false;
        const Variant& first = row[row.LowBound()];
        if (first.IsArray()) return false;
        key = TrimText(first.ToString());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TUserDataLimit::TUserDataLimit(AnsiString table, std::vector<AnsiString> keys)
    : table_(TrimText(table)), keys_(std::move(keys))
{
    for (AnsiString& key : keys_) key = TrimText(key);
    // With no keys the table is cleared, so Restricts answers false for every table.
    if (keys_.empty()) table_.clear();
}

TUserDataLimit TUserDataLimit::Read(TDatabase& db, const std::string& user)
{
    TRowSet row = db.Query("SELECT MA004, MA005 FROM ADMMA WHERE MA001 = :USER", {{"USER", Variant(user)}});
    row.First();
    // A user with no row gets the default object, which restricts nothing.
    if (row.Eof()) return {};
    return TUserDataLimit(row.FieldAsString("MA004"), CommaList(row.FieldAsString("MA005")));
}

bool TUserDataLimit::Restricts(const AnsiString& table) const
{
    return !table_.empty() && SameTextAscii(table_, TrimText(table));
}

Variant TUserDataLimit::Filter(const AnsiString& table, const Variant& rows) const
{
    // An unrestricted table, or anything that is not a one-dimensional array, comes back
    // unchanged.
    if (!Restricts(table) || !rows.IsArray() || rows.DimCount() != 1) return rows;
    std::vector<Variant> kept;
    for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) {
        AnsiString key;
        if (KeyOf(rows[i], key) && std::find(keys_.begin(), keys_.end(), key) != keys_.end()) kept.push_back(rows[i]);
    }
    // The result is renumbered from 0 whatever the input's low bound. Keeping 1 of 3 rows gives
    // bounds 0..0; keeping none gives the empty array (0, -1), not the input.
    Variant list = VarArrayCreate(0, static_cast<int>(kept.size()) - 1);
    for (size_t i = 0; i < kept.size(); ++i) list[static_cast<int>(i)] = kept[i];
    return list;
}

}  // namespace qvn
