// Completion notices on both engines: the day's numbering, the row written,
// the program's definitions, and numbering under two concurrent writers.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>
#include <latch>
#include <thread>

#include "db/DbFixture.h"
#include "db/NoticeStatements.h"
#include "db/NoticeWriter.h"
#include "platform/DateTime.h"
#include "support/ErrorOf.h"
#include "support/ProcessState.h"

namespace qvn::test {
namespace {

// Each test starts with the notice tables in its own database, and day_ holds the server's current
// day.
class NoticeWriterTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When DbTest::SetUp skipped or failed, db_ may be unusable, so the script must not run.
        if (IsSkipped() || HasFatalFailure()) return;
        RunSchemaScript(*db_, "notice-tables.sql");
        // Notice numbers are the eight-character day followed by a six-digit counter, so day_ is
        // the prefix that every expected number starts with.
        day_ = ServerStamp().substr(0, 8);
    }

    std::string ServerStamp() { return db_->Query(NoticeStatements(Kind()).ServerStamp).FieldAsString("DATEX"); }

    void AddNumber(const char* table, const std::string& number)
    {
        // table[4] is the fifth character, so "ADMTC" gives columns TC001/TC002/TC004 and "ADMTD"
        // gives TD001/TD002/TD004.
        const std::string prefix = table[4] == 'C' ? "TC" : "TD";
        // The stamp is the number's day plus a fixed time of 17 characters, e.g. number
        // day_+"000007" gets stamp day_+"120000000".
        db_->Execute("INSERT INTO " + std::string(table) + " (" + prefix + "001, " + prefix + "002, " + prefix +
                         "004) VALUES (:N, 'u', :S)",
                     {{"N", Variant(number)}, {"S", Variant(number.substr(0, 8) + "120000000")}});
    }

    int64_t NoticeCount() { return db_->Query("SELECT COUNT(*) AS N FROM ADMTC").FieldAsInt64("N"); }

    static TNotice SampleNotice()
    {
        return {"DS", "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"DS\" Name=\"\" Msg=\"YNN\"/></Root>",
                "应付账款批次作业", "remark", "VKLB58 处理完毕", "QVN01"};
    }

    std::string day_;
};

TEST_P(NoticeWriterTest, TheFirstNoticeOfADayIsNumberOneAndCarriesTheServerTime)
{
    // The client's clock is far off: the stamp must come from the database server.
    TWrittenNotice written;
    {
        // The client clock is replaced only inside this block; a writer that used it would stamp a
        // day other than day_.
        const ScopedClock farOff([] { return EncodeDate(2001, 2, 3); });
        TNoticeWriter writer(*db_);
        written = writer.Insert(SampleNotice());
    }

    EXPECT_EQ(written.Number, day_ + "000001");
    ASSERT_EQ(written.Stamp.size(), 17u);
    EXPECT_EQ(written.Stamp.substr(0, 8), day_);
    // If the server's day matched the faked one, the checks above could not tell the two clocks
    // apart.
    EXPECT_NE(day_, "20010203");

    TRowSet row = db_->Query("SELECT * FROM ADMTC");
    ASSERT_EQ(row.RecordCount(), 1);
    const TNotice n = SampleNotice();
    // TC005 "N", TC009 "4" and, below, FLAG 1 are constants that every written notice must carry.
    const std::pair<const char*, std::string> expected[] = {
        {"TC001", written.Number}, {"TC002", n.UserID}, {"TC003", n.Receivers}, {"TC004", written.Stamp},
        {"TC005", "N"},            {"TC006", n.Title},  {"TC007", n.Remark},    {"TC008", n.Text},
        {"TC009", "4"},            {"COMPANY", n.CompanyCode}, {"CREATOR", n.UserID}, {"CREATE_DATE", written.Stamp},
    };
    for (const auto& [column, value] : expected) EXPECT_EQ(row.FieldAsString(column), value) << column;
    EXPECT_EQ(row.FieldAsInt64("FLAG"), 1);
}

