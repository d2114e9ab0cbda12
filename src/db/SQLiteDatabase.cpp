/*
 * Runs SQL on one SQLite connection. Each distinct statement text has its named parameters parsed
 * out, is prepared once and cached, is bound from the parameter set on every call, is stepped, and
 * is reset afterwards so it can be reused. Query copies every row into a TRowSet, turning engine
 * values into variants, while Execute steps to the end and reports the rows changed. Engine result
 * codes become EDbUniqueViolation, EDbLockTimeout or EDatabaseError. Transactions are plain BEGIN
 * IMMEDIATE, COMMIT and ROLLBACK statements sent through the same cache, and InTransaction reads
 * the engine's autocommit state.
 */
#include "db/SQLiteDatabase.h"

#include <sqlite3.h>

#include <limits>

#include "db/DbErrors.h"
#include "db/DbText.h"
#include "platform/ScopeExit.h"

namespace qvn {

namespace {

// Busy timeout used until SetLockTimeout changes it: a locked database is retried for this long
// before SQLITE_BUSY comes back and is raised as EDbLockTimeout.
constexpr int kDefaultLockTimeoutMs = 5000;
// Statements kept per connection; past this the cache starts afresh, so a
// caller that builds texts on the fly cannot make it grow without end.
constexpr size_t kMaxCachedStatements = 128;

// Integers that fit in 32 bits become Integer and larger ones Int64, so 3000000000 stays Int64.
// Blobs become byte strings and text is decoded from UTF-8 to wide text. A null pointer, which
// SQLite gives for a zero-length value, reads as empty.
Variant ColumnValue(sqlite3_stmt* stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL:
        return Variant::Null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int>(v));
        return Variant(static_cast<int64_t>(v));
    }
    case SQLITE_FLOAT:
        return Variant(sqlite3_column_double(stmt, i));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return Variant(AnsiString(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i))));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return Variant(WideString::FromUtf8(std::string_view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, i)))));
    }
    }
}

}  // namespace

TSQLiteDatabase::TSQLiteDatabase(const std::string& path, TOpenMode mode)
{
    // With NOMUTEX, SQLite does not serialize calls on this connection, so only one thread may use
    // it at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == TOpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
    if (path.starts_with("file:")) flags |= SQLITE_OPEN_URI;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, and that handle must still be
        // closed. A null handle means SQLite could not allocate one.
        const AnsiString message = db_ ? EngineMessage(sqlite3_errmsg(db_)) : AnsiString("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw EDatabaseError("Cannot open database " + path + ": " + message);
    }
    // Extended codes let Raise tell unique and primary-key violations apart from other errors;
    // Raise recovers the primary codes with & 0xff.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kDefaultLockTimeoutMs);
    try {
        // A file that is not a database is found out here, not at the first real statement.
        Query("SELECT COUNT(*) FROM sqlite_master", {});
    } catch (const EDatabaseError& e) {
        // The probe query is already in the cache, so its statement must be finalized first;
        // sqlite3_close fails while statements are still outstanding.
        ClearStatements();
        sqlite3_close(db_);
        db_ = nullptr;
        throw EDatabaseError("Cannot open database " + path + ": " + e.Message());
    }
}

TSQLiteDatabase::~TSQLiteDatabase()
{
    // Cached statements are finalized before the close, for the same reason as in the constructor.
    ClearStatements();
    sqlite3_close(db_);
}

void TSQLiteDatabase::ClearStatements()
{
    for (auto& [text, p] : statements_) sqlite3_finalize(p.Stmt);
    statements_.clear();
}

void TSQLiteDatabase::Raise(int code, std::string_view context)
{
    AnsiString message = EngineMessage(sqlite3_errmsg(db_));
    if (!context.empty()) message = std::string(context) + ": " + message;
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw EDbUniqueViolation(message);
    default:
        // The primary code sits in the low byte of an extended code, so every BUSY or LOCKED
        // variant is raised as a lock timeout.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) throw EDbLockTimeout(message);
        throw EDatabaseError(message);
    }
}

TSQLiteDatabase::Prepared& TSQLiteDatabase::Prepare(std::string_view sql)
{
    const std::string key(sql);
    // The cache key is the text as the caller wrote it, with named markers, not the rewritten text
    // with question marks.
    if (auto found = statements_.find(key); found != statements_.end()) return found->second;
    // Clearing finalizes every cached statement, which invalidates any Prepared reference obtained
    // earlier. Callers here take their reference from this call, after the clearing.
    if (statements_.size() >= kMaxCachedStatements) ClearStatements();
    TParsedSql parsed = ParseNamedParams(sql, TMarkerStyle::Question);
    Prepared p;
    const char* tail = nullptr;
    // Passing a length that includes the terminator lets SQLite avoid copying the text. PERSISTENT
    // tells SQLite that the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(db_, parsed.Text.c_str(), static_cast<int>(parsed.Text.size() + 1),
                                      SQLITE_PREPARE_PERSISTENT, &p.Stmt, &tail);
    if (rc != SQLITE_OK) Raise(rc, "");
    // Text holding only whitespace or comments prepares without an error but yields no statement.
    if (!p.Stmt) throw EDatabaseError("Empty SQL statement");
    p.Names = std::move(parsed.Names);
    return statements_.emplace(key, std::move(p)).first->second;
}

