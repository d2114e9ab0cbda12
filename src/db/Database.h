#pragma once
// One connection to an SQL database, whichever engine is behind it: opened
// from a connection string (ConnectionString.h), statements with named
// parameters (":NAME", NamedParams.h), rows with fields by name (RowSet.h),
// and transactions. Every failure raises EDatabaseError (or one of the kinds
// in DbErrors.h) with the engine's message; nothing is swallowed.
//
// Statements are prepared once per connection and kept by their text, so a
// statement run many times is parsed and planned once.
//
// A connection is used by one thread at a time; two threads use two connections.

#include <memory>
#include <string>
#include <string_view>

#include "db/ConnectionString.h"
#include "db/NamedParams.h"
#include "db/RowSet.h"
#include "platform/Exceptions.h"

namespace qvn {

enum class TOpenMode {
    Existing,         // a missing SQLite file is an error
    CreateIfMissing,  // an SQLite file is created (setting up an installation, tests)
};

class TDatabase {
public:
    virtual ~TDatabase() = default;
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    virtual TDbKind Kind() const = 0;

    // Runs a statement that answers rows.
    virtual TRowSet Query(std::string_view sql, const TDbParams& params = {}) = 0;
    // Runs the last statement of the transaction (rows it answers, e.g. by
    // RETURNING) and commits; a server gets both in one round trip. When the
    // statement fails, nothing is committed and the transaction stays open
    // for the rollback.
    virtual TRowSet QueryAndCommit(std::string_view sql, const TDbParams& params = {}) = 0;
    // Runs a statement that answers no rows; the number of rows it changed.
    virtual int64_t Execute(std::string_view sql, const TDbParams& params = {}) = 0;
    // Runs several statements without parameters, separated by ";" (schema scripts).
    virtual void ExecuteScript(std::string_view script) = 0;

    // A transaction that writes: on SQLite the write lock is taken at once,
    // so that what the transaction reads stays true until it commits.
    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;

    // How long a statement waits for a lock another connection holds before
    // it fails with EDbLockTimeout.
    virtual void SetLockTimeout(int milliseconds) = 0;

    // Whether the connection to a database server is gone (the server ended
    // the session or went away). Looks only at what has arrived, never waits;
    // an embedded database is never lost.
    virtual bool ConnectionLost() { return false; }

protected:
    TDatabase() = default;
};

// Raises EDatabaseError for a bad connection string or a database that cannot be opened.
std::unique_ptr<TDatabase> OpenDatabase(std::string_view connectionString, TOpenMode mode = TOpenMode::Existing);

// Commits when Commit is called, rolls back when the scope is left otherwise.
class TTransaction {
public:
    explicit TTransaction(TDatabase& db) : db_(db) { db_.StartTransaction(); }
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;
    void Commit();
    // The transaction's last statement and the commit (TDatabase::QueryAndCommit).
    TRowSet QueryAndCommit(std::string_view sql, const TDbParams& params = {});

private:
    TDatabase& db_;
    bool done_ = false;
};

}  // namespace qvn
