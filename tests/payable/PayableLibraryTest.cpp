// The built VKLB58S.so, loaded and run as the program form and the
// application server's workers run it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "payable/PayableFixture.h"
#include "platform/ServerProgramLoader.h"
#include "support/ZentorFixture.h"

namespace qvn::test {
namespace {

using ::testing::HasSubstr;

class PayableLibraryTest : public PayableTest {
protected:
    void SetUp() override
    {
        PayableTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Maps the company database name DEMO to this test's connection so the loaded library can
        // reach it; a job naming any other database finds no entry.
        install_.WriteFile("server/ZentorS.ini", "[Company Databases]\nDEMO=" + ConnectionString() + "\n");
    }

    static Variant Job(const char* companyDB, const char* startMonth)
    {
        // A range with two empty bounds selects every object, and "Y" asks for the log document.
        const Variant values = VarArrayOf({Variant(startMonth), VarArrayOf({Variant("\x04"), Variant(""), Variant("")}),
                                           Variant("Y"), Variant("20240401")});
        VarArray shifted(1, 4);
        // VarArrayOf is zero-based while the job reads a one-based value array, so each element
        // moves up by one index.
        for (int i = 1; i <= 4; ++i) shifted.Put(i, values[i - 1]);
        return VarArrayOf({Variant("20240401120000"), Variant(""), Variant("C01"), Variant("ADMIN"), Variant(companyDB),
                           Variant(shifted), Variant(1), Variant("P"), Variant("202404010001"), Variant(0), Variant(1),
                           Variant("936")});
    }

    static size_t MonthsFrom2024()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // Counts the months from January 2024 through the current local month, both included. In
        // March 2024, tm_year is 124 and tm_mon is 2, giving 0 * 12 + 2 + 1 = 3.
        return static_cast<size_t>((local.tm_year + 1900 - 2024) * 12 + local.tm_mon + 1);
    }

    ZentorInstall install_;
};

TEST_P(PayableLibraryTest, RecomputesThroughTheCurrentMonth)
{
    // The library takes its current month from the clock, so the number of months written grows
    // with the date the test runs.
    const ServerRunResult run = ServerProgramLoader::Run(QVN_PAYABLE_LIBRARY, Job("DEMO", "202401"));
    ASSERT_EQ(run.Outcome, ServerRunOutcome::Succeeded) << run.ErrorText;
    // Four objects have rows in PURMA or CMSMV, but X999 has none, so each month writes four
    // balances.
    const std::string balances = std::to_string(4 * MonthsFrom2024());
    EXPECT_THAT(run.ResultText.Utf8(), HasSubstr(": " + std::to_string(MonthsFrom2024()) + " months, 4 payable objects, " +
                                                 balances + " balances written, log written"));
    EXPECT_THAT(Balances(), ::testing::Contains("202401 1 S001 600 500 600 500"));
    EXPECT_THAT(Balances(), ::testing::Contains("202404 1 S003 0 999 0 999"));
    EXPECT_EQ(db_->Query("SELECT * FROM ACPLG").RecordCount(), 1);
}

TEST_P(PayableLibraryTest, AFailedRunRaisesWithItsReasonAsTheResultText)
{
    // The snapshot taken before all cases must still match after them, so no refused run may leave
    // a balance written.
    const std::vector<std::string> before = Balances();
    struct Case {
        const char* companyDB;
        const char* startMonth;
        const char* reason;
    };
    const Case cases[] = {
        {"DEMO", "202312", "closed month 202312"},
        {"OTHER", "202401", "names no connection for company database OTHER"},
        {"DEMO", "2024", "no year-month"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const ServerRunResult run = ServerProgramLoader::Run(QVN_PAYABLE_LIBRARY, Job(c.companyDB, c.startMonth));
        EXPECT_EQ(run.Outcome, ServerRunOutcome::Raised);
        EXPECT_THAT(run.ErrorText, HasSubstr(c.reason));
        EXPECT_THAT(run.ResultText.Utf8(), HasSubstr(c.reason));
    }
    EXPECT_EQ(Balances(), before);
}

QVN_INSTANTIATE_DB_TEST(PayableLibraryTest);

}  // namespace
}  // namespace qvn::test
