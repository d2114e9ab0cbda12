/*
 * Tests that drive the server manager through its dispatch members against the suite's running
 * server, in the shapes the program forms use. Members are reached with Call, Get and Set, and
 * services such as Com_Counter, Com_Validator and Com_F2Window come from the fixture's Service.
 * The lookup and date windows are modal, so each test registers the robot's handler with
 * OnNextModalForm before the call that opens the window, and the handler closes it. Some tests
 * stop and restart the suite or change the code page on the shared manager, so steps within a test
 * depend on their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "support/ZentorFixture.h"
#include "InputDayWindow.h"
#include "LookupWindow.h"
#include "db/Database.h"
#include "platform/CodePage.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "remote/TlsCertificates.h"
#include "util/DateText.h"
#include "util/TextUtils.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/ListView.h"
#include "vcl/Messages.h"

namespace qvn::test {
namespace {

// The value of a system parameter in GetSysInfo's answer; "" when missing.
std::string ParamOf(const Variant& info, const char* name)
{
    // Row 0 of the two-dimensional answer holds the names and row 1 the values, each column one
    // parameter. The first matching column wins. Running off the high bound gives the empty
    // string, so a missing parameter reads as "" rather than failing.
    for (int c = info.LowBound(2); c <= info.HighBound(2); ++c)
        if (info(0, c).ToString() == name) return info(1, c).ToString();
    return {};
}

// Builds a data restriction packed with its table name: element 0 holds the key count and elements
// 1 to n hold the keys. Limit("QVNMA", {"U001"}) gives the array [1, "U001"] packed with "QVNMA".
WideString Limit(const char* table, std::initializer_list<const char*> keys)
{
    // Bounds 0 to keys.size() inclusive give one slot for the count plus one per key.
    Variant items = VarArrayCreate(0, static_cast<int>(keys.size()));
    items[0] = Variant(static_cast<int>(keys.size()));
    int i = 1;
    for (const char* key : keys) items[i++] = Variant(key);
    return PackVarArrayText(WideString::FromUtf8(table), items);
}

using ServerManager = ManagerTest;

TEST_F(ServerManager, MembersAnswerInTheShapesTheFormsRead)
{
    // The manager answers these fixed values without a login, as the test of a manager that is not
    // connected also shows.
    EXPECT_EQ(manager->Call("VersionType"), Variant(1));
    EXPECT_EQ(manager->Call("ProductID"), Variant(3));
    manager->Set("ProductID", Variant(5));
    EXPECT_EQ(manager->Get("ProductID"), Variant(5));
    // Two requests for the same service must compare equal, which shows the manager hands out one
    // object rather than a new one per request.
    EXPECT_EQ(Service("Com_Counter"), Service("Com_Counter"));  // one object, as the forms keep it
    EXPECT_TRUE(manager->Call("CallHelp", {VarArrayOf({Variant("VKL"), Variant("1B580000")})}).IsEmpty());

    DispatchPtr counter = Service("Com_Counter");
    const Variant info = counter->Call("GetSysInfo", {Variant("QVN")});
    // ParamOf indexes two dimensions, so the shape is asserted before any lookup.
    ASSERT_EQ(info.DimCount(), 2);
    EXPECT_EQ(ParamOf(info, "SYS030"), "202312");
    EXPECT_FALSE(ParamOf(info, "QVN002").empty());
    const Variant owner = VarArrayOf({Variant("QVN"), Variant("QVNDEMO")});
    // The owner array names the system and the database; with it, RESULTCONNECTSTRING answers the
    // suite's own connection string.
    EXPECT_EQ(counter->Call("GetCounter", {Variant("RESULTCONNECTSTRING"), VarArrayOf({Variant("")}), owner}),
              Variant(suite.ConnectionString()));
    // Statements are never run: the suite keeps no integration settings, so none is answered.
    const Variant portal = counter->Call(
        "GetCounter", {Variant("SIMPLESQL"),
                       VarArrayOf({Variant("SELECT MA003 FROM QVNINTMA WHERE MA001='Portal WS' "), Variant("MA003")}),
                       owner});
    ASSERT_TRUE(portal.IsArray());
    // A high bound below the low bound is how an empty array shows here, so the statement got no
    // rows.
    EXPECT_LT(portal.HighBound(), portal.LowBound());

    DispatchPtr validator = Service("Com_Validator");
    validator->Set("ProductID", Variant(3));
    validator->Set("BaseLimited", Variant(""));
    // The fifth element is passed by reference through Invoke. CheckValue fills it with the found
    // row, whose first field must be non-empty.
    Variant check[] = {Variant("ADMMB"), Variant("01"), Variant("QVNDEMO"), VarArrayOf({Variant("VKLB58")}), Variant()};
    EXPECT_EQ(validator->Invoke("CheckValue", CallKind::Method, check), Variant(true));
    ASSERT_TRUE(check[4].IsArray());
    EXPECT_FALSE(check[4][0].ToString().empty());  // the program's name
    // The last element starts as "old" so the test can see that a failed query empties it rather
    // than leaving it as it was.
    Variant query[] = {Variant("QVNMA"), Variant("01"), Variant("QVNDEMO"), VarArrayOf({Variant("NOBODY")}),
                       Variant("old")};
    EXPECT_EQ(validator->Invoke("QueryData", CallKind::Method, query), Variant(false));
    EXPECT_TRUE(query[4].IsEmpty());
}

TEST_F(ServerManager, MessagesComeInTheManagersCodePage)
{
    struct Case {
        const char* codePage;
        const char* type;
        const char* code;
        AnsiString text;
    };
    // The type letter is matched in either case, since "e" finds the message. Page 950 is not 437,
    // so it gets the Chinese text. An unknown code answers an empty string rather than raising.
    const Case cases[] = {
        {"936", "E", "000005", AnsiString("日期格式不正确!")},
        {"437", "E", "000005", "The date is not valid!"},
        {"437", "e", "000013", "The job could not be submitted! %s"},
        {"950", "E", "000005", AnsiString("日期格式不正确!")},  // any other page reads the Chinese text
        {"936", "X", "999999", ""},            // no such message
    };
    for (const Case& c : cases) {
        manager->Set("CodePage", Variant(c.codePage));
        const Variant text = manager->Call("GetMessage", {Variant(c.type), Variant(c.code)});
        EXPECT_EQ(text, Variant(c.text)) << c.codePage << " " << c.type << c.code;
    }
    // A manager starts in the process's code page.
    codePage.Set(437);
    TServerManager english(suite.Endpoint());
    EXPECT_EQ(english.Call("GetMessage", {Variant("E"), Variant("000005")}), Variant("The date is not valid!"));
}

// A manager speaks the client installation's language (UICodePage of its
// ZentorC.ini), as the program forms do: its messages, and its lookup
// window's title and headings. A missing or unreadable configuration leaves
// the process's code page.
TEST_F(ServerManager, TheClientInstallationsLanguageIsTheManagersLanguage)
{
    struct Case {
        const char* what;
        // A null configuration skips writing any ZentorC.ini for that case.
        const char* configuration;  // nullptr: no installation
        const char* codePage;
        AnsiString message;
        AnsiString title;
        AnsiString codeHeading;
        AnsiString nameHeading;
    };
    const Case cases[] = {
        {"English", "[CodePage]\nUICodePage=437\n", "437", "The date is not valid!", "Lookup", "Code", "Name"},
        {"GB", "[CodePage]\nUICodePage=936\n", "936", AnsiString("日期格式不正确!"), AnsiString("资料查询"),
         AnsiString("编号"), AnsiString("名称")},
        {"no installation", nullptr, "936", AnsiString("日期格式不正确!"), AnsiString("资料查询"), AnsiString("编号"),
         AnsiString("名称")},
        {"no code page", "[Server Information]\nComputerName=127.0.0.1\n", "936", AnsiString("日期格式不正确!"),
         AnsiString("资料查询"), AnsiString("编号"), AnsiString("名称")},
        {"not an ini file", "\x01\xFF[[\n=\n\x00UICodePage", "936", AnsiString("日期格式不正确!"),
         AnsiString("资料查询"), AnsiString("编号"), AnsiString("名称")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The installation object lives only for one iteration, so each case sees its own
        // configuration alone.
        std::unique_ptr<ZentorInstall> install;
        if (c.configuration != nullptr) {
            install = std::make_unique<ZentorInstall>();
            install->WriteFile("client/ZentorC.ini", c.configuration);
        }
        // The manager is created after the ini is written because the expected page differs per
        // case, so it must read the configuration when it starts.
        auto speaking = std::make_shared<TServerManager>(suite.Endpoint());
        EXPECT_EQ(speaking->Get("CodePage"), Variant(c.codePage));
        EXPECT_EQ(speaking->Call("GetMessage", {Variant("E"), Variant("000005")}), Variant(c.message));
        AnsiString title;
        std::vector<AnsiString> headings;
        // The handler runs inside F2GetData while the window is modal. It records the title and
        // the column captions and then cancels, which is why F2GetData answers empty.
        robot.OnNextModalForm([&](TCustomForm& form) {
            auto& window = dynamic_cast<TfrmLookupWindow&>(form);
            title = window.Caption();
            for (int i = 0; i < window.lvRows()->Columns()->Count(); ++i)
                headings.push_back(window.lvRows()->Columns()->Items(i)->Caption());
            robot.Click(window.btnCancel());
        });
        const DispatchPtr f2 = speaking->Call("Com_F2Window").ToDispatch();
        EXPECT_TRUE(f2->Call("F2GetData", {LookupRequest("QVNMA", "04", false)}).IsEmpty());
        EXPECT_EQ(title, c.title);
        // Asserted before headings[0] and headings[1] are read, so too few columns stop the case
        // instead of indexing past the end.
        ASSERT_GE(headings.size(), 2u);
        EXPECT_EQ(headings[0], c.codeHeading);
        EXPECT_EQ(headings[1], c.nameHeading);
    }
}

// The language put by a program follows into the lookup window at once.
TEST_F(ServerManager, TheLanguagePutIntoTheManagerReachesItsLookupWindow)
{
    // One lookup service is kept across both pages, so each change of CodePage must reach a window
    // that service opens afterwards.
    const DispatchPtr f2 = Service("Com_F2Window");
    for (const auto& [codePage, title] : {std::pair<const char*, AnsiString>{"437", "Lookup"}, {"936", AnsiString("资料查询")}}) {
        manager->Set("CodePage", Variant(codePage));
        AnsiString shown;
        robot.OnNextModalForm([&](TCustomForm& form) {
            shown = form.Caption();
            robot.Click(dynamic_cast<TfrmLookupWindow&>(form).btnCancel());
        });
        f2->Call("F2GetData", {LookupRequest("QVNMA", "04", false)});
        EXPECT_EQ(shown, title) << codePage;
    }
}

TEST_F(ServerManager, LookupWindowsShowTheServersRowsAndAnswerThePick)
{
    DispatchPtr f2 = Service("Com_F2Window");
    int shown = -1;
    AnsiString caption;
    // The handler captures work by value and the rest by reference. It records the row count and
    // caption before work acts, so they reflect the window as it opened.
    const auto pick = [&](Variant request, std::function<void(TfrmLookupWindow&)> work) {
        robot.OnNextModalForm([&, work](TCustomForm& form) {
            auto& window = dynamic_cast<TfrmLookupWindow&>(form);
            shown = window.lvRows()->Items()->Count();
            caption = window.Caption();
            work(window);
        });
        return f2->Call("F2GetData", {request});
    };

    // Typing the lowercase filter and pressing Enter picks the single matching row. The answer is
    // that row's four fields at indexes 0 to 3.
    const Variant single = pick(LookupRequest("QVNMA", "04", false), [&](TfrmLookupWindow& w) {
        robot.Type(w.edFilter(), "u002");
        robot.PressKey(w.edFilter(), VK_RETURN);
    });
    EXPECT_EQ(shown, 3);  // the seeded receivers
    EXPECT_EQ(caption, "资料查询");  // the window's own title, not the table's name
    ASSERT_TRUE(single.IsArray());
    EXPECT_EQ(single.HighBound(), 3);
    EXPECT_EQ(single[0], Variant("U002"));
    EXPECT_EQ(single[3], Variant("lisi@example.com"));

    // In multi-pick mode the answer is an array of rows, each row itself an array. The selection
    // here yields three rows, ADMIN through U002.
    const Variant multi = pick(LookupRequest("QVNMA", "04", true), [&](TfrmLookupWindow& w) {
        robot.Focus(w.lvRows());
        robot.PressKey(w.lvRows(), VK_DOWN);
        robot.PressKey(w.lvRows(), VK_END, {ssShift});
        robot.Click(w.btnOK());
    });
    ASSERT_TRUE(multi.IsArray());
    ASSERT_EQ(multi.HighBound(), 2);
    EXPECT_EQ(multi[0][0], Variant("ADMIN"));
    EXPECT_EQ(multi[2][0], Variant("U002"));

    // The field's current text chooses the row the window starts on.
    EXPECT_EQ(pick(LookupRequest("QVNMA", "04", false, "U001"), [&](TfrmLookupWindow& w) { robot.Click(w.btnOK()); })[0],
              Variant("U001"));
    // Cancel answers empty rather than an empty array.
    EXPECT_TRUE(pick(LookupRequest("QVNMA", "04", false), [&](TfrmLookupWindow& w) { robot.Click(w.btnCancel()); })
                    .IsEmpty());
}

TEST_F(ServerManager, LookupsShowTheRowsOfTheLoggedInUsersOwnRestriction)
{
    DispatchPtr f2 = Service("Com_F2Window");
    // Writes the restriction straight into ADMIN's ADMMA row (table in MA004, keys in MA005),
    // which is where the server takes the logged-in user's restriction from.
    const auto restrict = [&](const char* table, const char* keys) {
        OpenDatabase(suite.ConnectionString())
            ->Execute("UPDATE ADMMA SET MA004 = :T, MA005 = :K WHERE MA001 = 'ADMIN'",
                      {{"T", Variant(table)}, {"K", Variant(keys)}});
    };
    // What the client says its restriction is counts for nothing: an empty one, another user's,
    // another table's, a malformed one.
    const WideString sent[] = {WideString(), Limit("QVNMA", {"U002"}), Limit("PURMA", {"S001"}),
                               WideString::FromUtf8("QVNMA\x03" "many\x03U001")};
    struct Case {
        const char* table;
        const char* keys;
        std::vector<std::string> rows;
    };
    // The table name is matched without regard to case. Unknown keys such as NOBODY just select
    // nothing, and an empty key list or another table's restriction leaves all three rows.
    const Case cases[] = {
        {"qvnma", "U001,ADMIN", {"ADMIN", "U001"}},  // its table, whatever the case
        {"QVNMA", "U001,NOBODY", {"U001"}},
        {"PURMA", "S001", {"ADMIN", "U001", "U002"}},  // another table's restriction
        {"QVNMA", "", {"ADMIN", "U001", "U002"}},      // no items restricts nothing
        {"", "", {"ADMIN", "U001", "U002"}},           // a user without a restriction
    };
    for (const Case& c : cases) {
        restrict(c.table, c.keys);
        for (const WideString& limit : sent) {
            std::vector<std::string> shown;
            // This handler only reads the row captions and does not click anything; the expected
            // answer of F2GetData is still empty.
            robot.OnNextModalForm([&](TCustomForm& form) {
                TListItems* items = dynamic_cast<TfrmLookupWindow&>(form).lvRows()->Items();
                for (int i = 0; i < items->Count(); ++i) shown.push_back(items->Item(i)->Caption());
            });
            EXPECT_TRUE(f2->Call("F2GetData", {LookupRequest("QVNMA", "04", true, "", limit)}).IsEmpty());
            EXPECT_EQ(shown, c.rows) << c.table << "/" << c.keys << " sent " << limit.Utf8();
        }
    }
}

TEST_F(ServerManager, TheDataLimitSentHidesRowsFromChecks)
{

    DispatchPtr validator = Service("Com_Validator");
    // Unlike lookups, CheckValue honours the restriction the client sets through BaseLimited, so
    // U002 becomes invisible to checks.
    validator->Set("BaseLimited", Variant(WideToAnsi(Limit("QVNMA", {"U001"}))));
    const auto found = [&](const char* key) {
        Variant args[] = {Variant("QVNMA"), Variant("01"), Variant("QVNDEMO"), VarArrayOf({Variant(key)}), Variant()};
        const bool answer = validator->Invoke("CheckValue", CallKind::Method, args).ToBool();
        // The Boolean answer and the filled out-parameter must agree, so a found row always comes
        // back with data and a miss leaves it empty.
        EXPECT_EQ(answer, !args[4].IsEmpty()) << key;
        return answer;
    };
    EXPECT_TRUE(found("U001"));
    EXPECT_FALSE(found("U002"));
}

TEST_F(ServerManager, TheDatePickerAnswersTheChosenDayOrNothing)
{
    DispatchPtr f2 = Service("Com_F2Window");
    // ShowInputDay takes the array [flag, initial day, database] and answers the day as eight
    // digits, or "" when nothing is chosen.
    const auto pick = [&](const Variant& initial, std::function<void(TfrmInputDay&)> work) {
        robot.OnNextModalForm([work](TCustomForm& form) { work(dynamic_cast<TfrmInputDay&>(form)); });
        return f2->Call("ShowInputDay", {VarArrayOf({Variant(false), initial, Variant("QVNDEMO")})}).ToString();
    };
    // Down on 20240131 moves one day, across the month end to 20240201.
    EXPECT_EQ(pick(Variant("20240131"),
                   [&](TfrmInputDay& w) {
                       robot.PressKey(w.edDate(), VK_DOWN);
                       robot.PressKey(w.edDate(), VK_RETURN);
                   }),
              "20240201");
    EXPECT_EQ(pick(Variant("20240131"), [&](TfrmInputDay& w) { robot.PressKey(w.edDate(), VK_ESCAPE); }), "");
    // An initial value that is not a valid day, such as month 13, starts the picker on today,
    // which OK then returns.
    EXPECT_EQ(pick(Variant("2024-13"), [&](TfrmInputDay& w) { robot.Click(w.btnOK()); }), DateToYmd8(Today()));
    // Typing only "2024" over the field leaves an incomplete date, so OK answers "" instead of a
    // day.
    EXPECT_EQ(pick(Variant("20240131"),
                   [&](TfrmInputDay& w) {
                       robot.Type(w.edDate(), "2024");
                       robot.Click(w.btnOK());
                   }),
              "");
    EXPECT_EQ(f2->Call("GetPhrase", {Variant("ADMIN"), Variant("QVNDEMO"), Variant(0)}), Variant(""));
}

TEST_F(ServerManager, CallsOfAnotherShapeAreRefused)
{
    DispatchPtr f2 = Service("Com_F2Window");
    DispatchPtr counter = Service("Com_Counter");
    DispatchPtr validator = Service("Com_Validator");
    // Five empty elements, which is too short for a lookup request.
    Variant shortRequest = VarArrayCreate(0, 4);
    Variant badFlag = LookupRequest("QVNMA", "04", false);
    // Index 3 is the multi-pick flag, given a string where a Boolean is required.
    badFlag[3] = Variant("maybe");
    Variant arrayTable = LookupRequest("QVNMA", "04", false);
    arrayTable[0] = VarArrayOf({Variant("QVNMA")});
    const Variant owner = VarArrayOf({Variant("QVN"), Variant("QVNDEMO")});
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"request no array", [&] { f2->Call("F2GetData", {Variant("QVNMA")}); }},
        {"request too short", [&] { f2->Call("F2GetData", {shortRequest}); }},
        {"flag no Boolean", [&] { f2->Call("F2GetData", {badFlag}); }},
        {"table an array", [&] { f2->Call("F2GetData", {arrayTable}); }},
        {"unknown lookup", [&] { f2->Call("F2GetData", {LookupRequest("ADMMA", "01", false)}); }},
        {"day no array", [&] { f2->Call("ShowInputDay", {Variant("20240101")}); }},
        {"file list no array", [&] { manager->Call("GetFileList", {Variant("vklb58s.so")}); }},
        {"help of one element", [&] { manager->Call("CallHelp", {VarArrayOf({Variant("VKL")})}); }},
        {"message without code", [&] { manager->Call("GetMessage", {Variant("E")}); }},
        {"message code an array", [&] { manager->Call("GetMessage", {Variant("E"), VarArrayOf({Variant(1)})}); }},
        {"edition no number", [&] { manager->Set("ProductID", Variant("full")); }},
        {"unknown setting", [&] { counter->Call("GetCounter", {Variant("SOMESQL"), Variant(), owner}); }},
        {"statement no array", [&] { counter->Call("GetCounter", {Variant("SIMPLESQL"), Variant("SELECT 1"), owner}); }},
        {"another company", [&] {
             counter->Call("GetCounter", {Variant("RESULTCONNECTSTRING"), Variant(),
                                          VarArrayOf({Variant("OTHER"), Variant("QVNDEMO")})});
         }},
        {"check of four", [&] { validator->Call("CheckValue", {Variant("A"), Variant("01"), Variant("D"), Variant()}); }},
        {"unknown member", [&] { manager->Call("Com_Printer"); }},
        {"connect without port", [&] { manager->Call("Connect", {Variant("127.0.0.1")}); }},
    };
    // Every malformed call must raise EOleError specifically, not some other exception and not an
    // empty answer.
    for (const Case& c : cases) EXPECT_THROW(c.call(), EOleError) << c.what;
    // The manager still serves after every refusal.
    EXPECT_EQ(manager->Call("GetMessage", {Variant("E"), Variant("000005")}), Variant(AnsiString("日期格式不正确!")));
}

TEST_F(ServerManager, WithoutAReachableServerMembersRaiseTheReasonAndLaterCallsReconnect)
{
    TServerEndpoint closed = suite.Endpoint();
    closed.Port = ClosedPort();
    // Constructing against a closed port raises, so the manager logs in during construction.
    EXPECT_THROW(TServerManager{closed}, Exception);
    try {
        TServerManager refused(suite.Endpoint("wrong"));
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const Exception& e) {
        // The refusal's reason travels in the exception message.
        EXPECT_NE(e.Message().find("Login refused"), std::string::npos) << e.Message();
    }

    // Not connected: what needs the server raises, the rest answers.
    TServerManager alone;
    EXPECT_THROW(alone.Call("GetMessage", {Variant("E"), Variant("000005")}), EOleError);
    EXPECT_THROW(alone.Call("Com_Counter").ToDispatch()->Call("GetSysInfo", {Variant("QVN")}), EOleError);
    EXPECT_EQ(alone.Call("ProductID"), Variant(3));
    EXPECT_EQ(alone.Call("VersionType"), Variant(1));

    // The server goes away and comes back: the next call connects again.
    DispatchPtr counter = Service("Com_Counter");
    // The port is kept so the restart reuses it, letting the existing counter reconnect to the
    // same address on its next call.
    const int port = suite.Port();
    suite.Stop();
    // While the server is down both the manager and an already obtained service raise rather than
    // hang or answer empty.
    EXPECT_THROW(manager->Call("GetMessage", {Variant("E"), Variant("000005")}), Exception);
    EXPECT_THROW(counter->Call("GetSysInfo", {Variant("QVN")}), Exception);
    suite.Start(port);
    EXPECT_EQ(ParamOf(counter->Call("GetSysInfo", {Variant("QVN")}), "SYS030"), "202312");

    // Or it is told where the server is now.
    suite.Stop();
    // This time the restart gets a new port, so the manager must be told where to go through an
    // explicit Connect.
    suite.Start();
    manager->Call("Connect", {Variant("127.0.0.1"), Variant(suite.Port()), Variant("QVN"), Variant("ADMIN"),
                              Variant(kPassword)});
    EXPECT_EQ(manager->Call("GetMessage", {Variant("E"), Variant("000005")}), Variant(AnsiString("日期格式不正确!")));
}

TEST_F(ServerManager, LoggingInItselfItChecksATlsServerAgainstTheAuthorityItIsGiven)
{
    TempDir files;
    const TPemPair authority = MakeCertificateAuthority("authority", {-3600, 86400});
    const TPemPair certificate = MakeServerCertificate(authority, "qvserver", {"127.0.0.1"}, {-3600, 86400});
    const std::string authorityFile = files.Write("ca.crt", authority.Certificate);
    TQvServerConfig config;
    config.ConnectionString = suite.ConnectionString();
    // Port 0 leaves the choice of port to the server, and it is read back from secured.Port().
    config.Port = 0;
    config.Tls = {files.Write("server.crt", certificate.Certificate), files.Write("server.key", certificate.Key)};
    const TQvServer secured(config);
    const Variant address("127.0.0.1");
    const Variant port(secured.Port());

    // The sixth argument is the authority file used to check the server's certificate; with it the
    // login succeeds.
    manager->Call("Connect", {address, port, Variant("QVN"), Variant("ADMIN"), Variant(kPassword), Variant(authorityFile)});
    EXPECT_EQ(manager->Call("GetMessage", {Variant("E"), Variant("000005")}), Variant(AnsiString("日期格式不正确!")));
    try {
        // Without an authority the login is plain text, and the TLS-only server refuses it with
        // the quoted reason.
        manager->Call("Connect", {address, port, Variant("QVN"), Variant("ADMIN"), Variant(kPassword)});
        ADD_FAILURE() << "a plain-text login reached a TLS server";
    } catch (const EOleError& e) {
        EXPECT_NE(e.Message().find("accepts TLS connections only"), std::string::npos) << e.Message();
    }
}

TEST_F(ServerManager, AShellCreatesItByClassNameThroughTheClassTable)
{
    TempDir scratch;
    // The class table maps the manager's class name to its library, and QVN_CLASSES points the
    // shell's lookup at this file.
    const std::string table =
        scratch.Write("classes.ini", std::string("[Classes]\n") + kServerManagerClass + "=library:" QVN_SERVER_MANAGER_LIBRARY "\n");
    ScopedEnv classes("QVN_CLASSES", table);
    DispatchPtr created = CreateOleObject(kServerManagerClass);
    ASSERT_NE(created, nullptr);
    created->Call("Connect",
                  {Variant("127.0.0.1"), Variant(suite.Port()), Variant("QVN"), Variant("ADMIN"), Variant(kPassword)});
    // A manager created through the class table obeys CodePage like one built directly, answering
    // in English for 437.
    created->Set("CodePage", Variant("437"));
    EXPECT_EQ(created->Call("GetMessage", {Variant("E"), Variant("000005")}), Variant("The date is not valid!"));
}

}  // namespace
}  // namespace qvn::test
