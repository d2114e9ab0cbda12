#pragma once
// The statements of the completion notices, one set per kind of database, all
// in this one place: the message-center definitions of a program, the server's
// time, the day's highest notice numbers, the lock that serialises numbering,
// and the insert into the notice table ADMTC.

#include <string>
#include <string_view>

#include "db/ConnectionString.h"

namespace qvn {

struct TNoticeStatements {
    // Column DATEX: the server's local time "YYYYMMDDHHNNSSZZZ" (17 digits).
    std::string ServerStamp;
    // The same, read once this connection holds the numbering lock, which it
    // keeps until the transaction ends, so that one writer at a time numbers
    // (on SQLite starting the transaction has taken the write lock already).
    std::string LockedServerStamp;
    // Numbers and inserts one notice; answers its number (column TC001), or
    // no row when the day has no number left. The number is :DAY followed by
    // one above the highest six-digit counter of ADMTC and of ADMTD between
    // :DAYFIRST and :DAYLAST, each read from the end of the table's index of
    // numbers, never by a scan. The other parameters are the row's columns
    // :TC002 ... :TC009, :COMPANY, :CREATOR, :CREATE_DATE and :FLAG.
    std::string NumberedInsert;
};

const TNoticeStatements& NoticeStatements(TDbKind kind);

// The definitions of a program (parameters :MC005, the program ID in upper
// case, and :MD004) from the company database's TMCMD and TMCMC, columns
// MD001, MD002, MD003, MD006 and MD007 (Null read as ""). The company
// database is a schema (PostgreSQL) or an attached database (SQLite) of
// that name; EDatabaseError when the name is not a plain identifier.
std::string NoticeDefinitionsSql(TDbKind kind, std::string_view companyDb);

// SQLite: the databases of the connection (columns NAME and FILE), and the
// attachment of a company database file (parameter :FILE) under its name
// (EDatabaseError when the name is not a plain identifier).
inline constexpr const char* kSQLiteDatabaseListSql = "SELECT name AS NAME, file AS FILE FROM pragma_database_list";
std::string SQLiteAttachSql(std::string_view companyDb);

// Letters, digits and '_', not starting with a digit, at most 63 characters.
bool IsPlainIdentifier(std::string_view name);

}  // namespace qvn
