#pragma once
// A PostgreSQL server through libpq. The connection string is a libpq URI
// ("postgresql://user@host:port/db?..."); texts travel as UTF-8.

#include <string>
#include <unordered_map>
#include <vector>

#include "db/Database.h"

struct pg_conn;
struct pg_result;

namespace qvn {

class TPostgresDatabase final : public TDatabase {
public:
    explicit TPostgresDatabase(const std::string& uri);
    ~TPostgresDatabase() override;

    TDbKind Kind() const override { return TDbKind::PostgreSQL; }
    TRowSet Query(std::string_view sql, const TDbParams& params) override;
    TRowSet QueryAndCommit(std::string_view sql, const TDbParams& params) override;
    int64_t Execute(std::string_view sql, const TDbParams& params) override;
    void ExecuteScript(std::string_view script) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    bool InTransaction() const override;
    void SetLockTimeout(int milliseconds) override;
    bool ConnectionLost() override;

private:
    struct Prepared {
        std::string Name;
        std::vector<std::string> Names;
    };
    const Prepared& Prepare(std::string_view sql);
    // The result of a prepared statement; raises on failure. Commit: the
    // transaction's COMMIT goes with it.
    pg_result* Run(std::string_view sql, const TDbParams& params, bool commit);
    // The statement in one round trip with the BEGIN that StartTransaction
    // put off and with the COMMIT when asked for.
    pg_result* RunPipelined(const Prepared& p, const std::vector<const char*>& values, bool commit);
    static TRowSet RowsOf(const pg_result* result);
    pg_result* RunPlain(const std::string& sql);
    [[noreturn]] void Raise(pg_result* result);
    // Forgets what went with a lost connection (statements, transaction).
    void DropConnection();
    // A fresh connection after a lost one, before the next statement outside
    // a transaction; raises EDbConnectionLost while the server cannot be reached.
    void EnsureConnected();

    std::string conninfo_;
    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, Prepared> statements_;
    int nextStatement_ = 0;
    // StartTransaction sends its BEGIN along with the transaction's first
    // statement: a transaction costs no round trip of its own.
    bool beginPending_ = false;
    bool broken_ = false;
    int lockTimeoutMs_ = -1;  // set again on a fresh connection
    // The server said it ends this session (a FATAL message, which arrives
    // as a notice while no statement runs) before closing the socket.
    bool sessionEnding_ = false;
};

}  // namespace qvn
