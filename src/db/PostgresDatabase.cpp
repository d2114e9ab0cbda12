#include "db/PostgresDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

#include "db/DbErrors.h"
#include "db/DbText.h"
#include "db/PostgresConnectTimeout.h"

namespace qvn {

namespace {

// Type numbers of the built-in types that do not arrive as text.
constexpr Oid kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kFloat4Oid = 700, kFloat8Oid = 701,
              kNumericOid = 1700;

// Notices are not shown; one of severity FATAL is the server saying why it
// is about to close the connection, which marks it lost at once.
void NoteSessionEnding(void* ending, const PGresult* notice)
{
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity != nullptr && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0))
        *static_cast<bool*>(ending) = true;
}

struct ResultGuard {
    PGresult* Result;
    ~ResultGuard() { PQclear(Result); }
};

Variant FieldValue(const PGresult* result, int row, int column)
{
    if (PQgetisnull(result, row, column)) return Variant::Null();
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kBoolOid:
        return Variant(text[0] == 't');
    case kInt2Oid:
    case kInt4Oid:
        return Variant(static_cast<int>(std::strtol(text, nullptr, 10)));
    case kInt8Oid:
        return Variant(static_cast<int64_t>(std::strtoll(text, nullptr, 10)));
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        return Variant(std::strtod(text, nullptr));
    default:
        return Variant(WideString::FromUtf8(std::string_view(text, static_cast<size_t>(PQgetlength(result, row, column)))));
    }
}

}  // namespace

