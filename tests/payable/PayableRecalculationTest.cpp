/*
 * Runs RecalculatePayables against the fixture data with the current month pinned to 202403, so
 * each run covers at most 202401 to 202403. The cases check which balance rows are rewritten for
 * each object selection, and that rows outside the selection and the closed month survive. They
 * also check that a refused run leaves the balances and the transaction state as they were.
 * Further tests cover what the log document records and that a start after the current month
 * writes nothing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "payable/PayableFixture.h"
#include "platform/Exceptions.h"

namespace qvn::test {
namespace {

using payable::ObjectSelection;
using Rows = std::vector<std::string>;

class PayableRecalculationTest : public PayableTest {};

TEST_P(PayableRecalculationTest, RecomputesTheSelectedObjectsFromTheStartMonth)
{
    const Rows closed{"202312 1 S001 0 1000 400 600"};
    // From the closed S001 row, January opens at 600; adding 500 from A2 and taking 600 from B2
    // gives 500, which then opens February.
    const Rows s001{"202401 1 S001 600 500 600 500", "202402 1 S001 500 300 0 800", "202403 1 S001 800 0 0 800"};
    const Rows s002{"202401 1 S002 0 200 0 200", "202402 1 S002 200 0 0 200", "202403 1 S002 200 0 200 0"};
    // S003 still gets a zero row for each month, although its only document, A7, lies after
    // 202403.
    const Rows s003{"202401 1 S003 0 0 0 0", "202402 1 S003 0 0 0 0", "202403 1 S003 0 0 0 0"};
    // E001 has no closed row, yet opens 202401 at 50, because the A5 document from before the
    // period counts toward the opening.
    const Rows e001{"202401 2 E001 50 0 0 50", "202402 2 E001 50 0 30 20", "202403 2 E001 20 70 0 90"};
    const std::string staleS001 = "202402 1 S001 9 9 9 9", staleS003 = "202402 1 S003 9 9 9 9",
                      staleE001 = "202405 2 E001 9 9 9 9";
    struct Case {
        const char* name;
        ObjectSelection objects;
        std::vector<Rows> written;
        Rows kept;  // earlier balances of objects outside the selection
        size_t objectCount;
    };
    const Case cases[] = {
        {"all", ObjectSelection::All(), {s001, s002, s003, e001}, {}, 4},
        {"range", ObjectSelection::Range("S001", "S002"), {s001, s002}, {staleS003, staleE001}, 2},
        {"open range", ObjectSelection::Range("S002", ""), {s002, s003}, {staleS001, staleE001}, 2},
        {"list", ObjectSelection::List({"S003", "E001", "X999"}), {s003, e001}, {staleS001}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the fixture data again, because the previous case rewrote ACPMB.
        FillData();
        const payable::PayableRunCounts counts = payable::RecalculatePayables(*db_, Job("202401", c.objects), "202403", "20240401120000");
        EXPECT_EQ(counts.Months, 3u);
        EXPECT_EQ(counts.Objects, c.objectCount);
        // There is one balance per selected object and month, so 2 objects over 3 months give 6.
        EXPECT_EQ(counts.Balances, 3 * c.objectCount);
        EXPECT_FALSE(counts.Logged);

        Rows expected = closed;
        for (const Rows& rows : c.written) expected.insert(expected.end(), rows.begin(), rows.end());
        expected.insert(expected.end(), c.kept.begin(), c.kept.end());
        EXPECT_THAT(Balances(), ::testing::UnorderedElementsAreArray(expected));
    }
}

TEST_P(PayableRecalculationTest, AFailedRunChangesNothing)
{
    const Rows before = Balances();
    struct Case {
        const char* name;
        std::string companyCode;
        std::string startMonth;
        bool log;
        bool dropLogTable;
        const char* message;  // part of the reason
    };
    const Case cases[] = {
        {"start at the closed month", "C01", "202312", false, false, "closed month 202312"},
        {"start before the closed month", "C01", "202306", false, false, "closed month 202312"},
        {"the company's own closed month", "C02", "202401", false, false, "closed month 202402"},
        {"log document refused after the balances", "C01", "202401", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping ACPLG makes writing the log document fail after the balances are computed. This
        // case comes last because the drop lasts for the rest of the test body.
        if (c.dropLogTable) db_->ExecuteScript("DROP TABLE ACPLG");
        payable::PayableJob job = Job(c.startMonth, ObjectSelection::All(), c.log);
        job.CompanyCode = c.companyCode;
        try {
            payable::RecalculatePayables(*db_, job, "202403", "20240401120000");
            ADD_FAILURE() << "no failure";
        } catch (const Exception& e) {
            EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.message));
        }
        // No transaction may stay open, and the balances must equal the snapshot, so nothing
        // written before the failure remains.
        EXPECT_FALSE(db_->InTransaction());
        EXPECT_EQ(Balances(), before);
    }
}

TEST_P(PayableRecalculationTest, TheLogDocumentCountsTheRun)
{
    const payable::PayableRunCounts counts =
        payable::RecalculatePayables(*db_, Job("202402", ObjectSelection::Range("S001", "S001"), true), "202403", "20240401120000");
    EXPECT_TRUE(counts.Logged);
    TRowSet log = db_->Query("SELECT * FROM ACPLG");
    ASSERT_EQ(log.RecordCount(), 1);
    log.First();
    EXPECT_EQ(log.FieldAsString("LG001"), "202404010001");
    EXPECT_EQ(log.FieldAsString("LG002"), "20240401120000");
    EXPECT_EQ(log.FieldAsString("LG004"), "ADMIN");
    // LG005 and LG006 hold the start and current month of the run, while LG007 counts the objects
    // and LG008 the months, here 1 and 2.
    EXPECT_EQ(log.FieldAsString("LG005") + "-" + log.FieldAsString("LG006"), "202402-202403");
    EXPECT_EQ(log.FieldAsInt64("LG007"), 1);
    EXPECT_EQ(log.FieldAsInt64("LG008"), 2);
    // From February on, the opening comes from everything before it.
    EXPECT_THAT(Balances(), ::testing::Contains("202402 1 S001 500 300 0 800"));
}

TEST_P(PayableRecalculationTest, AStartAfterTheCurrentMonthWritesNoBalance)
{
    const Rows before = Balances();
    // 202405 lies after the current month 202403, so no month is computed. The run still succeeds
    // and even leaves the 202405 E001 row in place.
    const payable::PayableRunCounts counts =
        payable::RecalculatePayables(*db_, Job("202405", ObjectSelection::All()), "202403", "20240401120000");
    EXPECT_EQ(counts.Balances, 0u);
    EXPECT_EQ(Balances(), before);
}

QVN_INSTANTIATE_DB_TEST(PayableRecalculationTest);

}  // namespace
}  // namespace qvn::test
