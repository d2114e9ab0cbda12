// qvserver through the module's TCP transport: logging in, every member with
// its answers, and the calls it refuses (another user, company or company
// database; arguments of another shape), on SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <future>

#include "AppServerFixture.h"
#include "JobDesk.h"
#include "JobSetup.h"
#include "QueueSessionJobs.h"
#include "SuiteSteps.h"
#include "data/DataPacket.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

// Issues LoadTable for user ADMIN and the given program, then reads the "pvdConSave" provider
// through GetRecords. The program named in LoadTable decides which rows come back: asking for
// "OTHER" below yields none.
TDataPacket Schemes(Dispatch& server, const char* program = "VKLB58")
{
    Call(server, "LoadTable", {Row({Variant("ADMIN"), Variant(program)})});
    return ReadDataPacket(Call(server, "GetRecords", {Variant("pvdConSave")}), "pvdConSave");
}

std::vector<std::string> SchemeNames(Dispatch& server)
{
    std::vector<std::string> names;
    // Column 0 is NCONDITION in the provider's field list, so this collects the scheme names in
    // the order the provider returns them.
    for (const auto& row : Schemes(server).Rows) names.push_back(row[0].ToString());
    return names;
}

// Builds the seven-element row InsertConTable expects, in the order its shape error names: name,
// user, date, program, property list, values, overwrite. With overwrite false an existing name is
// refused; with true its values are replaced.
Variant Insert(const char* name, bool overwrite, const char* values = "202401\r\n")
{
    return Row({Variant(name), Variant("ADMIN"), Variant("20240131"), Variant("VKLB58"), Variant("ed01.text;"),
                Variant(values), Variant(overwrite)});
}

// The empty subclass gives the parameterized suite its own name; the macro at the end instantiates
// it per database kind.
class AppServer : public AppServerTest {};

TEST_P(AppServer, OnlyAKnownUserWithTheRightPasswordInOneOfItsCompaniesGetsIn)
{
    // Adds company ZZZ with database ZZZDB so that a company that exists but that ADMIN may not
    // enter is refused like an unknown one.
    db_->Execute("INSERT INTO ADMMC (MC001, MC002, MC003) VALUES ('ZZZ', 'other', 'ZZZDB')");
    struct Case {
        const char* name;
        TTcpLogin login;
    };
    // Every refused case expects the same message, so the answer never tells which of user,
    // password or company was wrong.
    const Case refused[] = {
        {"wrong password", {"QVN", "ADMIN", "wrong"}},
        {"empty password", {"QVN", "ADMIN", ""}},
        {"unknown user", {"QVN", "NOBODY", kPassword}},
        {"a company the user may not enter", {"ZZZ", "ADMIN", kPassword}},
        {"unknown company", {"NONE", "ADMIN", kPassword}},
    };
    for (const Case& c : refused)
        EXPECT_EQ(ErrorOf<Exception>([&] { Connect(c.login); }), "Login refused: wrong user, password or company")
            << c.name;
    // A login with no user or password gets its own message rather than the wrong-credentials one.
    EXPECT_EQ(ErrorOf<Exception>([&] { Connect({}); }),
              "This application server serves logged-in users only: give a user and password");
    // Connect() without arguments uses the fixture's default login, which the seed makes valid.
    EXPECT_NO_THROW(Connect());
}

TEST_P(AppServer, SeedingAgainKeepsTheDataAndSetsTheNewPassword)
{
    // Seeds a second time over the database the fixture already seeded, changing only the
    // password.
    TSeedOptions seed;
    seed.Password = "changed";
    seed.Cost = THashCost::Minimal;
    RunSuiteSteps(*db_, SuiteSchemaSteps());
    RunSuiteSteps(*db_, SuiteSeedSteps(seed));
    // ADMMB still holds exactly one row, so the repeated seed added no duplicate.
    EXPECT_EQ(db_->Query("SELECT COUNT(*) AS N FROM ADMMB").FieldAsInt64("N"), 1);
    // The old password stops working once the seed is rerun with a new one.
    EXPECT_ANY_THROW(Connect());
    EXPECT_NO_THROW(Connect({"QVN", "ADMIN", "changed"}));
    // The stored password is a salted hash, never the password.
    EXPECT_EQ(db_->Query("SELECT MA003 FROM ADMMA").FieldAsString("MA003").rfind("$argon2id$", 0), 0u);
}

