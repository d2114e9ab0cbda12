#pragma once
// The schema scripts of the suite's system tables, one per kind of database,
// and of the message center's tables, the same for both kinds.

#include <string_view>

#include "db/ConnectionString.h"

namespace qvn {

std::string_view SystemTablesScript(TDbKind kind);
// ADMTC and ADMTD, in the database the server names as ResultConnectString.
std::string_view NoticeTablesScript();
// TMCMC and TMCMD, in a company database.
std::string_view MessageCenterTablesScript();

}  // namespace qvn
