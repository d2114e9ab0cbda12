#pragma once
// A user's data restriction as the suite database keeps it: the user table's
// MA004 names the master table it applies to, MA005 lists the keys (first
// column) of the rows the user may see there, separated by commas. A user
// without a name or without keys is not restricted. The server applies it to
// the rows a lookup answers, whatever restriction a client says it has.

#include <string>
#include <vector>

#include "db/Database.h"
#include "platform/Strings.h"
#include "platform/Variant.h"

namespace qvn {

class TUserDataLimit {
public:
    TUserDataLimit() = default;
    TUserDataLimit(AnsiString table, std::vector<AnsiString> keys);

    // The restriction of the user (none when the user has no row).
    static TUserDataLimit Read(TDatabase& db, const std::string& user);

    const AnsiString& Table() const { return table_; }
    const std::vector<AnsiString>& Keys() const { return keys_; }
    bool Restricts(const AnsiString& table) const;
    // The rows of a lookup of the table the user may see, in their order; a
    // row whose first cell is no text is not one of them.
    Variant Filter(const AnsiString& table, const Variant& rows) const;

private:
    AnsiString table_;
    std::vector<AnsiString> keys_;
};

}  // namespace qvn
