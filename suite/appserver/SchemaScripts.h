#pragma once
// The schema scripts of the suite's system tables, one per kind of database.

#include <string_view>

#include "db/ConnectionString.h"

namespace qvn {

std::string_view SystemTablesScript(TDbKind kind);

}  // namespace qvn
