/*
 * Checks SeedPayables, which fills the supplier, employee and movement tables with generated rows
 * according to a PayableSeedOptions. The first test seeds twice with the same options and compares
 * a fingerprint of the generated documents and the row counts. It then checks each document
 * against its object table and the month window. The second test expects each invalid option set
 * to raise an Exception.
 */
#include <gtest/gtest.h>

#include "PayableSeed.h"
#include "db/DbFixture.h"
#include "platform/Exceptions.h"

namespace qvn::test {
namespace {

class PayableSeedTest : public DbTest {
protected:
    // The query must name its count column C.
    int64_t Count(const char* sql) { return db_->Query(sql).FieldAsInt64("C"); }
    // A fingerprint of every generated row.
    std::string Sample()
    {
        TRowSet rows = db_->Query("SELECT TA001, TA002, TA003, TA004, TA005 FROM ACPTA ORDER BY TA001");
        std::string text;
        for (rows.First(); !rows.Eof(); rows.Next())
            for (const char* f : {"TA001", "TA002", "TA003", "TA004", "TA005"}) text += rows.FieldAsString(f) + ",";
        return text;
    }
};

TEST_P(PayableSeedTest, TheSameOptionsGiveTheSameSampleOnce)
{
    payable::PayableSeedOptions options;
    options.Suppliers = 3;
    options.Employees = 2;
    options.Documents = 40;
    options.Payments = 15;
    options.FirstMonth = "202411";
    options.Months = 3;
    payable::SeedPayables(*db_, options);
    const std::string first = Sample();
    // Seeding again must replace rather than add rows, since the counts below still equal the
    // options after two runs.
    payable::SeedPayables(*db_, options);
    EXPECT_EQ(Sample(), first);

    EXPECT_EQ(Count("SELECT COUNT(*) AS C FROM PURMA"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) AS C FROM CMSMV"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) AS C FROM ACPTA"), 40);
    EXPECT_EQ(Count("SELECT COUNT(*) AS C FROM ACPTB"), 15);
    // Every movement belongs to an object of its kind and lies in the months asked for.
    EXPECT_EQ(Count("SELECT COUNT(*) AS C FROM ACPTA WHERE NOT ((TA002 = '1' AND TA003 IN (SELECT MA001 FROM PURMA))"
                    " OR (TA002 = '2' AND TA003 IN (SELECT MV001 FROM CMSMV))) OR TA004 < '20241101' OR TA004 > '20250131'"
                    " OR TA005 <= 0"),
              0);
}

TEST_P(PayableSeedTest, InvalidOptionsAreRefused)
{
    // Each element is default-constructed and then has a single field set out of range.
    payable::PayableSeedOptions bad[4];
    bad[0].FirstMonth = "202413";
    bad[1].Months = 0;
    bad[2].Documents = -1;
    bad[3].Suppliers = -5;
    for (const auto& options : bad) EXPECT_THROW(payable::SeedPayables(*db_, options), Exception);
}

QVN_INSTANTIATE_DB_TEST(PayableSeedTest);

}  // namespace
}  // namespace qvn::test