TEST_P(NoticeWriterTest, TheNextNumberFollowsTheHigherOfTheDaysNoticesAndHandledNotices)
{
    struct Case {
        std::vector<const char*> notices, handled;  // counters of the day
        const char* next;
    };
    // Trace: notices 11 and 2 with handled 7 give a maximum of 11, so the next is 12. Handled 3
    // alone gives 4. 099999 must carry to 100000. 999998 gives 999999, the last counter.
    const Case cases[] = {
        {{"000007"}, {"000011"}, "000012"},
        {{"000011", "000002"}, {"000007"}, "000012"},
        {{}, {"000003"}, "000004"},
        {{"099999"}, {}, "100000"},
        {{"999998"}, {"000001"}, "999999"},
    };
    TNoticeWriter writer(*db_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // The writer is reused across cases, so it must read the maximum afresh each time and not
        // remember its last number.
        db_->ExecuteScript("DELETE FROM ADMTC; DELETE FROM ADMTD");
        for (const char* n : c.notices) AddNumber("ADMTC", day_ + n);
        for (const char* n : c.handled) AddNumber("ADMTD", day_ + n);
        // Other days' numbers, higher and lower, do not count.
        AddNumber("ADMTC", "19991231000500");
        AddNumber("ADMTD", "99991231000900");
        EXPECT_EQ(writer.Insert(SampleNotice()).Number, day_ + c.next);
    }
    // Two notices in a row take consecutive numbers.
    db_->ExecuteScript("DELETE FROM ADMTC; DELETE FROM ADMTD");
    EXPECT_EQ(writer.Insert(SampleNotice()).Number, day_ + "000001");
    EXPECT_EQ(writer.Insert(SampleNotice()).Number, day_ + "000002");
}

TEST_P(NoticeWriterTest, ADayWithoutNumbersLeftRefusesTheNoticeAndWritesNothing)
{
    // 999999 is the highest six-digit counter, so no number remains; Insert must throw and roll
    // back the transaction it opened.
    AddNumber("ADMTD", day_ + "999999");
    TNoticeWriter writer(*db_);
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { writer.Insert(SampleNotice()); }).find("No notice number left for day " + day_),
              std::string::npos);
    EXPECT_EQ(NoticeCount(), 0);
    EXPECT_FALSE(db_->InTransaction());
}

TEST_P(NoticeWriterTest, ARefusedInsertIsAnErrorAndLeavesNoTransactionOpen)
{
    // The new table lacks most columns Insert writes, so the failure comes after the number was
    // read, inside the writer's transaction.
    db_->ExecuteScript("DROP TABLE ADMTC; CREATE TABLE ADMTC (TC001 VARCHAR(14) PRIMARY KEY, TC004 VARCHAR(17))");
    TNoticeWriter writer(*db_);
    EXPECT_THROW(writer.Insert(SampleNotice()), EDatabaseError);
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(NoticeCount(), 0);
}

TEST_P(NoticeWriterTest, TwoConnectionsWritingAtOnceLoseNoNotice)
{
    constexpr int kPerWriter = 100;
    // Both connections are open before either writes, and both start together.
    std::unique_ptr<TDatabase> connections[2] = {Connect(), Connect()};
    // Each thread builds its writer first and waits here, so the two loops of
    // number-read-then-insert overlap as much as possible.
    std::latch start(2);
    std::string errors[2];
    auto writeMany = [&](int w) {
        try {
            TNoticeWriter writer(*connections[w]);
            start.arrive_and_wait();
            for (int i = 0; i < kPerWriter; ++i) writer.Insert(SampleNotice());
        } catch (const std::exception& e) {
            // An exception leaving a thread would call std::terminate, so the message is kept and
            // checked on the main thread.
            errors[w] = e.what();
        }
    };
    std::thread first(writeMany, 0);
    std::thread second(writeMany, 1);
    first.join();
    second.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");

    TRowSet rows = db_->Query("SELECT TC001 FROM ADMTC ORDER BY TC001");
    ASSERT_EQ(rows.RecordCount(), 2 * kPerWriter);
    // Every number of the day from 1 on, none twice, none skipped.
    int counter = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        char expected[16];
        // The counter is padded to six digits, e.g. 7 gives day_+"000007"; fourteen characters
        // plus the terminator fit in 16 bytes.
        std::snprintf(expected, sizeof expected, "%s%06d", day_.c_str(), ++counter);
        EXPECT_EQ(rows.FieldAsString("TC001"), expected);
    }
}

