/*
 * Creates the job tables by running the compiled-in schema script that fits the database's kind.
 */
#include "JobTables.h"

#include "JobTableScripts.h"
#include "db/Database.h"

namespace qvn {

void CreateJobTables(TDatabase& db)
{
    // Any kind other than PostgreSQL gets the SQLite script.
    db.ExecuteScript(db.Kind() == TDbKind::PostgreSQL ? kJobTablesPostgreSQL : kJobTablesSQLite);
}

void CreateJobTables(const TJobSetup& setup)
{
    CreateJobTables(*OpenDatabase(setup.ConnectionString, TOpenMode::CreateIfMissing));
}

}  // namespace qvn
