#include "db/Database.h"

#include "db/PostgresDatabase.h"
#include "db/SQLiteDatabase.h"

namespace qvn {

std::unique_ptr<TDatabase> OpenDatabase(std::string_view connectionString, TOpenMode mode)
{
    const TConnectionTarget target = ParseConnectionString(connectionString);
    if (target.Kind == TDbKind::PostgreSQL) return std::make_unique<TPostgresDatabase>(target.Location);
    return std::make_unique<TSQLiteDatabase>(target.Location, mode);
}

TTransaction::~TTransaction()
{
    if (done_) return;
    try {
        db_.Rollback();
    } catch (const std::exception&) {
        // The connection is gone or the engine already ended the transaction;
        // the exception that left the scope is the one to report.
    }
}

void TTransaction::Commit()
{
    db_.Commit();
    done_ = true;
}

}  // namespace qvn

namespace qvn {

TRowSet TTransaction::QueryAndCommit(std::string_view sql, const TDbParams& params)
{
    TRowSet rows = db_.QueryAndCommit(sql, params);
    done_ = true;
    return rows;
}

}  // namespace qvn