TEST_P(AppServer, SchemesAreSavedListedRenamedAndDeletedPerUserAndProgram)
{
    // Starts from an empty QVNCONSAVE so the counts and order below see only this test's schemes.
    db_->Execute("DELETE FROM QVNCONSAVE");  // the seed's sample scheme aside
    auto server = Connect();
    // An empty string is the success answer; failures come back as text, not as exceptions.
    EXPECT_EQ(Call(*server, "InsertConTable", {Insert("月底", false)}).ToString(), "");
    EXPECT_EQ(Call(*server, "InsertConTable", {Insert("all", false)}).ToString(), "");
    // Same name, overwrite false: refused with the existing-name message.
    EXPECT_EQ(Call(*server, "InsertConTable", {Insert("all", false)}).ToString(), "A scheme named \"all\" exists");
    // Same name, overwrite true: accepted, and the values become "202402\r\n" as checked below.
    EXPECT_EQ(Call(*server, "InsertConTable", {Insert("all", true, "202402\r\n")}).ToString(), "");

    TDataPacket packet = Schemes(*server);
    // The provider exposes six fields in this order; the row indices below (0 name, 2 values, 5
    // date) depend on it.
    EXPECT_EQ(packet.FieldNames, (std::vector<std::string>{"NCONDITION", "SCONDITION", "VCONDITION", "CREATOR",
                                                           "PROGRAMME", "CREATE_DATE"}));
    // Two rows, not three: the overwrite replaced "all" rather than adding a row.
    ASSERT_EQ(packet.Rows.size(), 2u);
    EXPECT_EQ(packet.Rows[0][0].ToString(), "all");
    EXPECT_EQ(packet.Rows[0][2].ToString(), "202402\r\n");  // overwritten
    EXPECT_EQ(packet.Rows[1][0].ToString(), "月底");        // the GB text comes back as it went
    // Element 5 is CREATE_DATE, the date Insert passes.
    EXPECT_EQ(packet.Rows[1][5].ToString(), "20240131");
    // The same user's schemes are not listed under another program.
    EXPECT_TRUE(Schemes(*server, "OTHER").Rows.empty());

    // ChangeConName takes two rows, the current and the new (name, user, program).
    const auto renameTo = [&](const char* from, const char* to) {
        return Call(*server, "ChangeConName",
                    {Row({Variant(from), Variant("ADMIN"), Variant("VKLB58")}),
                     Row({Variant(to), Variant("ADMIN"), Variant("VKLB58")})})
            .ToString();
    };
    // Renaming onto a name that already exists is refused.
    EXPECT_EQ(renameTo("all", "月底"), "A scheme named \"月底\" exists");
    EXPECT_EQ(renameTo("none", "x"), "There is no scheme named \"none\"");
    // Eleven of these characters at two bytes each make 22 bytes, above the limit of 20. Ten make
    // exactly 20 and pass on the next line.
    EXPECT_EQ(renameTo("all", "一二三四五六七八九十一"), "The scheme name \"一二三四五六七八九十一\" is longer than 20 bytes");
    EXPECT_EQ(renameTo("all", "一二三四五六七八九十"), "");  // 20 bytes in GB
    // A name made only of spaces counts as no name.
    EXPECT_EQ(Call(*server, "InsertConTable", {Insert("  ", false)}).ToString(), "A scheme needs a name");

    const auto remove = [&](const char* name) {
        // DeleteConTable takes one row of name, user and program.
        return Call(*server, "DeleteConTable", {Row({Variant(name), Variant("ADMIN"), Variant("VKLB58")})}).ToString();
    };
    EXPECT_EQ(remove("月底"), "");
    // Deleting the same name a second time reports that it does not exist.
    EXPECT_EQ(remove("月底"), "There is no scheme named \"月底\"");
    // Only the renamed scheme remains: "all" became the ten-character name, and "月底" was deleted.
    EXPECT_EQ(SchemeNames(*server), (std::vector<std::string>{"一二三四五六七八九十"}));
}

