#pragma once
// A PostgreSQL connection string without a connect timeout lets libpq wait
// for a server that never answers as long as the operating system keeps
// trying, holding whatever waits for the connection (a form writing its
// completion notices, a worker). Such a string is handed to libpq with a
// bounded timeout added; a timeout the string or the environment
// (PGCONNECT_TIMEOUT) sets, zero ("wait for ever") included, is kept.

#include <string>

namespace qvn {

inline constexpr int kDefaultConnectTimeoutSeconds = 10;

// The URI as it goes to libpq: unchanged when it sets connect_timeout itself,
// the environment sets one or libpq cannot read it (libpq then says why);
// otherwise with "connect_timeout=10" appended to its parameters.
std::string WithConnectTimeout(const std::string& uri);

}  // namespace qvn
