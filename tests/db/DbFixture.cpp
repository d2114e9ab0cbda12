/*
 * Implements TestDatabase, which gives one test either an SQLite file in its scratch folder or a
 * PostgreSQL schema of its own on the server named by QVN_TEST_POSTGRESQL. Open must run first,
 * because it sets the connection string that Connect reuses and the schema name that Close later
 * drops. CreateCompany adds a second database holding the message-center tables: an attached file
 * on SQLite, or a second schema on PostgreSQL that Close also drops. Schema names join the process
 * id and a per-process counter, so test programs running side by side never pick the same name.
 */
#include "db/DbFixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qvn::test {

namespace {

std::string UniqueName(const char* prefix)
{
    // The counter is atomic, so fixtures created on different threads still get distinct suffixes;
    // with pid 4711 the names run "t4711_1", "co4711_2", and so on.
    static std::atomic<int> counter{0};
    return std::string(prefix) + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

std::string ReadProjectFile(const std::string& relative)
{
    // The file is read in binary so the script's bytes reach the database unchanged.
    std::ifstream in(std::string(QVN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The server connection string with the schema as the session's search path.
std::string WithSearchPath(const std::string& uri, const std::string& schema)
{
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

}  // namespace

std::string DbKindName(const ::testing::TestParamInfo<TDbKind>& info)
{
    return info.param == TDbKind::PostgreSQL ? "PostgreSQL" : "SQLite";
}

void TestDatabase::Open()
{
    if (kind_ == TDbKind::SQLite) {
        connectionString_ = "sqlite:" + dir.Folder() + "notices.db";
        db = OpenDatabase(connectionString_, TOpenMode::CreateIfMissing);
        return;
    }
    const char* server = std::getenv("QVN_TEST_POSTGRESQL");
    if (!server || !*server) {
        const char* ci = std::getenv("CI");
        // FAIL and GTEST_SKIP both return from Open, so neither path reaches the schema code;
        // callers must check for a skip or a fatal failure afterwards.
        if (ci && std::string(ci) == "true") FAIL() << "QVN_TEST_POSTGRESQL is not set: CI runs every database test";
        GTEST_SKIP() << "PostgreSQL not available: run scripts/test.sh, or set QVN_TEST_POSTGRESQL to a server's URI";
    }
    schema_ = UniqueName("t");
    // The schema is created over a separate connection to the bare server URI, which is released
    // at the end of the statement.
    OpenDatabase(server)->ExecuteScript("CREATE SCHEMA " + schema_);
    connectionString_ = WithSearchPath(server, schema_);
    db = OpenDatabase(connectionString_);
}

TestDatabase::~TestDatabase()
{
    try {
        Close();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "The test database was not dropped: " << e.what();
    }
}

void TestDatabase::Close()
{
    db.reset();
    // schema_ is empty on SQLite and after an earlier Close, so TearDown followed by the
    // destructor drops the schema only once.
    if (schema_.empty()) return;
    auto admin = OpenDatabase(std::getenv("QVN_TEST_POSTGRESQL"));
    admin->ExecuteScript("DROP SCHEMA " + schema_ + " CASCADE");
    if (!companySchema_.empty()) admin->ExecuteScript("DROP SCHEMA " + companySchema_ + " CASCADE");
    schema_.clear();
    companySchema_.clear();
}

std::unique_ptr<TDatabase> TestDatabase::Connect() const
{
    return OpenDatabase(connectionString_);
}

void TestDatabase::RunSchemaScript(TDatabase& db, const std::string& name)
{
    db.ExecuteScript(ReadProjectFile("resources/db/" + name));
}

std::string TestDatabase::CreateCompany(TDatabase& db)
{
    if (kind_ == TDbKind::SQLite) {
        const std::string file = dir.Folder() + "QVNDEMO.db";
        // The company file gets its tables through its own short-lived connection before db
        // attaches it under the returned name.
        RunSchemaScript(*OpenDatabase("sqlite:" + file, TOpenMode::CreateIfMissing), "message-center-tables.sql");
        db.Execute("ATTACH DATABASE :FILE AS QVNDEMO", {{"FILE", Variant(file)}});
        return "QVNDEMO";
    }
    companySchema_ = UniqueName("co");
    // The search path is switched so the script's unqualified tables land in the company schema,
    // and it is reset afterwards so db keeps using the test schema.
    db.ExecuteScript("CREATE SCHEMA " + companySchema_ + "; SET search_path TO " + companySchema_);
    RunSchemaScript(db, "message-center-tables.sql");
    db.ExecuteScript("RESET search_path");
    return companySchema_;
}

}  // namespace qvn::test
