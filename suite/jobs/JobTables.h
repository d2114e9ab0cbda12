#pragma once
// The schema script of the job tables (resources/db/job-tables.sql),
// compiled into the library so that a server sets up its database without
// the source tree.

#include "JobSetup.h"

namespace qvn {

class TDatabase;

// Creates the tables and indexes that are missing; runs again harmlessly.
void CreateJobTables(TDatabase& db);
// The same on the database of the setup, which is created when it is an SQLite file that is missing.
void CreateJobTables(const TJobSetup& setup);

}  // namespace qvn
