#pragma once
// The suite database holds password hashes, and an installation's state
// files what its server does: they are made readable by their owner only,
// whatever the process's umask lets others read by default.

#include <string>

namespace qvn {

// An SQLite database file (for a connection string that names one) is made
// for its owner only before the engine creates it, and an existing one is
// narrowed to its owner; the engine gives its journal files the same
// permissions. Other databases are left to their server. Raises Exception
// when the file cannot be made or narrowed.
void MakeDatabaseFileOwnerOnly(const std::string& connectionString);

// A folder (and the folders above it that are missing) made for its owner
// only; an existing one is narrowed to its owner.
void MakeOwnerOnlyFolder(const std::string& folder);

}  // namespace qvn
