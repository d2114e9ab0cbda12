/*
 * Declares the database kept in one SQLite file: a connection handle plus a cache of prepared
 * statements keyed by their SQL text, each holding its parameter names in marker order. Prepare
 * fills the cache, Bind feeds it parameters, and Raise turns engine codes into exceptions.
 */
#pragma once
// The embedded database: one SQLite file. A path beginning with "file:" is
// read as an SQLite URI, so "sqlite:file:/data/qvn.db?mode=ro" opens a file
// read-only.

#include <string>
#include <unordered_map>
#include <vector>

#include "db/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qvn {

class TSQLiteDatabase final : public TDatabase {
public:
    TSQLiteDatabase(const std::string& path, TOpenMode mode);
    ~TSQLiteDatabase() override;

    TDbKind Kind() const override { return TDbKind::SQLite; }
    TRowSet Query(std::string_view sql, const TDbParams& params) override;
    TRowSet QueryAndCommit(std::string_view sql, const TDbParams& params) override;
    int64_t Execute(std::string_view sql, const TDbParams& params) override;
    void ExecuteScript(std::string_view script) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    void SetLockTimeout(int milliseconds) override;

private:
    // The cache owns Stmt, which ClearStatements finalizes. Names[i] is bound to SQLite parameter
    // i + 1.
    struct Prepared {
        sqlite3_stmt* Stmt = nullptr;
        std::vector<std::string> Names;
    };
    Prepared& Prepare(std::string_view sql);
    void Bind(Prepared& p, const TDbParams& params);
    [[noreturn]] void Raise(int code, std::string_view context);
    void ClearStatements();

    // The connection is owned here and closed by the destructor once the cached statements are
    // finalized.
    sqlite3* db_ = nullptr;
    // Keyed by the SQL text as given. Prepare starts the cache afresh when it reaches its size
    // limit.
    std::unordered_map<std::string, Prepared> statements_;
};

}  // namespace qvn
