#pragma once
// What the server manager's counter, validator and lookup services and the
// program form read from the suite database: system parameters, checks of a
// key against a master table, the rows of a lookup, message texts and a
// user's rights. Texts come back in the server's code page.

#include <optional>
#include <string>
#include <vector>

#include "UserDataLimit.h"
#include "db/Database.h"
#include "platform/Variant.h"

namespace qvn {

// The company's system parameters as a two-dimensional array: row 0 the
// names, row 1 the values, one column each (columns 0..n-1).
Variant SystemParameters(TDatabase& db, const std::string& company);

// Who reads: rows that belong to one company (notice receivers) are answered
// for the reader's company, and for every company only to an administrator.
struct TMasterReader {
    std::string Company;
    bool Administrator = false;
};

// Whether the master tables know a check (table, key kind); tables outside
// that list (the user table among them) are never read by a check.
bool IsKnownCheck(const AnsiString& table, const AnsiString& keyKind);
// The key (from 1) of a check that names a user, 0 when none does: a caller
// may check only keys of its own.
int CheckUserKey(const AnsiString& table, const AnsiString& keyKind);
// The row the key names, as a one-dimensional array from 0; nothing when
// there is none. Raises EOleError for a check that is not known.
std::optional<Variant> CheckMasterKey(TDatabase& db, const AnsiString& table, const AnsiString& keyKind,
                                      const std::vector<AnsiString>& keys, const TMasterReader& reader);

// Every row of a lookup (table, lookup kind) the reader may see and the
// user's restriction lets the user see, each a one-dimensional array from 0,
// as a one-dimensional array from 0. Raises EOleError for an unknown lookup.
Variant LookupRows(TDatabase& db, const AnsiString& table, const AnsiString& lookupKind, const TMasterReader& reader,
                   const TUserDataLimit& limit);

// The text of a message in code page "437" (English) or else 936; "" when
// there is no such message.
AnsiString MessageText(TDatabase& db, const AnsiString& type, const AnsiString& code, const AnsiString& codePage);

// The rights answer of a user for a program: [user, "company,user,program,
// rights,,", "", "", data restriction name, [count, items...]]; a user
// without a restriction has the empty name and no items.
Variant UserPower(TDatabase& db, const std::string& company, const std::string& user, const AnsiString& program);

}  // namespace qvn
