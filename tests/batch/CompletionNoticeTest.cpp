// Completion notices of a direct run, on SQLite and on PostgreSQL: the rows a
// run writes, and every failure logged while the run goes on to its
// completion message and status report.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch/BatchFormFixture.h"
#include "db/DbFixture.h"
#include "db/NoticeStatements.h"
#include "dialogs/ReceiversXml.h"
#include "log/AlertLog.h"
#include "vcl/BitBtn.h"

namespace qvn::test {
namespace {

// The ticket the fixture's registration yields; the status report of each completed run must carry
// it.
constexpr char kTicket[] = "20240301091500";
// The declaration the receivers column starts with under the process's default code page.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

// Builds MD007 text: XML with one receiver and a title, then "||"-separated parts. The first test
// shows the second part becomes TC008 without its bracketed prefix and trailing blank, and the
// third becomes TC007.
std::string Template(const std::string& title, const std::string& receiverId = "DS")
{
    return "<MD007><Receiver><R1 ID=\"" + receiverId + "\" Name=\"张三\" Msg=\"YNN\"/></Receiver><Title Value=\"" + title +
           "\"/></MD007>||[**********]应付账款已结 ||请查收";
}

// Each instance runs against its own database of the kind given as parameter.
class CompletionNoticeTest : public BatchFormTest, public ::testing::WithParamInterface<TDbKind> {
protected:
    void SetUp() override
    {
        database_.Open();
        // If opening skipped the test or failed fatally, nothing else in SetUp may touch the
        // database.
        if (IsSkipped() || HasFatalFailure()) return;
        TestDatabase::RunSchemaScript(Db(), "notice-tables.sql");
        company_ = database_.CreateCompany(Db());
        // Code 1 maps to the running program, written in lower case here; the first test shows its
        // templates are still found, while code 2 maps to another program.
        Db().Execute("INSERT INTO " + company_ + ".TMCMC (MC001, MC002, MC005) VALUES ('M', '1', 'vklb58'), ('M', '2', 'VKLB99')");
        // The first eight characters of the database server's stamp; notice numbers start with
        // them.
        day_ = Db().Query(NoticeStatements(GetParam()).ServerStamp).FieldAsString("DATEX").substr(0, 8);
        ServeConnectionString(Variant(database_.ConnectionString()));
        // Deleting the log up front means each test reads only lines its own runs wrote.
        std::filesystem::remove(NoticeLog());
    }

    TDatabase& Db() { return *database_.db; }

    // Only the RESULTCONNECTSTRING key gets the answer; any other key gets an empty Variant.
    // Calling this again replaces the handler for later requests.
    void ServeConnectionString(const Variant& answer)
    {
        counter->On("GetCounter", [answer](std::span<Variant> args) -> Variant {
            return args[0].ToString() == "RESULTCONNECTSTRING" ? answer : Variant();
        });
    }

    // A template row of kind M: program code, line, notice kind ("6" for completion) and template
    // text.
    void Define(const char* code, const char* line, const char* kind, const std::string& md007)
    {
        Db().Execute("INSERT INTO " + company_ + ".TMCMD (MD001, MD002, MD003, MD004, MD007) VALUES ('M', :C, :L, :K, :T)",
                     {{"C", Variant(code)}, {"L", Variant(line)}, {"K", Variant(kind)}, {"T", Variant(md007)}});
    }

    // Starts a form on company C01 with the given company database, lets it write notices for
    // real, and runs once.
    TfrmTestBatch* Ran(const std::string& companyDb)
    {
        auto* form = Started(HostArray("C01", companyDb));
        form->realNotices = true;
        form->btnQuery->Click();
        return form;
    }

    TRowSet Notices() { return Db().Query("SELECT * FROM ADMTC ORDER BY TC001"); }
    int64_t NoticeCount() { return Db().Query("SELECT COUNT(*) AS N FROM ADMTC").FieldAsInt64("N"); }

    static std::string NoticeLog() { return AlertLogFileName("CompletionNotice", "D"); }
    static std::vector<std::string> NoticeLogLines()
    {
        // A missing log opens as a failed stream, so the loop reads nothing and the result is
        // empty.
        std::ifstream in(NoticeLog());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        return lines;
    }

    // The rest of the run happened: the completion message, then the status.
    void ExpectTheRunCompleted(size_t runs = 1)
    {
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
        EXPECT_EQ(robot.LastDialog()->Text.rfind("处理完毕! ", 0), 0u) << robot.LastDialog()->Text;
        const auto status = appServer->CallsTo("UpdateStatus1");
        ASSERT_EQ(status.size(), runs);
        EXPECT_EQ(status.back().args.at(0).ToString(), kTicket);
    }

    size_t ConnectionStringRequests() const
    {
        size_t n = 0;
        // Other counter keys requested during a run are not counted.
        for (const auto& call : counter->CallsTo("GetCounter")) n += call.args.at(0).ToString() == "RESULTCONNECTSTRING";
        return n;
    }