TEST_P(AppServer, RightsSystemParametersChecksLookupsAndMessagesComeFromTheDatabase)
{
    // Gives every ADMMA row a restriction named "Suppliers" with the items S01 and S02.
    db_->Execute("UPDATE ADMMA SET MA004 = 'Suppliers', MA005 = 'S01,S02'");
    auto server = Connect();

    // GetPower takes a row of company database, user, program and text. The program is given in
    // lower case, yet the answer below spells it VKLB58.
    const Variant power = Call(*server, "GetPower", {Row({Variant("QVNDEMO"), Variant("ADMIN"), Variant("vklb58"), Variant("")})});
    EXPECT_EQ(power[1].ToString(), "QVN,ADMIN,VKLB58,YYYYYYYY,,");
    EXPECT_EQ(power[4].ToString(), "Suppliers");
    // Element 5 is an array whose element 0 is the item count (2 for "S01,S02") and whose
    // following elements are the items, so [5][2] is the second one.
    EXPECT_EQ(power[5][0].ToInt(), 2);
    EXPECT_EQ(power[5][2].ToString(), "S02");
    const Variant none = Call(*server, "GetPower", {Row({Variant("QVNDEMO"), Variant("ADMIN"), Variant("OTHER"), Variant("")})});
    // A program with no rights gets the same layout with the N string in place of the Y string.
    EXPECT_EQ(none[1].ToString(), "QVN,ADMIN,OTHER,NNNNNNNN,,");
    // A user without a restriction has the empty one: no name, no items.
    db_->Execute("UPDATE ADMMA SET MA004 = '', MA005 = ''");
    // Runs after the restriction is cleared, so the answer reflects the current database contents.
    const Variant unrestricted = Call(*server, "GetPower", {Row({Variant("QVNDEMO"), Variant("ADMIN"), Variant("VKLB58"), Variant("")})});
    EXPECT_EQ(unrestricted[4], Variant(""));
    EXPECT_EQ(unrestricted[5][0].ToInt(), 0);

    // GetSysInfo answers a two-dimensional array: row 0 holds parameter names and row 1 their
    // values, with columns 0 to HighBound(2).
    const Variant parameters = Call(*server, "GetSysInfo", {Variant("QVN")});
    ASSERT_EQ(parameters.DimCount(), 2);
    std::map<std::string, std::string> byName;
    // Building a name-to-value map keeps the checks independent of the order in which parameters
    // come back.
    for (int i = 0; i <= parameters.HighBound(2); ++i) byName[parameters(0, i).ToString()] = parameters(1, i).ToString();
    EXPECT_EQ(byName["SYS030"], "202312");
    EXPECT_EQ(byName["SYS001"], "1");
    EXPECT_EQ(byName["QVN002"], "示范公司");

    // A scheme for the GENES checks below to find.
    EXPECT_EQ(Call(*server, "InsertConTable", {Insert("月底", false)}).ToString(), "");
    const auto key = [](const char* k) { return Row({Variant(k)}); };
    // Builds the three-part key a GENES check uses: name, user and program.
    const auto scheme = [](const char* name) { return Row({Variant(name), Variant("ADMIN"), Variant("VKLB58")}); };
    // One CheckValue case: table, kind and keys in; whether a record is expected; and which
    // element of the out slot to compare with which text.
    struct Check {
        const char* table;
        const char* kind;
        Variant keys;
        bool found;
        int element;
        const char* value;
    };
    const Check checks[] = {
        {"ADMMB", "01", key("VKLB58"), true, 0, "应付账款余额重算"},
        {"ADMMB", "01", key("VKLB58"), true, 4, "Y"},  // log document wanted
        {"ADMMB", "01", key("VKLB58"), true, 7, "Payable balance recalculation"},
        {"ADMMB", "11", key("VKLB58"), true, 3, "N"},  // direct run not locked
        {"ADMMB", "01", key("NONE"), false, 0, nullptr},
        {"ADMMB", "01", Row({}), false, 0, nullptr},
        {"QVNMA", "01", key("U001"), true, 1, "张三"},
        {"GENES", "01", scheme("月底"), true, 0, "月底"},
        {"GENES", "01", scheme("月底 "), false, 0, nullptr},  // names are not trimmed
        {"GENES", "01", key("月底"), false, 0, nullptr},
        {"ADMMA", "01", key("ADMIN"), false, 0, nullptr},  // the user table is never read by a check
    };
    for (const Check& c : checks) {
        // The fifth argument is an empty out slot. Invoke receives the vector itself, so the
        // server's answer lands in args[4]; a miss leaves it empty.
        std::vector<Variant> args{Variant(c.table), Variant(c.kind), Variant("QVNDEMO"), c.keys, Variant()};
        // CheckValue's return value says whether the record exists, independent of what is written
        // into the slot.
        const bool found = server->Invoke("CheckValue", CallKind::Method, args).ToBool();
        EXPECT_EQ(found, c.found) << c.table << "/" << c.kind << "/" << VarDebugText(c.keys);
        if (c.found) EXPECT_EQ(args[4][c.element].ToString(), c.value) << c.table << "/" << c.kind;
        else EXPECT_TRUE(args[4].IsEmpty());
    }

    // GetLookupRows takes table, kind and company database, and answers an array of rows; [1][3]
    // is column 3 of the second row.
    const Variant receivers = Call(*server, "GetLookupRows", {Variant("QVNMA"), Variant("04"), Variant("QVNDEMO")});
    ASSERT_EQ(receivers.ArrayRef().ElementCount(), 3);
    EXPECT_EQ(receivers[1][3].ToString(), "zhangsan@example.com");
    // A lookup shows the logged-in user the rows of the user's own restriction, read at each call.
    db_->Execute("UPDATE ADMMA SET MA004 = 'qvnma', MA005 = 'U002,ADMIN' WHERE MA001 = 'ADMIN'");
    const Variant restricted = Call(*server, "GetLookupRows", {Variant("QVNMA"), Variant("04"), Variant("QVNDEMO")});
    ASSERT_EQ(restricted.ArrayRef().ElementCount(), 2);
    EXPECT_EQ(restricted[0][0].ToString(), "ADMIN");
    EXPECT_EQ(restricted[1][0].ToString(), "U002");
    // A restriction whose only item matches nothing yields no rows, not the unrestricted list.
    db_->Execute("UPDATE ADMMA SET MA004 = 'QVNMA', MA005 = 'NOBODY' WHERE MA001 = 'ADMIN'");
    EXPECT_EQ(Call(*server, "GetLookupRows", {Variant("QVNMA"), Variant("04"), Variant("QVNDEMO")}).ArrayRef().ElementCount(), 0);
    // Clears the restriction again so the remaining calls run unrestricted.
    db_->Execute("UPDATE ADMMA SET MA004 = '', MA005 = ''");

    // GetMessage takes kind, number and an optional third argument; with "437" the English text
    // comes back. Kind "e" in lower case is accepted.
    EXPECT_EQ(Call(*server, "GetMessage", {Variant("E"), Variant("000037")}).ToString(), "必填栏位不可空白!");
    EXPECT_EQ(Call(*server, "GetMessage", {Variant("e"), Variant("000037"), Variant("437")}).ToString(), "A required field is empty!");
    // An unknown message number answers an empty string rather than raising an error.
    EXPECT_EQ(Call(*server, "GetMessage", {Variant("E"), Variant("999999")}).ToString(), "");
}

