/*
 * Answers master-data reads from the suite database with parameterised queries. Checks and lookups
 * are driven by kMasterQueries: FindQuery picks the entry for a table and kind, ScopeParams binds
 * the company scope that entry needs, and RowArray turns the current row into an array with texts
 * narrowed to the server's code page. SystemParameters, MessageText and UserPower run fixed
 * queries of their own.
 */
#include "MasterData.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

// The checks and lookups the master tables answer. A check's columns are its
// answer's elements in order; ADMMB answers the name (0), the direct-run lock
// (3), the log flag (4) and the English name (7).
struct TMasterQuery {
    const char* Table;
    const char* Kind;
    const char* Check;   // one row by the keys :K1 ... :K<KeyCount>
    const char* Lookup;  // every row; nullptr: no lookup
    int KeyCount = 1;
    int UserKey = 0;  // the key (from 1) that names a user, who must be the caller
    // Rows of one company: others only for an administrator (:COMPANY, :EVERY).
    bool CompanyRows = false;
};

// A notice receiver belongs to a company; the receivers of the others are
// shown to administrators only.
#define QVN_RECEIVERS_OF_CALLER "(MA005 = :COMPANY OR :EVERY = 'Y')"

// A table and kind pair not listed here is unknown to every check and lookup. ADMMB kinds 01 and
// 11 answer the same columns. An entry without explicit counts takes one key, has no user key and
// has no company scope.
constexpr TMasterQuery kMasterQueries[] = {
    {"ADMMB", "01", "SELECT MB002, MB004, MB007, MB005, MB006, MB001, '' AS MB000, MB003 FROM ADMMB WHERE MB001 = :K1",
     "SELECT MB001, MB002 FROM ADMMB ORDER BY MB001"},
    {"ADMMB", "11", "SELECT MB002, MB004, MB007, MB005, MB006, MB001, '' AS MB000, MB003 FROM ADMMB WHERE MB001 = :K1",
     "SELECT MB001, MB002 FROM ADMMB ORDER BY MB001"},
    {"QVNMA", "01", "SELECT MA001, MA002, MA003, MA004 FROM QVNMA WHERE MA001 = :K1 AND " QVN_RECEIVERS_OF_CALLER,
     "SELECT MA001, MA002, MA003, MA004 FROM QVNMA WHERE " QVN_RECEIVERS_OF_CALLER " ORDER BY MA001", 1, 0, true},
    {"QVNMA", "04", "SELECT MA001, MA002, MA003, MA004 FROM QVNMA WHERE MA001 = :K1 AND " QVN_RECEIVERS_OF_CALLER,
     "SELECT MA001, MA002, MA003, MA004 FROM QVNMA WHERE " QVN_RECEIVERS_OF_CALLER " ORDER BY MA001", 1, 0, true},
    // The payable objects the payable job's form picks: suppliers and employees.
    {"PURMA", "01", "SELECT MA001, MA002 FROM PURMA WHERE MA001 = :K1", "SELECT MA001, MA002 FROM PURMA ORDER BY MA001"},
    {"CMSMV", "01", "SELECT MV001, MV002 FROM CMSMV WHERE MV001 = :K1", "SELECT MV001, MV002 FROM CMSMV ORDER BY MV001"},
    // Whether a condition scheme exists (the save dialog asks before replacing one).
    {"GENES", "01",
     "SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE FROM QVNCONSAVE "
     "WHERE NCONDITION = :K1 AND CREATOR = :K2 AND PROGRAMME = :K3",
     nullptr, 3, 2},
};

#undef QVN_RECEIVERS_OF_CALLER

// Only company-scoped entries get :COMPANY and :EVERY; EVERY is 'Y' for an administrator, which
// makes the receiver clause true for the rows of every company.
TDbParams ScopeParams(const TMasterQuery& query, const TMasterReader& reader)
{
    TDbParams params;
    if (query.CompanyRows) {
        params.Set("COMPANY", Variant(reader.Company));
        params.Set("EVERY", Variant(reader.Administrator ? "Y" : "N"));
    }
    return params;
}

// The table is compared through SameTextAscii and the kind with ==. The first matching entry wins;
// nullptr means the pair is not listed.
const TMasterQuery* FindQuery(const AnsiString& table, const AnsiString& kind)
{
    for (const TMasterQuery& q : kMasterQueries)
        if (SameTextAscii(q.Table, table) && kind == q.Kind) return &q;
    return nullptr;
}

[[noreturn]] void RaiseUnknown(const AnsiString& table, const AnsiString& kind)
{
    throw EOleError("No master data of table \"" + table + "\" with kind \"" + kind + "\"");
}

// RaiseUnknown throws, so the path without an entry needs no return.
const TMasterQuery& QueryOf(const AnsiString& table, const AnsiString& kind)
{
    if (const TMasterQuery* q = FindQuery(table, kind)) return *q;
    RaiseUnknown(table, kind);
}

// Texts in the server's code page, numbers as they are.
Variant Narrowed(const Variant& value)
{
    // Only OleStr values are converted, through ToString; numbers and other types pass unchanged.
    return value.Type() == VarType::OleStr ? Variant(value.ToString()) : value;
}