namespace {

// A connection ready for statements, or the reason there is none.
// ending: set when the server says it ends the session.
pg_conn* Connect(const std::string& conninfo, AnsiString& failure, bool* ending)
{
    pg_conn* conn = PQconnectdb(conninfo.c_str());
    if (!conn) {
        failure = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK || PQsetClientEncoding(conn, "UTF8") != 0) {
        failure = EngineMessage(PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    PQsetNoticeReceiver(conn, NoteSessionEnding, ending);
    return conn;
}

}  // namespace

TPostgresDatabase::TPostgresDatabase(const std::string& uri) : conninfo_(WithConnectTimeout(uri))
{
    AnsiString failure;
    conn_ = Connect(conninfo_, failure, &sessionEnding_);
    if (!conn_) throw EDatabaseError("Cannot connect to the database: " + failure);
}

TPostgresDatabase::~TPostgresDatabase()
{
    PQfinish(conn_);
}

void TPostgresDatabase::Raise(PGresult* result)
{
    AnsiString message = EngineMessage(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    if (message.empty()) message = EngineMessage(PQerrorMessage(conn_));
    if (message.empty()) message = "The database server gave no answer to the statement";
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string sqlState = state ? state : "";
    PQclear(result);
    if (PQstatus(conn_) == CONNECTION_BAD) {
        // The server went away: the prepared statements and the transaction
        // went with it, and the next statement tries a fresh connection.
        DropConnection();
        throw EDbConnectionLost("The connection to the database was lost: " + message);
    }
    if (sqlState == "23505") throw EDbUniqueViolation(message);
    if (sqlState == "55P03") throw EDbLockTimeout(message);
    // Class 08 (connection exception) and 57P01..57P03 (the server shut down):
    // the session is gone even when libpq has not noticed yet.
    if (sqlState.rfind("08", 0) == 0 || sqlState.rfind("57P0", 0) == 0) {
        DropConnection();
        throw EDbConnectionLost("The connection to the database was lost: " + message);
    }
    throw EDatabaseError(message);
}

void TPostgresDatabase::DropConnection()
{
    statements_.clear();
    beginPending_ = false;
    broken_ = true;
}

void TPostgresDatabase::EnsureConnected()
{
    if (!broken_ && !sessionEnding_ && PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF)
        return;
    if (!broken_) {
        // Lost under a statement that did not notice: a transaction open on
        // the server went with it, so this one fails instead of going on.
        DropConnection();
        throw EDbConnectionLost("The connection to the database was lost: " + EngineMessage(PQerrorMessage(conn_)));
    }
    // A fresh connection, not a reset: the lost one may be stuck in the
    // middle of a pipeline, which a reset would keep.
    statements_.clear();
    AnsiString failure;
    pg_conn* fresh = Connect(conninfo_, failure, &sessionEnding_);
    if (!fresh) throw EDbConnectionLost("The database cannot be reached: " + failure);
    PQfinish(conn_);
    conn_ = fresh;
    sessionEnding_ = false;
    broken_ = false;
    if (lockTimeoutMs_ >= 0) {
        // Directly: a BEGIN put off by StartTransaction goes with the caller's statement, not with this one.
        const ResultGuard guard{PQexec(conn_, ("SET lock_timeout = " + std::to_string(lockTimeoutMs_)).c_str())};
    }
}

const TPostgresDatabase::Prepared& TPostgresDatabase::Prepare(std::string_view sql)
{
    EnsureConnected();
    const std::string key(sql);
    if (auto found = statements_.find(key); found != statements_.end()) return found->second;
    TParsedSql parsed = ParseNamedParams(sql, TMarkerStyle::Dollar);
    Prepared p{"qvn_" + std::to_string(++nextStatement_), std::move(parsed.Names)};
    PGresult* result = PQprepare(conn_, p.Name.c_str(), parsed.Text.c_str(), static_cast<int>(p.Names.size()), nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) Raise(result);
    PQclear(result);
    return statements_.emplace(key, std::move(p)).first->second;
}

PGresult* TPostgresDatabase::Run(std::string_view sql, const TDbParams& params, bool commit)
{
    const Prepared& p = Prepare(sql);
    std::vector<std::optional<std::string>> texts;
    texts.reserve(p.Names.size());
    for (const std::string& name : p.Names) texts.push_back(ParamUtf8(params.Get(name), name));
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const auto& t : texts) values.push_back(t ? t->c_str() : nullptr);
    if (beginPending_ || commit) return RunPipelined(p, values, commit);
    PGresult* result = PQexecPrepared(conn_, p.Name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                      nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Raise(result);
    return result;
}

PGresult* TPostgresDatabase::RunPipelined(const Prepared& p, const std::vector<const char*>& values, bool commit)
{
    const bool begin = beginPending_;
    beginPending_ = false;
    bool sent = PQenterPipelineMode(conn_) == 1;
    if (sent && begin) sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    if (sent)
        sent = PQsendQueryPrepared(conn_, p.Name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                                   0) == 1;
    if (sent && commit) sent = PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    if (sent) sent = PQpipelineSync(conn_) == 1;
    // One answer per query sent, each followed by a null result, then the end
    // of the pipeline. After a failure the remaining queries answer "aborted".
    const int statementAnswer = begin ? 1 : 0;
    const int commitAnswer = statementAnswer + 1;
    PGresult* answer = nullptr;
    PGresult* failure = nullptr;
    bool committed = false, synced = false;
    int answers = 0;
    for (int nulls = 0; sent && nulls < 2;) {
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            if (PQstatus(conn_) == CONNECTION_BAD) break;
            ++nulls;
            continue;
        }
        nulls = 0;
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            synced = true;
            break;
        }
        const int index = answers++;
        if (status == PGRES_FATAL_ERROR && !failure) {
            failure = r;
        } else if (index == statementAnswer && (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)) {
            answer = r;
        } else {
            // A transaction that failed ends with COMMIT as well, but is rolled back.
            if (commit && index == commitAnswer && status == PGRES_COMMAND_OK)
                committed = std::strcmp(PQcmdStatus(r), "COMMIT") == 0;
            PQclear(r);
        }
    }
    if (PQexitPipelineMode(conn_) != 1) {
        // Answers are missing: the connection broke in the middle of the
        // pipeline and stays unusable; what the server did is not known.
        PQclear(answer);
        PQclear(failure);
        const AnsiString message = EngineMessage(PQerrorMessage(conn_));
        DropConnection();
        throw EDbConnectionLost((commit ? "The connection to the database was lost before the commit was confirmed: "
                                        : "The connection to the database was lost: ") +
                                message);
    }
    if (failure) {
        PQclear(answer);
        Raise(failure);
    }
    if (commit && !committed) {
        PQclear(answer);
        if (!synced || PQstatus(conn_) == CONNECTION_BAD) {
            // The COMMIT may have reached the server and taken effect: its
            // outcome is unknown, never a success.
            DropConnection();
            throw EDbConnectionLost("The connection to the database was lost before the commit was confirmed: " +
                                    EngineMessage(PQerrorMessage(conn_)));
        }
        throw EDatabaseError("The transaction was not committed");
    }
    if (!answer || !synced) {
        PQclear(answer);
        Raise(nullptr);
    }
    return answer;
}

PGresult* TPostgresDatabase::RunPlain(const std::string& sql)
{
    EnsureConnected();
    const std::string text = beginPending_ ? "BEGIN; " + sql : sql;
    beginPending_ = false;
    PGresult* result = PQexec(conn_, text.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) Raise(result);
    return result;
}

TRowSet TPostgresDatabase::Query(std::string_view sql, const TDbParams& params)
{
    const ResultGuard guard{Run(sql, params, false)};
    return RowsOf(guard.Result);
}

TRowSet TPostgresDatabase::QueryAndCommit(std::string_view sql, const TDbParams& params)
{
    if (!InTransaction()) throw EDatabaseError("No transaction is active");
    const ResultGuard guard{Run(sql, params, true)};
    return RowsOf(guard.Result);
}

TRowSet TPostgresDatabase::RowsOf(const pg_result* result)
{
    const int columns = PQnfields(result);
    std::vector<std::string> names;
    for (int i = 0; i < columns; ++i) names.emplace_back(PQfname(result, i));
    TRowSet rows(std::move(names));
    const int count = PQntuples(result);
    for (int r = 0; r < count; ++r) {
        std::vector<Variant> values;
        values.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) values.push_back(FieldValue(result, r, c));
        rows.AddRow(std::move(values));
    }
    return rows;
}

