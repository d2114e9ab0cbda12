#pragma once
// A test parameterised over the kinds of database. SQLite databases are files
// in a scratch folder; PostgreSQL tests use the cluster whose connection
// string is in QVN_TEST_POSTGRESQL (scripts/test.sh starts one), each test in
// a schema of its own that is dropped afterwards, so test programs may run
// side by side. Without that variable the PostgreSQL cases are skipped, except
// under CI=true, where they fail.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "db/Database.h"
#include "support/TempDir.h"

namespace qvn {
// Failure messages name the kind instead of printing its bytes.
inline void PrintTo(TDbKind kind, std::ostream* os) { *os << (kind == TDbKind::PostgreSQL ? "PostgreSQL" : "SQLite"); }
}  // namespace qvn

namespace qvn::test {

// A database of one kind for one test: an SQLite file in a scratch folder, or
// a schema of its own in the PostgreSQL test cluster, dropped afterwards. For
// fixtures that are parameterised some other way (DbTest is the usual one).
class TestDatabase {
public:
    explicit TestDatabase(TDbKind kind) : kind_(kind) {}
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Opens db; call it from SetUp. Skips the test when PostgreSQL is not
    // available (fails it under CI=true): callers check IsSkipped().
    void Open();
    // Closes db and drops the PostgreSQL schemas.
    void Close();

    // Another connection to the test's database.
    std::unique_ptr<TDatabase> Connect() const;
    const std::string& ConnectionString() const { return connectionString_; }
    TDbKind Kind() const { return kind_; }

    // Runs one of the project's schema scripts (resources/db/<name>) on db.
    static void RunSchemaScript(TDatabase& db, const std::string& name);
    // A company database with the message-center tables, reachable from db
    // under the returned name (attached on SQLite, from the file "<name>.db"
    // beside the test's database; a schema on PostgreSQL).
    std::string CreateCompany(TDatabase& db);

    std::unique_ptr<TDatabase> db;  // the test's first connection
    TempDir dir;

private:
    TDbKind kind_;
    std::string connectionString_;
    std::string schema_;  // PostgreSQL only
    std::string companySchema_;
};

class DbTest : public ::testing::TestWithParam<TDbKind> {
protected:
    void SetUp() override { database_.Open(); }
    void TearDown() override { database_.Close(); }

    // Another connection to the test's database.
    std::unique_ptr<TDatabase> Connect() const { return database_.Connect(); }
    const std::string& ConnectionString() const { return database_.ConnectionString(); }
    TDbKind Kind() const { return GetParam(); }

    static void RunSchemaScript(TDatabase& db, const std::string& name) { TestDatabase::RunSchemaScript(db, name); }
    std::string CreateCompany(TDatabase& db) { return database_.CreateCompany(db); }

    TestDatabase database_{GetParam()};
    std::unique_ptr<TDatabase>& db_ = database_.db;  // the test's first connection
    TempDir& dir_ = database_.dir;
};

std::string DbKindName(const ::testing::TestParamInfo<TDbKind>& info);

#define QVN_INSTANTIATE_DB_TEST(Suite) \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::Values(TDbKind::SQLite, TDbKind::PostgreSQL), DbKindName)

}  // namespace qvn::test
