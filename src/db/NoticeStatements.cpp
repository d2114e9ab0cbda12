#include "db/NoticeStatements.h"

#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr size_t kMaxIdentifierLength = 63;  // PostgreSQL's limit, the lower one

const char* const kDayMaxima =
    "SELECT (SELECT TC001 FROM ADMTC WHERE TC001 BETWEEN :DAYFIRST AND :DAYLAST ORDER BY TC001 DESC LIMIT 1) AS TCMAX,"
    " (SELECT TD001 FROM ADMTD WHERE TD001 BETWEEN :DAYFIRST AND :DAYLAST ORDER BY TD001 DESC LIMIT 1) AS TDMAX";

const char* const kInsert =
    "INSERT INTO ADMTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009, COMPANY, CREATOR, CREATE_DATE, FLAG)"
    " VALUES (:TC001, :TC002, :TC003, :TC004, :TC005, :TC006, :TC007, :TC008, :TC009, :COMPANY, :CREATOR, :CREATE_DATE, :FLAG)";

const TNoticeStatements kSQLite{
    // %f is seconds with milliseconds ("SS.SSS"); the point goes.
    "SELECT replace(strftime('%Y%m%d%H%M%f', 'now', 'localtime'), '.', '') AS DATEX",
    "",
    kDayMaxima,
    kInsert,
};

const TNoticeStatements kPostgreSQL{
    "SELECT to_char(clock_timestamp(), 'YYYYMMDDHH24MISSMS') AS DATEX",
    // The key stands for "numbering of ADMTC"; any writer that numbers takes it.
    "SELECT pg_advisory_xact_lock(582001) AS LOCKED",
    kDayMaxima,
    kInsert,
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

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

std::string NoticeDefinitionsSql(TDbKind, std::string_view companyDb)
{
    if (!IsPlainIdentifier(companyDb))
        throw EDatabaseError("Company database name is not a plain identifier: \"" + std::string(companyDb) + "\"");
    // The same text serves both kinds: the company database qualifies the
    // tables as a schema (PostgreSQL) or as an attached database (SQLite).
    const std::string prefix = std::string(companyDb) + ".";
    return "SELECT MD001, MD002, MD003, MD006, COALESCE(MD007, '') AS MD007 FROM " + prefix + "TMCMD LEFT JOIN " +
           prefix + "TMCMC ON MC001 = MD001 AND MC002 = MD002 WHERE UPPER(MC005) = :MC005 AND MD004 = :MD004" +
           " ORDER BY MD001, MD002, MD003";
}

}  // namespace qvn