Variant RowArray(const TRowSet& rows)
{
    // One element per result column, in the query's column order from index 0; the ADMMB check
    // gives eight.
    Variant row = VarArrayCreate(0, static_cast<int>(rows.Columns().size()) - 1);
    for (size_t i = 0; i < rows.Columns().size(); ++i)
        row[static_cast<int>(i)] = Narrowed(rows.FieldByName(rows.Columns()[i]));
    return row;
}

}  // namespace

Variant SystemParameters(TDatabase& db, const std::string& company)
{
    TRowSet rows = db.Query("SELECT SP002, SP003 FROM ADMSP WHERE SP001 = :COMPANY ORDER BY SP002",
                            {{"COMPANY", Variant(company)}});
    // Names go in row 0 and values in row 1, one column per parameter in SP002 order; the column
    // index advances with each row read.
    Variant table = VarArrayCreate(VarBound{0, 1}, VarBound{0, rows.RecordCount() - 1});
    int column = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++column) {
        table(0, column) = Variant(rows.FieldAsString("SP002"));
        table(1, column) = Variant(rows.FieldAsString("SP003"));
    }
    return table;
}

bool IsKnownCheck(const AnsiString& table, const AnsiString& keyKind)
{
    return FindQuery(table, keyKind) != nullptr;
}

int CheckUserKey(const AnsiString& table, const AnsiString& keyKind)
{
    const TMasterQuery* q = FindQuery(table, keyKind);
    return q ? q->UserKey : 0;
}

std::optional<Variant> CheckMasterKey(TDatabase& db, const AnsiString& table, const AnsiString& keyKind,
                                      const std::vector<AnsiString>& keys, const TMasterReader& reader)
{
    const TMasterQuery& query = QueryOf(table, keyKind);
    // Too few keys answers nothing without touching the database, and keys beyond KeyCount are
    // ignored. The GENES check, for instance, binds K1 to K3 from the first three keys.
    if (keys.size() < static_cast<size_t>(query.KeyCount)) return std::nullopt;
    TDbParams params = ScopeParams(query, reader);
    for (int k = 0; k < query.KeyCount; ++k) params.Set("K" + std::to_string(k + 1), Variant(keys[k]));
    TRowSet rows = db.Query(query.Check, params);
    rows.First();
    // No matching row is an empty answer, not an error. This covers a missing key, and a receiver
    // of another company read by a non-administrator.
    if (rows.Eof()) return std::nullopt;
    return RowArray(rows);
}

Variant LookupRows(TDatabase& db, const AnsiString& table, const AnsiString& lookupKind, const TMasterReader& reader,
                   const TUserDataLimit& limit)
{
    const TMasterQuery& query = QueryOf(table, lookupKind);
    // An entry without a lookup query, such as GENES, is reported like an unlisted pair.
    if (!query.Lookup) RaiseUnknown(table, lookupKind);
    TRowSet rows = db.Query(query.Lookup, ScopeParams(query, reader));
    Variant list = VarArrayCreate(0, rows.RecordCount() - 1);
    int index = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) list[index++] = RowArray(rows);
    // The company scope is applied in SQL; the user's data restriction is applied afterwards to
    // the built list.
    return limit.Filter(table, list);
}

AnsiString MessageText(TDatabase& db, const AnsiString& type, const AnsiString& code, const AnsiString& codePage)
{
    TRowSet rows = db.Query("SELECT MG003, MG004 FROM ADMMG WHERE MG001 = :TYPE AND MG002 = :CODE",
                            {{"TYPE", Variant(UpperCaseAscii(type))}, {"CODE", Variant(code)}});
    rows.First();
    if (rows.Eof()) return {};
    // Code page "437" picks MG004; any other value, an empty one included, picks MG003. The type
    // was upper-cased before binding; the code is bound as given.
    return rows.FieldAsString(codePage == "437" ? "MG004" : "MG003");
}

Variant UserPower(TDatabase& db, const std::string& company, const std::string& user, const AnsiString& program)
{
    TRowSet rights = db.Query("SELECT MR003 FROM ADMMR WHERE MR001 = :USER AND MR002 = :PROGRAM",
                              {{"USER", Variant(user)}, {"PROGRAM", Variant(UpperCaseAscii(program))}});
    rights.First();
    // No row: no right is granted.
    const AnsiString granted = rights.Eof() ? AnsiString("NNNNNNNN") : rights.FieldAsString("MR003");
    const TUserDataLimit limit = TUserDataLimit::Read(db, user);
    const AnsiString& limitName = limit.Table();
    const std::vector<AnsiString>& items = limit.Keys();
    // Element 0 holds the item count and the items follow from 1, so items a and b give [2, a, b];
    // with no restriction the array is just [0].
    Variant limitItems = VarArrayCreate(0, static_cast<int>(items.size()));
    limitItems[0] = Variant(static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) limitItems[static_cast<int>(i) + 1] = Variant(items[i]);
    // The second element packs company, user, upper-cased program and the rights text into one
    // comma-separated text ending in two empty fields; for a user with no row, company C1, user U1
    // and program PROG, that gives "C1,U1,PROG,NNNNNNNN,,".
    return VarArrayOf({Variant(user), Variant(company + "," + user + "," + UpperCaseAscii(program) + "," + granted + ",,"),
                       Variant(""), Variant(""), Variant(limitName), limitItems});
}

}  // namespace qvn