TEST_P(NoticeWriterTest, DefinitionsAreTheProgramsCompletionTemplatesInTheCompanyDatabase)
{
    const std::string company = CreateCompany(*db_);
    // Program 'vklb58' is stored in lower case, rows are inserted with MD003 out of order, and one
    // row has MD004 '5' while another belongs to a different program. The expectations below
    // therefore require a case-insensitive match, MD004 '6' only, ordering by MD003, and NULL
    // MD007 read as an empty Template.
    db_->ExecuteScript("INSERT INTO " + company + ".TMCMC (MC001, MC002, MC005) VALUES ('M', '1', 'vklb58'), ('M', '2', 'OTHER');"
                       "INSERT INTO " + company + ".TMCMD (MD001, MD002, MD003, MD004, MD006, MD007) VALUES"
                       " ('M', '1', '2', '6', 'b', 'second'), ('M', '1', '1', '6', 'a', NULL),"
                       " ('M', '1', '3', '5', 'c', 'other kind'), ('M', '2', '1', '6', 'd', 'other program')");
    TNoticeWriter writer(*db_);
    const std::vector<TNoticeDefinition> definitions = writer.ReadDefinitions(company, "VKLB58");
    ASSERT_EQ(definitions.size(), 2u);
    EXPECT_EQ(definitions[0].MD003, "1");
    EXPECT_EQ(definitions[0].MD006, "a");
    EXPECT_EQ(definitions[0].Template, "");
    EXPECT_EQ(definitions[1].MD003, "2");
    EXPECT_EQ(definitions[1].Template, "second");
    EXPECT_TRUE(writer.ReadDefinitions(company, "VKLB99").empty());
}

TEST_P(NoticeWriterTest, AConnectionFindsTheCompanyDatabaseItWasNotGiven)
{
    // As the batch form connects: only the notice database's connection string.
    std::unique_ptr<TDatabase> setUp = Connect();
    const std::string company = CreateCompany(*setUp);
    setUp->ExecuteScript("INSERT INTO " + company + ".TMCMC (MC001, MC002, MC005) VALUES ('M', '1', 'VKLB58');"
                       "INSERT INTO " + company + ".TMCMD (MD001, MD002, MD003, MD004, MD007) VALUES ('M', '1', '1', '6', 't')");
    std::unique_ptr<TDatabase> fresh = Connect();
    TNoticeWriter writer(*fresh);
    ASSERT_EQ(writer.ReadDefinitions(company, "VKLB58").size(), 1u);
    // The second call must find the company database again on the same connection without failing
    // on a repeated attach.
    EXPECT_EQ(writer.ReadDefinitions(company, "VKLB58").size(), 1u) << "attached once, found again";

    // A company database that does not exist is an error, and is not created.
    EXPECT_THROW(writer.ReadDefinitions("NOCOMPANY", "VKLB58"), EDatabaseError);
    // Reaching a missing company must not leave an empty SQLite file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "NOCOMPANY.db"));
}

TEST_P(NoticeWriterTest, ACompanyDatabaseNameThatIsNoPlainIdentifierIsRefused)
{
    TNoticeWriter writer(*db_);
    // Each name has an empty part, a dot, a statement separator, a space, a leading digit, a quote
    // or a comment marker, and each must be refused before it reaches SQL.
    for (const char* name : {"", "QVN..X", "QVN;DROP TABLE ADMTC", "QVN TMCMD", "1QVN", "QVN\"", "QVN--"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ErrorOf<EDatabaseError>([&] { writer.ReadDefinitions(name, "VKLB58"); }).find("not a plain identifier"),
                  std::string::npos);
    }
    // ADMTC still answers a query, so the name containing "DROP TABLE ADMTC" never ran as a
    // statement.
    EXPECT_EQ(NoticeCount(), 0);  // ADMTC is still there
}

// Runs every test once with SQLite and once with PostgreSQL, and the test names end in the kind.
QVN_INSTANTIATE_DB_TEST(NoticeWriterTest);

}  // namespace
}  // namespace qvn::test