    // Built from the parameter as the fixture is constructed; SetUp then opens it.
    TestDatabase database_{GetParam()};
    std::string company_;
    std::string day_;
};

TEST_P(CompletionNoticeTest, ARunWritesOneNoticePerCompletionTemplateOfTheProgram)
{
    Define("1", "1", "6", Template("应付账款处理完毕"));
    Define("1", "2", "6", "   ");                      // blank: no notice wanted
    Define("1", "3", "5", Template("another kind"));  // not a completion notice
    Define("1", "4", "6", Template("第二", "LS"));
    Define("2", "1", "6", Template("another program"));

    auto* form = Ran(company_);
    ExpectTheRunCompleted();
    // A clean run logs nothing.
    EXPECT_EQ(NoticeLogLines(), std::vector<std::string>{});

    TRowSet rows = Notices();
    ASSERT_EQ(rows.RecordCount(), 2);
    // The receivers are moved from Receiver into a Root element behind the declaration.
    const std::string receivers = std::string(kDeclaration) + "<Root><R1 ID=\"DS\" Name=\"张三\" Msg=\"YNN\"/></Root>";
    // TC001 is the day followed by a six-digit sequence that starts at 000001.
    const std::pair<const char*, std::string> first[] = {
        {"TC001", day_ + "000001"}, {"TC002", "ADMIN"}, {"TC003", receivers}, {"TC005", "N"},
        {"TC006", "应付账款处理完毕"}, {"TC007", "请查收"}, {"TC008", "应付账款已结"}, {"TC009", "4"},
        {"COMPANY", "C01"},          {"CREATOR", "ADMIN"},
    };
    for (const auto& [column, value] : first) EXPECT_EQ(rows.FieldAsString(column), value) << column;
    // TC004 is taken from the database server's clock, not the client's.
    EXPECT_EQ(rows.FieldAsString("TC004").substr(0, 8), day_) << "the database server's time";
    EXPECT_EQ(rows.FieldAsString("CREATE_DATE"), rows.FieldAsString("TC004"));
    EXPECT_EQ(rows.FieldAsInt64("FLAG"), 1);
    rows.Next();
    EXPECT_EQ(rows.FieldAsString("TC001"), day_ + "000002");
    EXPECT_EQ(rows.FieldAsString("TC006"), "第二");

    // The next run of the same form keeps its connection and numbers on.
    form->btnQuery->Click();
    ExpectTheRunCompleted(2);
    EXPECT_EQ(NoticeCount(), 4);
    // The second run reuses the connection: the string is asked for only once across both runs.
    EXPECT_EQ(ConnectionStringRequests(), 1u);
}

// Under code page 950 the receiver list's bytes are Big5 and its declaration says so.
TEST_P(CompletionNoticeTest, UnderBig5TheNoticesReceiversAreDeclaredBig5)
{
    ScopedProcessCodePage codePage(CP_BIG5);
    const std::string name = "\xB1\x69\xA4\x54";
    Define("1", "1", "6",
           "<MD007><Receiver><R1 ID=\"DS\" Name=\"" + name + "\" Msg=\"YNN\"/></Receiver><Title Value=\"t\"/></MD007>||x");
    Ran(company_);
    EXPECT_EQ(NoticeLogLines(), std::vector<std::string>{});
    TRowSet rows = Notices();
    ASSERT_EQ(rows.RecordCount(), 1);
    const std::string receivers = rows.FieldAsString("TC003");
    // Under the Big5 code page the declaration names Big5 and the name's bytes are kept as they
    // are.
    EXPECT_EQ(receivers, "<?xml version=\"1.0\" encoding=\"Big5\"?><Root><R1 ID=\"DS\" Name=\"" + name + "\" Msg=\"YNN\"/></Root>");
    // Reading the column back yields the same receiver.
    EXPECT_EQ(ReadReceiversXml(receivers), (std::vector<Receiver>{{"DS", name, "", "", "", "YNN"}}));
}

// Whatever fails, the failure is written to the alert log and the run goes on
// to its completion message and status report; what could be written is.
TEST_P(CompletionNoticeTest, AFailureIsLoggedAndTheRunGoesOn)
{
    const bool sqlite = GetParam() == TDbKind::SQLite;
    // Holds a second connection for the locking case; it is reset right after the run so the lock
    // doesn't outlast the case.
    std::unique_ptr<TDatabase> other;  // a connection of the case's own
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* logged;
        int64_t written;
        bool sqliteOnly = false;
    };
    // Each case: how it is arranged, text the first log line must contain, and rows in ADMTC
    // afterwards.
    const Case cases[] = {
        {"no connection string", [&] { ServeConnectionString(Variant("")); }, "names no notice database", 0},
        {"a connection string that is no text", [&] { ServeConnectionString(VarArrayOf({Variant(1)})); },
         "names no notice database", 0},
        {"a connection string of another kind", [&] { ServeConnectionString(Variant("mssql://server/db")); },
         "connection string", 0},
        {"a missing database file",
         [&] { ServeConnectionString(Variant("sqlite:" + database_.dir.Folder() + "missing.db")); }, "missing.db", 0,
         true},
        {"a read-only database",
         [&] {
             // SQLite is opened read-only by URI; on PostgreSQL the options make every transaction
             // read-only by default.
             ServeConnectionString(Variant(
                 sqlite ? "sqlite:file:" + database_.dir.Folder() + "notices.db?mode=ro"
                        : std::string(database_.ConnectionString()).replace(
                              database_.ConnectionString().find("options="), 8,
                              "options=-cdefault_transaction_read_only%3Don%20")));
             Define("1", "1", "6", Template("t"));
         },
         sqlite ? "readonly database" : "read-only transaction", 0},
        {"a locked database",
         [&] {
             Define("1", "1", "6", Template("t"));
             other = database_.Connect();
             // An exclusive transaction on the other connection keeps the form's insert out, which
             // only SQLite shows this way.
             other->ExecuteScript("BEGIN EXCLUSIVE");
         },
         "locked", 0, true},
        {"a refused insert among good ones",
         [&] {
             Db().ExecuteScript("DROP TABLE ADMTC; CREATE TABLE ADMTC (TC001 VARCHAR(14) PRIMARY KEY, TC002 VARCHAR(20),"
                                " TC003 TEXT, TC004 VARCHAR(17), TC005 VARCHAR(1), TC006 VARCHAR(255) CHECK (TC006 <> 'refused'),"
                                " TC007 TEXT, TC008 TEXT, TC009 VARCHAR(2), COMPANY VARCHAR(20), CREATOR VARCHAR(20),"
                                " CREATE_DATE VARCHAR(17), FLAG INTEGER)");
             Define("1", "1", "6", Template("refused"));
             Define("1", "2", "6", Template("accepted"));
         },
         "Completion notice M/1/1 of program VKLB58 not written", 1},
        {"templates that cannot make a notice among good ones",
         [&] {
             Define("1", "1", "6", "<MD007><Receiver>||text");
             Define("1", "2", "6", "<MD007><Title Value=\"t\"/></MD007>||text");
             Define("1", "3", "6", Template("good"));
         },
         "Completion notice M/1/1 of program VKLB58 not written: The receivers and title of the template are not XML", 1},
        {"no notice number left today",
         [&] {
             // A row already holds the day's last six-digit number, so no new number can be given;
             // the one row counted is this one.
             Db().Execute("INSERT INTO ADMTC (TC001, TC002, TC004) VALUES (:N, 'u', :S)",
                          {{"N", Variant(day_ + "999999")}, {"S", Variant(day_ + "120000000")}});
             Define("1", "1", "6", Template("t"));
         },
         "No notice number left for day", 1},
    };
    for (const Case& c : cases) {
        // Cases marked SQLite only are skipped on PostgreSQL.
        if (c.sqliteOnly && !sqlite) continue;
        SCOPED_TRACE(c.name);
        c.arrange();
        TfrmTestBatch* form = Ran(company_);
        other.reset();
        ExpectTheRunCompleted();
        EXPECT_EQ(form->ExitCode(), 1);
        const std::vector<std::string> lines = NoticeLogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.front().find(c.logged), std::string::npos) << lines.front();
        EXPECT_EQ(NoticeCount(), c.written);

