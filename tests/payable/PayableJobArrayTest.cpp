/*
 * Checks how ReadPayableJob turns the variant array a caller passes into a PayableJob. Values
 * builds the one-based four-element value array, Twelve wraps it in the twelve-element job with
 * the value array at index 5, and Range builds an object range. The tests read jobs of both
 * accepted lengths and the range, list and empty object selections. They also run a table of
 * malformed arrays, each of which must be refused with an Exception whose message names the
 * reason.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PayableConditions.h"
#include "platform/Exceptions.h"

namespace qvn::test {
namespace {

using payable::ReadPayableJob;

Variant Values(Variant startMonth, Variant objects, Variant log = Variant("N"))
{
    // Bounds 1 to 4 make this array one-based, unlike the zero-based arrays that VarArrayOf
    // builds.
    VarArray values(1, 4);
    values.Put(1, std::move(startMonth));
    values.Put(2, std::move(objects));
    // The default "N" leaves WriteLog false, while the first test passes a lower-case "y" and
    // still expects it true.
    values.Put(3, std::move(log));
    values.Put(4, Variant("20240401"));
    return Variant(values);
}

Variant Twelve(Variant values)
{
    // Element 0 is read as the ticket, 2 as the company code, 3 as the user, 4 as the company
    // database, 5 as the value array and 8 as the job number, as the first test checks.
    return VarArrayOf({Variant(u8"20240401120000"), Variant(u8""), Variant(u8"C01"), Variant(u8"ADMIN"),
                       Variant(u8"DEMO"), std::move(values), Variant(1), Variant(u8"P"), Variant(u8"202404010001"),
                       Variant(0), Variant(1), Variant(u8"936")});
}

Variant Range(const char* first, const char* last)
{
    // The leading mark selects a range of object numbers from first to last; a list uses the other
    // mark seen in the next test.
    return VarArrayOf({Variant(u8"\x04"), Variant(first), Variant(last)});
}

TEST(PayableJobArray, ReadsBothShapesOfTheJob)
{
    const Variant values = Values(Variant(u8"202401"), Range("S001", "S009"), Variant(u8"y"));
    // The seven-element form holds the value array at index 3 and the company database at 4, and
    // takes its job number from index 5.
    const Variant seven = VarArrayOf({Variant("T1"), Variant("C02"), Variant("U1"), values, Variant("DB2"),
                                      Variant("T10001"), Variant(0)});
    const payable::PayableJob twelve = ReadPayableJob(Twelve(values));
    EXPECT_EQ(twelve.Ticket + "|" + twelve.CompanyCode + "|" + twelve.UserID + "|" + twelve.CompanyDB + "|" + twelve.JobNumber,
              "20240401120000|C01|ADMIN|DEMO|202404010001");
    EXPECT_EQ(twelve.StartMonth, "202401");
    EXPECT_TRUE(twelve.WriteLog);
    // S005 lies between S001 and S009 in text order, while S010 sorts after S009.
    EXPECT_TRUE(twelve.Objects.Matches("S005"));
    EXPECT_FALSE(twelve.Objects.Matches("S010"));
    const payable::PayableJob b = ReadPayableJob(seven);
    EXPECT_EQ(b.Ticket + "|" + b.CompanyCode + "|" + b.UserID + "|" + b.CompanyDB + "|" + b.JobNumber, "T1|C02|U1|DB2|T10001");
}

TEST(PayableJobArray, PayableObjectsAsRangeListOrNothing)
{
    // A list is the mark followed by one row per object. Only the first element of a row is
    // matched, so the second element of the E001 row never selects anything.
    const Variant list = VarArrayOf({Variant("\x05"), VarArrayOf({Variant("E001"), Variant("Zhang")}),
                                     VarArrayOf({Variant("S003"), Variant("c")})});
    struct Case {
        const char* name;
        Variant objects;
        bool all;
        std::vector<std::string> matching, other;
    };
    const Case cases[] = {
        {"empty range", Range("", ""), true, {"S001", "E001"}, {}},
        {"empty list", VarArrayOf({Variant("\x05")}), true, {"S001"}, {}},
        {"nothing", Variant(), true, {"S001"}, {}},
        {"open end", Range("S002", ""), false, {"S002", "S999"}, {"S001", "E001"}},
        {"open begin", Range("", "E999"), false, {"E001"}, {"S001"}},
        {"list", list, false, {"E001", "S003"}, {"S001", "Zhang"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const payable::PayableJob job = ReadPayableJob(Twelve(Values(Variant("202401"), c.objects)));
        EXPECT_EQ(job.Objects.IsAll(), c.all);
        for (const std::string& n : c.matching) EXPECT_TRUE(job.Objects.Matches(n)) << n;
        for (const std::string& n : c.other) EXPECT_FALSE(job.Objects.Matches(n)) << n;
    }
}

TEST(PayableJobArray, MalformedJobsAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        Variant job;
        const char* reason;
    };
    // Each case breaks one part of an otherwise readable job, and its reason is a word that the
    // expected message must contain.
    const Case cases[] = {
        {"no array", Variant("job"), "no array"},
        {"two dimensions", Variant(VarArray({0, 1}, {0, 1})), "no array"},
        {"five elements", VarArrayOf({Variant(1), Variant(2), Variant(3), Variant(4), Variant(5)}), "5 elements"},
        {"values no array", Twelve(Variant("202401")), "no start year-month"},
        {"values too short", Twelve(VarArrayOf({Variant("x"), Variant("202401")})), "no payable objects"},
        {"month 13", Twelve(Values(Variant("202413"), Variant())), "no year-month"},
        {"month text", Twelve(Values(Variant("2024-1"), Variant())), "no year-month"},
        {"empty month", Twelve(Values(Variant(""), Variant())), "no year-month"},
        {"month as array", Twelve(Values(VarArrayOf({Variant("202401")}), Variant())), "no text"},
        {"unknown mark", Twelve(Values(Variant("202401"), VarArrayOf({Variant("x"), Variant("a")}))), "neither"},
        {"range without end", Twelve(Values(Variant("202401"), VarArrayOf({Variant("\x04"), Variant("a")}))), "range end"},
        {"list row of arrays", Twelve(Values(Variant("202401"), VarArrayOf({Variant("\x05"), VarArrayOf({VarArrayOf({})})}))), ""},
        {"ticket as array", VarArrayOf({VarArrayOf({}), Variant(), Variant(), Variant(), Variant(), Variant(), Variant(),
                                        Variant(), Variant(), Variant(), Variant(), Variant()}), "ticket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadPayableJob(c.job);
            // Reached only when ReadPayableJob returned; an exception of any other type propagates
            // and fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_THAT(e.Message(), ::testing::HasSubstr(c.reason));
        }
    }
}

}  // namespace
}  // namespace qvn::test
