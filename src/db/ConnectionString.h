#pragma once
// The connection string the server hands out names the kind of database:
// "sqlite:<path>" for the embedded database file, "postgresql://..." (or
// "postgres://...") for a PostgreSQL server, passed on to libpq as it is but
// for a connect timeout where it sets none (PostgresConnectTimeout.h).

#include <string>
#include <string_view>

namespace qvn {

enum class TDbKind { SQLite, PostgreSQL };

struct TConnectionTarget {
    TDbKind Kind = TDbKind::SQLite;
    // SQLite: the file path; PostgreSQL: the whole connection URI.
    std::string Location;
};

// Raises EDatabaseError for an empty string, an unknown kind or a missing path.
TConnectionTarget ParseConnectionString(std::string_view text);

}  // namespace qvn