TEST_P(AppServer, JobMembersReachTheQueueAsTheConnectionsUser)
{
    auto server = Connect();
    EXPECT_EQ(Call(*server, "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")}).ToString(), "T1");
    EXPECT_EQ(Call(*server, "Request1", {JobArray("QVN", "ADMIN", "QVNDEMO"), Variant("PC01")}).ToString(), "T2");
    // Twelve arguments: element 0 is the ticket, and element 8 is a values row that the server
    // replaces with "done".
    std::vector<Variant> exec{Variant("T2"), Variant("VKLB58"), Variant(""), Variant("QVN"), Variant("ADMIN"),
                              Variant("VKLB58S.Class1"), Variant("B"), Variant("QVNDEMO"), Row({Variant("202401")}),
                              Variant(1), Variant("T20001"), Variant(3)};
    server->Invoke("ExecSvrDLL", CallKind::Method, exec);
    EXPECT_EQ(exec[8].ToString(), "done");  // the values come back by reference
    Call(*server, "UpdateStatus1", {Variant("T2"), Variant("finished"), Variant(Now())});
    // Each queue operation is recorded with the connection's user: Request submits, Request1
    // registers with the computer name, ExecSvrDLL runs with the ticket and element 10, and
    // UpdateStatus1 reports the status.
    EXPECT_EQ(jobs_->calls, (std::vector<std::string>{"Submit ADMIN VKLB58", "Register ADMIN VKLB58 PC01",
                                                      "Run ADMIN T2 T20001", "Status ADMIN T2 finished"}));

    // With a failure set, Request raises an EOleError carrying that text, and ErrorDescript then
    // repeats it.
    jobs_->failure = "queue is full";
    EXPECT_EQ(ErrorOf<EOleError>([&] { Call(*server, "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")}); }), "queue is full");
    EXPECT_EQ(Call(*server, "ErrorDescript", {}).ToString(), "queue is full");
}