        // Cleanup restores the connection string, rebuilds ADMTC from the schema and drops the
        // templates, so the next case starts empty.
        FreeComponent(form);
        appServer->ClearCalls();
        std::filesystem::remove(NoticeLog());
        ServeConnectionString(Variant(database_.ConnectionString()));
        Db().ExecuteScript("DROP TABLE ADMTC");
        TestDatabase::RunSchemaScript(Db(), "notice-tables.sql");
        Db().ExecuteScript("DELETE FROM " + company_ + ".TMCMD");
    }
}

TEST_P(CompletionNoticeTest, ACompanyDatabaseNameThatIsNoPlainIdentifierIsLoggedAndNothingElseHappens)
{
    Define("1", "1", "6", Template("t"));
    // A statement separator, an empty schema part and an empty name are refused before any SQL
    // runs; each run still completes.
    for (const char* name : {"QVN;DROP TABLE ADMTC", "QVN..TMCMD", ""}) {
        SCOPED_TRACE(name);
        appServer->ClearCalls();
        FreeComponent(Ran(name));
        ExpectTheRunCompleted();
        const std::vector<std::string> lines = NoticeLogLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("not a plain identifier"), std::string::npos) << lines.back();
    }
    // Counting rows in ADMTC succeeds only because the injected DROP never ran.
    EXPECT_EQ(NoticeCount(), 0);  // ADMTC is still there
}

INSTANTIATE_TEST_SUITE_P(Db, CompletionNoticeTest, ::testing::Values(TDbKind::SQLite, TDbKind::PostgreSQL), DbKindName);

}  // namespace
}  // namespace qvn::test
