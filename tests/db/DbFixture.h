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

class DbTest : public ::testing::TestWithParam<TDbKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Another connection to the test's database.
    std::unique_ptr<TDatabase> Connect() const;
    const std::string& ConnectionString() const { return connectionString_; }
    TDbKind Kind() const { return GetParam(); }

    // Runs one of the project's schema scripts (resources/db/<name>) on db.
    static void RunSchemaScript(TDatabase& db, const std::string& name);
    // A company database with the message-center tables, reachable from db
    // under the returned name (attached on SQLite, a schema on PostgreSQL).
    std::string CreateCompany(TDatabase& db);

    std::unique_ptr<TDatabase> db_;  // the test's first connection
    TempDir dir_;

private:
    std::string connectionString_;
    std::string schema_;  // PostgreSQL only
    std::string companySchema_;
};

std::string DbKindName(const ::testing::TestParamInfo<TDbKind>& info);

#define QVN_INSTANTIATE_DB_TEST(Suite) \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::Values(TDbKind::SQLite, TDbKind::PostgreSQL), DbKindName)

}  // namespace qvn::test