TEST_P(AppServer, WithTheJobQueueJobsAreStoredForTheConnectionsUserAndRefusalsExplained)
{
    TJobSetup setup;
    setup.ConnectionString = ConnectionString();
    Restart(QueueSessionJobs(setup));
    auto server = Connect();

    const std::string queued = Call(*server, "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")}).ToString();
    // On "ERROR", the assertion message carries ErrorDescript's reason.
    ASSERT_NE(queued, "ERROR") << Call(*server, "ErrorDescript", {}).ToString();
    const std::string direct = Call(*server, "Request1", {JobArray("QVN", "ADMIN", "QVNDEMO"), Variant("PC01")}).ToString();
    ASSERT_NE(direct, "ERROR") << Call(*server, "ErrorDescript", {}).ToString();
    // Reporting a status on the job from Request1 moves it to Reported, as checked below.
    Call(*server, "UpdateStatus1", {Variant(direct), Variant("finished"), Variant(Now())});

    // Reads the stored jobs directly as ADMIN of company QVN, bypassing the server.
    TJobDesk desk(setup, TJobCaller{"ADMIN", "QVN"});
    const auto job = desk.GetJob(queued);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->UserID, "ADMIN");
    // A Request job waits as Queued; the Request1 job keeps the computer name it was registered
    // with.
    EXPECT_EQ(job->State, TJobState::Queued);
    const auto reported = desk.GetJob(direct);
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(reported->State, TJobState::Reported);
    EXPECT_EQ(reported->ComputerName, "PC01");

    // A job the queue cannot take answers "ERROR" and the reason follows.
    Variant broken = JobArray("QVN", "ADMIN", "QVNDEMO");
    broken[0][10] = Variant("soon");
    EXPECT_EQ(Call(*server, "Request", {broken}).ToString(), "ERROR");
    EXPECT_NE(Call(*server, "ErrorDescript", {}).ToString(), "");
}

