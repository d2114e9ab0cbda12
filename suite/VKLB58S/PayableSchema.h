#pragma once
// The payable tables (suppliers, employees, payable documents, payments,
// monthly balances, log documents) of a company database.

#include <string_view>

#include "db/ConnectionString.h"

namespace qvn {
class TDatabase;
}

namespace qvn::payable {

// The schema script of the engine (sql/<dialect>/payable-tables.sql).
std::string_view PayableTablesScript(TDbKind kind);
// Runs it; harmless on a database that has the tables.
void CreatePayableTables(TDatabase& db);

}  // namespace qvn::payable
