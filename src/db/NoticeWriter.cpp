/*
 * Reads a program's completion-notice definitions and writes notices. Insert retries InsertOnce on
 * duplicate numbers. Each attempt opens a transaction, reads the server's stamp under the
 * numbering lock, derives the day from it, and runs the numbering insert together with its commit.
 */
#include "db/NoticeWriter.h"

#include <algorithm>
#include <filesystem>

#include "db/DbErrors.h"
#include "db/NoticeStatements.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

// The message center's kind of definition that asks for completion notices.
constexpr const char* kCompletionDefinitionKind = "6";
constexpr int kInsertAttempts = 5;
// The stamp is "YYYYMMDDHHNNSSZZZ"; its first kDayLength digits are the day that prefixes every
// number.
constexpr int kStampLength = 17;
constexpr int kDayLength = 8;
constexpr int kMaxCounter = 999999;

bool IsDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void TNoticeWriter::AttachCompanyDatabase(std::string_view companyDb)
{
    const std::string attach = SQLiteAttachSql(companyDb);
    std::string mainFile;
    TRowSet databases = db_.Query(kSQLiteDatabaseListSql);
    for (databases.First(); !databases.Eof(); databases.Next()) {
        const std::string name = databases.FieldAsString("NAME");
        // A database already attached under this name, in any case, needs nothing more, so the
        // scan stops here.
        if (CompareTextAscii(name, companyDb) == 0) return;
        if (name == "main") mainFile = databases.FieldAsWide("FILE").Utf8();
    }
    // An empty file for "main" leaves no folder in which to look for the company file.
    if (mainFile.empty())
        throw EDatabaseError("Company database " + std::string(companyDb) +
                             " is not attached, and the notice database has no folder to find it in");
    // The company file sits beside the notice database: a main file "/data/notice.db" with
    // companyDb "ACME" gives "/data/ACME.db".
    const std::string file = std::filesystem::path(mainFile).replace_filename(std::string(companyDb) + ".db").string();
    db_.Execute(attach, {{"FILE", Variant(WideString::FromUtf8(file))}});
}

std::vector<TNoticeDefinition> TNoticeWriter::ReadDefinitions(std::string_view companyDb, std::string_view programId)
{
    if (db_.Kind() == TDbKind::SQLite) AttachCompanyDatabase(companyDb);
    TRowSet rows = db_.Query(NoticeDefinitionsSql(db_.Kind(), companyDb),
                             {{"MC005", Variant(UpperCaseAscii(programId))}, {"MD004", Variant(kCompletionDefinitionKind)}});
    std::vector<TNoticeDefinition> definitions;
    for (rows.First(); !rows.Eof(); rows.Next())
        definitions.push_back({rows.FieldAsString("MD001"), rows.FieldAsString("MD002"), rows.FieldAsString("MD003"),
                               rows.FieldAsString("MD006"), rows.FieldAsString("MD007")});
    return definitions;
}

TWrittenNotice TNoticeWriter::Insert(const TNotice& notice)
{
    // Only EDbUniqueViolation is retried, each time in a fresh InsertOnce; the fifth failure is
    // rethrown, and any other exception propagates at once.
    for (int attempt = 1;; ++attempt) {
        try {
            return InsertOnce(notice);
        } catch (const EDbUniqueViolation&) {
            if (attempt == kInsertAttempts) throw;
        }
    }
}

TWrittenNotice TNoticeWriter::InsertOnce(const TNotice& notice)
{
    const TNoticeStatements& sql = NoticeStatements(db_.Kind());
    // The transaction opens before the stamp is read, so the lock that LockedServerStamp takes on
    // PostgreSQL is held until the insert commits.
    TTransaction transaction(db_);
    TRowSet now = db_.Query(sql.LockedServerStamp);
    TWrittenNotice written;
    written.Stamp = now.FieldAsString("DATEX");
    if (written.Stamp.size() != size_t{kStampLength} || !IsDigits(written.Stamp))
        throw EDatabaseError("The database server's time \"" + written.Stamp + "\" is not a time stamp");
    const std::string day = written.Stamp.substr(0, kDayLength);

    // DAYFIRST and DAYLAST are the day followed by "000000" and "999999", bounding the counter
    // search to that day's 14-digit numbers. The insert and its commit go out together.
    TRowSet numbered = transaction.QueryAndCommit(
        sql.NumberedInsert, {{"DAY", Variant(day)},
                             {"DAYFIRST", Variant(day + "000000")},
                             {"DAYLAST", Variant(day + "999999")},
                             {"TC002", Variant(notice.UserID)},
                             {"TC003", Variant(notice.Receivers)},
                             {"TC004", Variant(written.Stamp)},
                             {"TC005", Variant("N")},
                             {"TC006", Variant(notice.Title)},
                             {"TC007", Variant(notice.Remark)},
                             {"TC008", Variant(notice.Text)},
                             {"TC009", Variant("4")},
                             {"COMPANY", Variant(notice.CompanyCode)},
                             {"CREATOR", Variant(notice.UserID)},
                             {"CREATE_DATE", Variant(written.Stamp)},
                             {"FLAG", Variant(1)}});
    // No row comes back when the next counter would exceed 999999.
    if (numbered.Eof())
        throw EDatabaseError("No notice number left for day " + day + ": " + std::to_string(kMaxCounter) +
                             " notices have been written");
    written.Number = numbered.FieldAsString("TC001");
    return written;
}

}  // namespace qvn