// Calls that act for someone else or carry arguments of another shape are
// refused before anything is read or written; the connection goes on.
TEST_P(AppServer, CallsForAnotherUserOrCompanyAndMisshapenArgumentsAreRefused)
{
    auto server = Connect();
    // A LoadTable row naming user OTHER instead of the logged-in ADMIN.
    const Variant other = Row({Variant("OTHER"), Variant("VKLB58")});
    struct Case {
        const char* member;
        std::vector<Variant> args;
        const char* error;
    };
    // Each case names the member, its arguments and the exact refusal text. The first group acts
    // for another user, company or database; the rest have the wrong shape.
    const Case cases[] = {
        {"LoadTable", {other}, "LoadTable: user \"OTHER\" is not the user of this connection"},
        {"GetPower", {Row({Variant("ZZZDB"), Variant("ADMIN"), Variant("VKLB58"), Variant("")})},
         "GetPower: company database \"ZZZDB\" is not the one of this connection"},
        {"GetPower", {Row({Variant("QVNDEMO"), Variant("U001"), Variant("VKLB58"), Variant("")})},
         "GetPower: user \"U001\" is not the user of this connection"},
        {"InsertConTable",
         {Row({Variant("x"), Variant("U001"), Variant("20240131"), Variant("VKLB58"), Variant(""), Variant(""), Variant(true)})},
         "InsertConTable: user \"U001\" is not the user of this connection"},
        {"DeleteConTable", {Row({Variant("x"), Variant("U001"), Variant("VKLB58")})},
         "DeleteConTable: user \"U001\" is not the user of this connection"},
        {"ChangeConName", {Row({Variant("x"), Variant("ADMIN"), Variant("VKLB58")}), Row({Variant("y"), Variant("U001"), Variant("VKLB58")})},
         "ChangeConName: user \"U001\" is not the user of this connection"},
        {"Request", {JobArray("QVN", "U001", "QVNDEMO")}, "Request: user \"U001\" is not the user of this connection"},
        {"Request1", {JobArray("ZZZ", "ADMIN", "QVNDEMO"), Variant("PC")},
         "Request1: company \"ZZZ\" is not the company of this connection"},
        {"GetSysInfo", {Variant("ZZZ")}, "GetSysInfo: company \"ZZZ\" is not the company of this connection"},
        {"CheckValue", {Variant("ADMMB"), Variant("01"), Variant("ZZZDB"), Row({Variant("VKLB58")}), Variant()},
         "CheckValue: company database \"ZZZDB\" is not the one of this connection"},
        {"CheckValue",
         {Variant("GENES"), Variant("01"), Variant("QVNDEMO"), Row({Variant("x"), Variant("U001"), Variant("VKLB58")}), Variant()},
         "CheckValue: user \"U001\" is not the user of this connection"},
        // shapes
        {"LoadTable", {Variant("ADMIN")}, "LoadTable: expects [user, program]"},
        {"LoadTable", {}, "LoadTable: expects 1 arguments, got 0"},
        {"LoadTable", {Row({Variant("ADMIN"), Row({})})}, "LoadTable: expects [user, program]"},
        {"GetPower", {Row({Variant("QVNDEMO"), Variant("ADMIN")})}, "GetPower: expects [company database, user, program, text]"},
        {"InsertConTable",
         {Row({Variant("x"), Variant("ADMIN"), Variant("20240131"), Variant("VKLB58"), Variant(""), Variant(""), Variant("maybe")})},
         "InsertConTable: expects [name, user, date, program, property list, values, overwrite]"},
        {"Request", {Variant("VKLB58")},
         "Request: expects a job array [header, captions, values] whose header names company, user and database"},
        {"Request", {Row({Row({Variant("VKLB58")}), Row({}), Row({})})},
         "Request: expects a job array [header, captions, values] whose header names company, user and database"},
        {"UpdateStatus1", {Variant("T1"), Variant("ok"), Variant("yesterday")}, "UpdateStatus1: the time must be a date"},
        {"ExecSvrDLL", {Variant("T1")}, "ExecSvrDLL: expects 12 arguments, got 1"},
        {"CheckValue", {Variant("ADMMB"), Variant("01"), Variant("QVNDEMO"), Variant("VKLB58"), Variant()},
         "CheckValue: the keys must be a one-dimensional array"},
        {"GetRecords", {Variant("pvdOther")}, "GetRecords: there is no provider \"pvdOther\""},
        {"GetFileList", {Variant("vklb58s.so")}, "GetFileList: expects [file name]"},
        {"GetFileList", {Row({Variant("vklb58s.so"), Variant("tqvform.lng")})}, "GetFileList: expects [file name]"},
        {"GetLookupRows", {Variant("ADMMA"), Variant("01"), Variant("QVNDEMO")},
         "No master data of table \"ADMMA\" with kind \"01\""},
    };
    for (const Case& c : cases) {
        // A copy per call, since Invoke may write into the arguments.
        std::vector<Variant> args = c.args;
        EXPECT_EQ(ErrorOf<EOleError>([&] { server->Invoke(c.member, CallKind::Method, args); }), c.error) << c.member;
    }
    EXPECT_TRUE(jobs_->calls.empty());
    // An unknown member is refused with the same exception type.
    EXPECT_THROW(Call(*server, "NoSuchMember", {}), EOleError);
    // The connection still answers after all those refusals.
    EXPECT_EQ(Call(*server, "GetMessage", {Variant("E"), Variant("000006")}).ToString(), "无法连接应用服务器!");
}