int64_t TPostgresDatabase::Execute(std::string_view sql, const TDbParams& params)
{
    const ResultGuard guard{Run(sql, params, false)};
    return std::strtoll(PQcmdTuples(guard.Result), nullptr, 10);
}

void TPostgresDatabase::ExecuteScript(std::string_view script)
{
    const ResultGuard guard{RunPlain(std::string(script))};
}

void TPostgresDatabase::StartTransaction()
{
    if (InTransaction()) throw EDatabaseError("A transaction is already active");
    beginPending_ = true;
}

void TPostgresDatabase::Commit()
{
    if (beginPending_) {
        beginPending_ = false;
        return;
    }
    PGresult* result = PQexec(conn_, "COMMIT");
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        if (PQstatus(conn_) == CONNECTION_BAD) {
            PQclear(result);
            DropConnection();
            throw EDbConnectionLost("The connection to the database was lost before the commit was confirmed: " +
                                    EngineMessage(PQerrorMessage(conn_)));
        }
        Raise(result);
    }
    const ResultGuard guard{result};
    // A transaction in which a statement failed ends with COMMIT as well, but is rolled back.
    if (std::strcmp(PQcmdStatus(guard.Result), "ROLLBACK") == 0)
        throw EDatabaseError("The transaction was rolled back: a statement in it had failed");
}

void TPostgresDatabase::Rollback()
{
    beginPending_ = false;
    if (broken_) return;  // the server rolled back when the connection went
    if (InTransaction()) {
        const ResultGuard guard{RunPlain("ROLLBACK")};
    }
}

bool TPostgresDatabase::InTransaction() const
{
    if (beginPending_) return true;
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool TPostgresDatabase::ConnectionLost()
{
    // A server that ends a session says why, then closes the socket: reading
    // what has arrived (at once, never waiting) and parsing it (PQisBusy)
    // finds the message, or the end of the stream.
    if (PQstatus(conn_) == CONNECTION_OK && !sessionEnding_ && PQconsumeInput(conn_) == 1) PQisBusy(conn_);
    return sessionEnding_ || PQstatus(conn_) != CONNECTION_OK;
}

void TPostgresDatabase::SetLockTimeout(int milliseconds)
{
    lockTimeoutMs_ = milliseconds;
    const ResultGuard guard{RunPlain("SET lock_timeout = " + std::to_string(milliseconds < 0 ? 0 : milliseconds))};
}

}  // namespace qvn
