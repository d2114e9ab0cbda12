#include "db/NoticeStatements.h"

#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr size_t kMaxIdentifierLength = 63;  // PostgreSQL's limit, the lower one

constexpr const char* kNoticeColumns =
    "INSERT INTO ADMTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009, COMPANY, CREATOR, CREATE_DATE, FLAG)";

// The day's highest counter of a table, from the end of its primary key.
std::string DayCounter(const char* table, const char* column)
{
    return std::string("COALESCE((SELECT CAST(substr(") + column + ", 9) AS INTEGER) FROM " + table + " WHERE " + column +
           " BETWEEN :DAYFIRST AND :DAYLAST ORDER BY " + column + " DESC LIMIT 1), 0)";
}

std::string NumberedInsert(const char* number, const char* greatest, const char* flag)
{
    return std::string(kNoticeColumns) + " SELECT " + number +
           ", :TC002, :TC003, :TC004, :TC005, :TC006, :TC007, :TC008, :TC009, :COMPANY, :CREATOR, :CREATE_DATE, " + flag +
           " FROM (SELECT " + greatest + "(" + DayCounter("ADMTC", "TC001") + ", " + DayCounter("ADMTD", "TD001") +
           ") + 1 AS NEXTNO) AS NUMBERING WHERE NEXTNO <= 999999 RETURNING TC001";
}

// %f is seconds with milliseconds ("SS.SSS"); the point goes.
constexpr const char* kSQLiteStamp = "SELECT replace(strftime('%Y%m%d%H%M%f', 'now', 'localtime'), '.', '') AS DATEX";

const TNoticeStatements kSQLite{
    kSQLiteStamp,
    kSQLiteStamp,
    NumberedInsert(":DAY || printf('%06d', NEXTNO)", "max", ":FLAG"),
};

const TNoticeStatements kPostgreSQL{
    "SELECT to_char(clock_timestamp(), 'YYYYMMDDHH24MISSMS') AS DATEX",
    // The key stands for "numbering of ADMTC"; any writer that numbers takes
    // it. The lock's subquery is not merged into the outer one (its function
    // is volatile), so the time is read after the lock has been granted.
    "SELECT to_char(clock_timestamp(), 'YYYYMMDDHH24MISSMS') AS DATEX"
    " FROM (SELECT pg_advisory_xact_lock(582001) AS LOCKED) AS NUMBERING",
    // Parameters in a SELECT list have no column to take their type from.
    NumberedInsert("CAST(:DAY AS VARCHAR) || lpad(CAST(NEXTNO AS VARCHAR), 6, '0')", "GREATEST", "CAST(:FLAG AS INTEGER)"),
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

void RequirePlainIdentifier(std::string_view companyDb)
{
    if (!IsPlainIdentifier(companyDb))
        throw EDatabaseError("Company database name is not a plain identifier: \"" + std::string(companyDb) + "\"");
}

}  // namespace

const TNoticeStatements& NoticeStatements(TDbKind kind)
{
    return kind == TDbKind::PostgreSQL ? kPostgreSQL : kSQLite;
}

bool IsPlainIdentifier(std::string_view name)
{
    if (name.empty() || name.size() > kMaxIdentifierLength || !IsLetter(name[0])) return false;
    for (char c : name)
        if (!IsLetter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

std::string SQLiteAttachSql(std::string_view companyDb)
{
    RequirePlainIdentifier(companyDb);
    return "ATTACH DATABASE :FILE AS " + std::string(companyDb);
}

std::string NoticeDefinitionsSql(TDbKind, std::string_view companyDb)
{
    RequirePlainIdentifier(companyDb);
    // The same text serves both kinds: the company database qualifies the
    // tables as a schema (PostgreSQL) or as an attached database (SQLite).
    const std::string prefix = std::string(companyDb) + ".";
    return "SELECT MD001, MD002, MD003, MD006, COALESCE(MD007, '') AS MD007 FROM " + prefix + "TMCMD LEFT JOIN " +
           prefix + "TMCMC ON MC001 = MD001 AND MC002 = MD002 WHERE UPPER(MC005) = :MC005 AND MD004 = :MD004" +
           " ORDER BY MD001, MD002, MD003";
}

}  // namespace qvn