void TSQLiteDatabase::Bind(Prepared& p, const TDbParams& params)
{
    // Reset and clear first, so the statement starts clean whatever an earlier call left bound or
    // half-stepped.
    sqlite3_reset(p.Stmt);
    sqlite3_clear_bindings(p.Stmt);
    // Names are counted from zero, while SQLite numbers parameters from 1.
    for (size_t i = 0; i < p.Names.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        const Variant& v = params.Get(p.Names[i]);
        int rc = SQLITE_OK;
        switch (v.Type()) {
        // Booleans and both integer kinds are bound as 64-bit whole numbers.
        case VarType::Boolean:
        case VarType::Integer:
        case VarType::Int64:
            rc = sqlite3_bind_int64(p.Stmt, index, v.ToInt64());
            break;
        case VarType::Double:
            rc = sqlite3_bind_double(p.Stmt, index, v.ToDouble());
            break;
        default: {
            // Any other type is bound as UTF-8 text, or as SQL NULL when ParamUtf8 yields nothing.
            // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the string dies
            // at the end of this block.
            const std::optional<std::string> text = ParamUtf8(v, p.Names[i]);
            rc = text ? sqlite3_bind_text(p.Stmt, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT)
                      : sqlite3_bind_null(p.Stmt, index);
        }
        }
        if (rc != SQLITE_OK) Raise(rc, "Parameter '" + p.Names[i] + "'");
    }
}

TRowSet TSQLiteDatabase::Query(std::string_view sql, const TDbParams& params)
{
    Prepared& p = Prepare(sql);
    Bind(p, params);
    // Resetting on every exit, a throw included, ends the statement's read and leaves it ready for
    // the next call.
    const ScopeExit reset([&] { sqlite3_reset(p.Stmt); });
    const int columns = sqlite3_column_count(p.Stmt);
    std::vector<std::string> names;
    for (int i = 0; i < columns; ++i) names.emplace_back(sqlite3_column_name(p.Stmt, i));
    TRowSet rows(std::move(names));
    for (;;) {
        const int rc = sqlite3_step(p.Stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) Raise(rc, "");
        std::vector<Variant> values;
        values.reserve(static_cast<size_t>(columns));
        // Each row's values are copied before the next step, because the engine's column buffers
        // are only valid until then.
        for (int i = 0; i < columns; ++i) values.push_back(ColumnValue(p.Stmt, i));
        rows.AddRow(std::move(values));
    }
    return rows;
}

TRowSet TSQLiteDatabase::QueryAndCommit(std::string_view sql, const TDbParams& params)
{
    // Checking first keeps the query from running at all when there is no transaction to commit.
    if (!InTransaction()) throw EDatabaseError("No transaction is active");
    TRowSet rows = Query(sql, params);
    Commit();
    return rows;
}

int64_t TSQLiteDatabase::Execute(std::string_view sql, const TDbParams& params)
{
    Prepared& p = Prepare(sql);
    Bind(p, params);
    const ScopeExit reset([&] { sqlite3_reset(p.Stmt); });
    int rc;
    // Any rows the statement yields are stepped past and dropped, so a statement that returns rows
    // still runs to completion.
    while ((rc = sqlite3_step(p.Stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) Raise(rc, "");
    // The count covers the latest INSERT, UPDATE or DELETE on this connection. For other
    // statements it keeps the earlier count.
    return sqlite3_changes64(db_);
}

void TSQLiteDatabase::ExecuteScript(std::string_view script)
{
    char* error = nullptr;
    // sqlite3_exec runs the statements in order, stops at the first failure, and leaves the
    // earlier ones done. It takes no parameters and goes around the statement cache.
    const int rc = sqlite3_exec(db_, std::string(script).c_str(), nullptr, nullptr, &error);
    if (rc == SQLITE_OK) return;
    // SQLite allocates the error text, and it is freed with sqlite3_free. When there is none, the
    // engine's generic text for the code is used.
    const AnsiString message = EngineMessage(error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    throw EDatabaseError(message);
}

void TSQLiteDatabase::StartTransaction()
{
    // IMMEDIATE takes the write lock at once, so a conflicting writer shows up here as a lock
    // timeout rather than at the first write.
    Execute("BEGIN IMMEDIATE", {});
}

void TSQLiteDatabase::Commit()
{
    Execute("COMMIT", {});
}

void TSQLiteDatabase::Rollback()
{
    // The engine may have rolled back by itself already (after a full disk, for one).
    if (InTransaction()) Execute("ROLLBACK", {});
}

bool TSQLiteDatabase::InTransaction() const
{
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(db_) == 0;
}

void TSQLiteDatabase::SetLockTimeout(int milliseconds)
{
    // This replaces the busy handler. Zero or a negative value turns waiting off, so a lock fails
    // at once.
    sqlite3_busy_timeout(db_, milliseconds);
}

}  // namespace qvn
