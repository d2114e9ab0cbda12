// Password hashes and the setup steps of a suite database.

#include <gtest/gtest.h>

#include "PasswordHash.h"
#include "SuiteSteps.h"
#include "db/DbFixture.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

TEST(PasswordHash, OnlyTheRightPasswordMatchesAndStoredTextsThatAreNoHashNeverDo)
{
    const std::string hash = HashPassword("geheim", THashCost::Minimal);
    // The same password hashed twice gives two different texts.
    EXPECT_NE(hash, HashPassword("geheim", THashCost::Minimal));  // salted
    EXPECT_TRUE(PasswordMatches(hash, "geheim"));
    // Each case must fail: a password followed by a zero byte does not match as if cut off there,
    // and stored text that is not a whole hash never matches.
    const struct {
        const char* name;
        std::string stored;
        std::string password;
    } refused[] = {
        {"wrong password", hash, "Geheim"},
        {"empty password", hash, ""},
        {"password with a zero byte", hash, std::string("geheim\0x", 8)},
        {"empty stored text", "", "geheim"},
        {"stored plain text", "geheim", "geheim"},
        {"cut hash", hash.substr(0, hash.size() / 2), "geheim"},
        {"overlong stored text", std::string(4096, '$'), "geheim"},
    };
    for (const auto& c : refused) EXPECT_FALSE(PasswordMatches(c.stored, c.password)) << c.name;
}

class SuiteSetup : public DbTest {};

TEST_P(SuiteSetup, AFailingStepNamesItselfAndLeavesWhatItDidUndoneButNotTheStepsBefore)
{
    // Two steps follow the schema: first inserts company A, and broken inserts B and then writes
    // to a table that does not exist.
    std::vector<TSuiteStep> steps = SuiteSchemaSteps();
    steps.push_back({"first", [](TDatabase& db) { return db.Execute("INSERT INTO ADMMC (MC001, MC003) VALUES ('A', 'ADB')"); }});
    steps.push_back({"broken", [](TDatabase& db) {
                         db.Execute("INSERT INTO ADMMC (MC001, MC003) VALUES ('B', 'BDB')");
                         return db.Execute("INSERT INTO NO_SUCH_TABLE VALUES (1)");
                     }});
    // The EDatabaseError's message starts with the failing step's name in quotes.
    const std::string error = ErrorOf<EDatabaseError>([&] { RunSuiteSteps(*db_, steps); });
    EXPECT_EQ(error.rfind("Setting up the suite database failed at \"broken\": ", 0), 0u) << error;
    // One row remains: A from the earlier step is kept, and B is undone along with the rest of the
    // failing step.
    EXPECT_EQ(db_->Query("SELECT COUNT(*) AS N FROM ADMMC").FieldAsInt64("N"), 1);

    // Default seed options carry no password, so the sample user step refuses them.
    TSeedOptions withoutPassword;
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { RunSuiteSteps(*db_, SuiteSeedSteps(withoutPassword)); }),
              "Setting up the suite database failed at \"sample user\": The sample user needs a password");
}

QVN_INSTANTIATE_DB_TEST(SuiteSetup);

}  // namespace
}  // namespace qvn::test