int SilentClient(int port)
{
    // Opens a plain loopback TCP connection that never sends a login. The test holds the
    // descriptor open and closes it at the end.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

TEST_P(AppServer, SilentClientsAndClientsThatLeaveMidCallDoNotStopOthers)
{
    // Opened first and kept open until the end, so every later client is served while this one
    // sends nothing.
    const int silent = SilentClient(server_->Port());

    // entered signals that the first submission is inside the queue, and release lets it continue.
    // held makes only the first submission wait, so the retry and later submissions go straight
    // through.
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held{false};
    jobs_->beforeSubmit = [&] {
        if (held.exchange(true)) return;  // only the first submission waits
        entered.set_value();
        released.wait();
    };
    {
        // Connects with its own TTcpTimeouts; the held submission outlasts that connection's
        // deadline.
        auto leaving = Connect({"QVN", "ADMIN", kPassword}, TTcpTimeouts{10'000, 200});
        // Runs on another thread because the call blocks while the submission is held.
        auto call = std::async(std::launch::async, [&] {
            return ErrorOf<Exception>([&] { Call(*leaving, "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")}); });
        });
        // Continues only once the first submission is being held inside beforeSubmit.
        entered.get_future().wait();
        // Its deadline passed: the client gave up on that connection and sent the
        // submission once more on a new one, under the same key, which was answered.
        EXPECT_EQ(call.get(), "<no error>");
    }
    // Meanwhile and afterwards another client is served.
    auto other = Connect();
    // Another client is served while the first submission is still held.
    EXPECT_EQ(Call(*other, "GetMessage", {Variant("E"), Variant("000006"), Variant("437")}).ToString(),
              "Cannot connect to the application server!");
    // Lets the held submission finish and drops the silent connection; a later submission still
    // gets a ticket starting with T.
    release.set_value();
    close(silent);
    EXPECT_EQ(Call(*other, "Request", {JobArray("QVN", "ADMIN", "QVNDEMO")}).ToString().rfind("T", 0), 0u);
}

// Instantiates the suite once for each database kind the macro supplies.
QVN_INSTANTIATE_DB_TEST(AppServer);

}  // namespace
}  // namespace qvn::test
