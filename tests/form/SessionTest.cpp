/*
 * Tests the session a TfrmTestGene sets up. It fetches its services from the server manager, loads
 * system parameters through the counter, converts fetched text between code pages and picks a
 * server address. It also creates the application server in process or remotely, checks masters
 * through the validator, reads rights and a data limit from the power answer, and wires a scheme
 * dataset's fields. The fixture answers the three service members and a two-entry system table.
 * Tests that register the application server rely on the destructor to unregister it.
 */
#include <gtest/gtest.h>

#include "form/FormFixture.h"
#include "form/ReadyFixture.h"
#include "platform/CodePage.h"
#include "remote/InProcessTransport.h"
#include "remote/SimpleObjectBroker.h"
#include "support/ProcessState.h"
#include "data/ClientDataSet.h"
#include "util/Fields.h"

namespace qvn::test {
namespace {

class SessionTest : public FormTest {
protected:
    SessionTest()
    {
        manager->Answer("Com_Counter", Variant(DispatchPtr(counter)));
        manager->Answer("Com_Validator", Variant(DispatchPtr(validator)));
        manager->Answer("Com_F2Window", Variant(DispatchPtr(f2)));
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "1"}, {"QVN002", "ACME"}}));
    }
    // Unregistering in the destructor keeps a server registered by one test from reaching the
    // next.
    ~SessionTest() override { UnregisterInProcessServer(kAppServerName); }

    std::shared_ptr<RecordingDispatch> counter = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> validator = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> f2 = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> appServer = RecordingDispatch::Make();
};

TEST_F(SessionTest, ServicesComeFromTheServerManagerOnce)
{
    auto* form = MakeForm<TfrmTestGene>();
    form->SetCompanyCode("C01");
    form->InitComServices();
    form->InitF2Window();
    // Only two members are read: InitF2Window asks for Com_F2Window only once the option flag is
    // set, and each service is fetched once.
    EXPECT_EQ(manager->Members(), (std::vector<std::string>{"Com_Counter", "Com_Validator"}));
    // The system table is requested for the form's company code.
    EXPECT_EQ(counter->CallsTo("GetSysInfo").at(0).args, std::vector<Variant>{Variant("C01")});
    EXPECT_EQ(form->CompanyName(), "ACME");
    EXPECT_EQ(form->GetSysParam("sys001"), "1");  // names in any case
    EXPECT_TRUE(form->F2Service().IsEmpty());      // not wanted without option flag 4
    // With the flag set, the same InitF2Window call now fetches and keeps the F2 service.
    form->SetOptionFlags(TfrmBaseGene::kWantsF2Service);
    form->InitF2Window();
    EXPECT_EQ(form->F2Service().ToDispatch(), f2);
}

TEST_F(SessionTest, AFailingServiceFetchLeavesThatServiceUnassigned)
{
    // Both fetches raise, and every later call that needs a service returns an empty, false or ""
    // result instead of failing.
    manager->Raise("Com_Validator", "no validator");
    manager->Raise("Com_Counter", "no counter");
    auto* form = MakeForm<TfrmTestGene>();
    form->InitComServices();
    EXPECT_TRUE(form->CounterService().IsEmpty());
    EXPECT_TRUE(form->ValidatorService().IsEmpty());
    EXPECT_EQ(form->GetSysParam("QVN002"), "");
    Variant params, result;
    EXPECT_TRUE(form->GetServerSetting("x", params).IsEmpty());
    EXPECT_FALSE(form->CheckMaster("ADMMB", "01", VarArrayOf({Variant("VKLB58")}), result, false));
}

TEST_F(SessionTest, SystemInfoThatFailsOrIsMalformedKeepsTheCounterService)
{
    // The answers are a string, a one-element array and Null, none of them a two-row table. The
    // company name stays empty, but the counter is still kept.
    const Variant answers[] = {Variant("not an array"), VarArrayOf({Variant("Sys001")}), Variant::Null()};
    for (const Variant& answer : answers) {
        counter->Answer("GetSysInfo", answer);
        auto* form = MakeForm<TfrmTestGene>();
        form->InitComServices();
        EXPECT_EQ(form->CounterService().ToDispatch(), counter) << VarDebugText(answer);
        EXPECT_EQ(form->CompanyName(), "");
        FreeComponent(form);
    }
    // A raising GetSysInfo also leaves the counter assigned.
    counter->Raise("GetSysInfo", "table locked");
    auto* form = MakeForm<TfrmTestGene>();
    form->InitComServices();
    EXPECT_EQ(form->CounterService().ToDispatch(), counter);
}

TEST_F(SessionTest, AReloadOfSystemParametersDropsStaleValues)
{
    auto* form = MakeForm<TfrmTestGene>();
    form->InitComServices();
    ASSERT_EQ(form->GetSysParam("QVN002"), "ACME");
    // After the answer changes, lookups see only the new table. QVN002 is gone and SYS001 reads 3,
    // so nothing of the first load survives.
    counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "3"}}));
    EXPECT_EQ(form->GetSysParam(""), "");
    EXPECT_EQ(form->GetSysParam("QVN002"), "");
    EXPECT_EQ(form->GetSysParam("SYS001"), "3");
}

TEST_F(SessionTest, ProductCategoryCaptionsStandInForMissingValues)
{
    struct Case {
        const char* uiCodePage;
        const char* name;
        const char* caption;
    };
    // The counter was never fetched here, so these names have no value. Their captions depend on
    // the UI code page: 936 gives one text, 437 another. Names match in any case, and SYS011 has
    // no caption, so it returns "".
    const Case cases[] = {{"936", "SYS009", "商品分类方式三"}, {"437", "SYS009", "Inv.Cate.3"},
                          {"936", "sys007", "商品分类方式一"}, {"437", "SYS010", "Inv.Cate.4"},
                          {"936", "SYS011", ""}};
    for (const Case& c : cases) {
        WriteClientIni(c.uiCodePage, "");
        auto* form = MakeForm<TfrmTestGene>();
        EXPECT_EQ(form->GetSysParam(c.name), c.caption) << c.uiCodePage << " " << c.name;
        FreeComponent(form);
    }
}

TEST_F(SessionTest, ValuesFetchedBeforeTheFormIsConvertedArriveConverted)
{
    ScopedProcessCodePage codePage(CP_BIG5);
    // UI 936 over database 950 makes GetDataConversion return 1, as asserted below.
    install.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\nDBCodePage=950\n");
    counter->Answer("GetSysInfo", SysInfoOf({{"QVN002", "\xC0\xB3\xA5\x49"}}));  // Big5 in the database
    auto* form = MakeForm<TfrmTestGene>();
    ASSERT_EQ(form->GetDataConversion(), 1);
    form->InitComServices();
    ASSERT_FALSE(form->Converted());
    // The company name is converted from the database code page when it is fetched, before the
    // form's own conversion has run.
    EXPECT_EQ(form->CompanyName(), "应付");
}

TEST_F(SessionTest, ConnectServerTakesTheFirstConfiguredServer)
{
    // ComputerName is a ';'-separated list, and the first entry is used along with ServerPort.
    WriteClientIni("936", "[Server Information]\nComputerName=10.0.0.5;10.0.0.6\nServerPort=300\n");
    auto* form = MakeForm<TfrmTestGene>();
    ASSERT_EQ(form->MainMidas->ObjectBroker(), form->ObjBroker);
    EXPECT_TRUE(form->ConnectServer(form->MainMidas));
    EXPECT_EQ(form->MainMidas->Address(), "10.0.0.5");
    EXPECT_EQ(form->MainMidas->Port(), 300);
    // Before the call the connection used the form's broker; connecting to an explicit address
    // clears it.
    EXPECT_EQ(form->MainMidas->ObjectBroker(), nullptr);
}

TEST_F(SessionTest, ConnectServerWithoutServerListKeepsTheStoredAddress)
{
    // An empty server list still succeeds and keeps the address already on the connection.
    WriteClientIni("936", "[Server Information]\nComputerName=\n");
    auto* form = MakeForm<TfrmTestGene>();
    form->MainMidas->SetAddress("10.1.1.1");
    EXPECT_TRUE(form->ConnectServer(form->MainMidas));
    EXPECT_EQ(form->MainMidas->Address(), "10.1.1.1");
}

TEST_F(SessionTest, ConnectServerAfterAnEarlierMessageRecordsItOnce)
{
    auto* form = MakeForm<TfrmTestGene>();
    robot.ExpectErrorDialog();
    form->ShowMessageString("E;000038");
    // An earlier error makes ConnectServer fail. The code is recorded and the dialog shown only
    // once, and no address is set.
    EXPECT_FALSE(form->ConnectServer(form->MainMidas));
    EXPECT_EQ(form->MessageCodes(), "E;000038; ");
    EXPECT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_EQ(form->MainMidas->Address(), "");
}

TEST_F(SessionTest, TheLoopbackAddressCreatesTheServerInProcess)
{
    // Only the exact loopback text creates the server in process through the registered class, so
    // the connection itself stays unconnected.
    RegisterOleClass(kAppServerName, [this] { return DispatchPtr(appServer); });
    auto* form = MakeForm<TfrmTestGene>();
    form->MainMidas->SetAddress("127.0.0.1");
    form->MainMidas->SetServerName(kAppServerName);
    EXPECT_TRUE(form->CreateRemoteServer());
    EXPECT_TRUE(form->LocalServer());
    EXPECT_FALSE(form->MainMidas->Connected());
    EXPECT_EQ(form->RemoteServer().ToDispatch(), appServer);
    EXPECT_EQ(form->MainMidas->AppServer().ToDispatch(), appServer);
    UnregisterOleClass(kAppServerName);
}

TEST_F(SessionTest, AnyOtherAddressConnects)
{
    RegisterInProcessServer(kAppServerName, appServer);
    for (const char* address : {"10.0.0.5", "localhost", "127.0.0.1 "}) {
        auto* form = MakeForm<TfrmTestGene>();
        form->MainMidas->SetAddress(address);
        form->MainMidas->SetServerName(kAppServerName);
        EXPECT_TRUE(form->CreateRemoteServer()) << address;
        EXPECT_FALSE(form->LocalServer()) << address;
        EXPECT_TRUE(form->MainMidas->Connected()) << address;
        EXPECT_EQ(form->RemoteServer().ToDispatch(), appServer) << address;
        FreeComponent(form);
    }
}

TEST_F(SessionTest, AnUnreachableServerIsRecordedAndRefused)
{
    auto* form = MakeForm<TfrmTestGene>();
    form->MainMidas->SetAddress("10.0.0.5");
    form->MainMidas->SetServerName("Nobody.Home");
    // An unknown server name records E;-1 with the name in the text.
    EXPECT_FALSE(form->CreateRemoteServer());
    EXPECT_EQ(form->MessageCodes(), "E;-1; ");
    EXPECT_NE(form->MessageTexts().find("Nobody.Home"), std::string::npos);
    form->MainMidas->SetAddress("127.0.0.1");
    // Loopback fails too, because no class is registered under that name, and the remote server
    // stays empty.
    EXPECT_FALSE(form->CreateRemoteServer());
    EXPECT_TRUE(form->RemoteServer().IsEmpty());
}

TEST_F(SessionTest, CheckMasterPassesEditionLimitAndKeysInOrder)
{
    // CheckValue's result is written back through its argument 4.
    validator->Answer("CheckValue", Variant(true)).WriteBack("CheckValue", 4, VarArrayOf({Variant("Batch job")}));
    validator->Answer("ProductID", Variant()).Answer("BaseLimited", Variant());
    auto* form = MakeForm<TfrmTestGene>();
    form->InitComServices();
    Variant result;
    EXPECT_TRUE(form->CheckMaster("ADMMB", "01", VarArrayOf({Variant("VKLB58")}), result, false));
    EXPECT_EQ(result, VarArrayOf({Variant("Batch job")}));
    // The call order is ProductID, then BaseLimited, then CheckValue. ProductID is a property put
    // of 3, and CheckValue gets the table, the code and the keys in arguments 0, 1 and 3.
    EXPECT_EQ(validator->Members(), (std::vector<std::string>{"ProductID", "BaseLimited", "CheckValue"}));
    EXPECT_EQ(validator->Calls()[0].kind, CallKind::PropertyPut);
    EXPECT_EQ(validator->Calls()[0].args, std::vector<Variant>{Variant(3)});
    const RecordedCall& check = validator->Calls()[2];
    EXPECT_EQ(check.args[0], Variant("ADMMB"));
    EXPECT_EQ(check.args[1], Variant("01"));
    EXPECT_EQ(check.args[3], VarArrayOf({Variant("VKLB58")}));
}

TEST_F(SessionTest, CheckMasterQueriesAndSurvivesAFailingValidator)
{
    // Raising property puts do not stop the check.
    validator->Raise("ProductID", "read-only").Raise("BaseLimited", "read-only");
    validator->Answer("QueryData", Variant(1));
    auto* form = MakeForm<TfrmTestGene>();
    form->InitComServices();
    Variant result;
    // With the last argument true, the check goes through QueryData, called once.
    EXPECT_TRUE(form->CheckMaster("PMSMA", "11", Variant("x"), result, true));
    EXPECT_EQ(validator->CallsTo("QueryData").size(), 1u);
    validator->Raise("QueryData", "deadlock");
    // A raising QueryData makes the check return false.
    EXPECT_FALSE(form->CheckMaster("PMSMA", "11", Variant("x"), result, true));
}

TEST_F(SessionTest, RightsTextAndDataLimitFromThePowerAnswer)
{
    struct Case {
        const char* rights;
        bool flag7;
        bool flag8;
    };
    // The rights text is the fourth comma-separated field of answer element 1. Its seventh 'Y'
    // sets flag 7 and its eighth sets flag 8, and a five-character text sets neither.
    const Case cases[] = {{"YYYYYYYN", true, false}, {"YYYYY", false, false}, {"NNNNNNNY", false, true}};
    for (const Case& c : cases) {
        auto* form = MakeForm<TfrmTestGene>();
        const Variant answer = VarArrayOf({Variant(), Variant(std::string("a,b,c,") + c.rights + ",e,f"), Variant(),
                                           Variant(), Variant("VENDOR"), VarArrayOf({Variant(1), Variant("S01")})});
        EXPECT_TRUE(form->ApplyPower(answer)) << c.rights;
        EXPECT_EQ(form->RightsFlag7(), c.flag7) << c.rights;
        EXPECT_EQ(form->RightsFlag8(), c.flag8) << c.rights;
        // The data limit joins the name in element 4 and the items in element 5, with the \x03
        // byte after each part: "VENDOR", "1", "S01".
        EXPECT_EQ(WideToAnsi(form->DataLimit()), "VENDOR\x03" "1\x03S01\x03");
        // The AfterLoadPower hook runs once after a successful apply.
        EXPECT_EQ(form->log, std::vector<std::string>{"AfterLoadPower"});
        FreeComponent(form);
    }
}

TEST_F(SessionTest, AUserWithoutARestrictionHasAnEmptyOne)
{
    const Variant good = VarArrayOf({Variant(), Variant("a,b,c,YYYYYYYY"), Variant(), Variant(), Variant("VENDOR"),
                                     VarArrayOf({Variant(0)})});
    struct Case {
        const char* what;
        int index;
        Variant value;
        bool flag7;
        const char* limit;
    };
    // An empty, Null or array name leaves only an empty name part. Items that are not an array
    // give "0", the same as the good answer's [0]. A Null rights text clears flag 7. None of these
    // records a message.
    const Case cases[] = {
        {"an empty name", 4, Variant(""), true, "\x03" "0\x03"},
        {"a Null name", 4, Variant::Null(), true, "\x03" "0\x03"},
        {"items that are no array", 5, Variant::Null(), true, "VENDOR\x03" "0\x03"},
        {"a rights text that is none", 1, Variant::Null(), false, "VENDOR\x03" "0\x03"},
        {"a name that is an array", 4, VarArrayOf({Variant("x")}), true, "\x03" "0\x03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Variant answer = good;
        answer[c.index] = c.value;
        auto* form = MakeForm<TfrmTestGene>();
        EXPECT_TRUE(form->ApplyPower(answer));
        EXPECT_EQ(form->RightsFlag7(), c.flag7);
        EXPECT_EQ(WideToAnsi(form->DataLimit()), c.limit);
        EXPECT_EQ(form->MessageCodes(), "");
        EXPECT_EQ(form->log, std::vector<std::string>{"AfterLoadPower"});
        FreeComponent(form);
    }
}

TEST_F(SessionTest, AMalformedPowerAnswerFailsClosed)
{
    // The answers are empty, a string, arrays of one or five elements, and a two-dimensional
    // array. Each one fails with E;-1, sets no flags, leaves an empty limit and skips the hook.
    const Variant answers[] = {Variant(), Variant("YYYY"), VarArrayOf({Variant("a,b,c,YYYYYYYY")}),
                               VarArrayOf({Variant(), Variant("a,b,c,YYYYYYYY"), Variant(), Variant(), Variant("V")}),
                               VarArrayCreate(VarBound{0, 5}, VarBound{0, 1})};
    for (const Variant& answer : answers) {
        auto* form = MakeForm<TfrmTestGene>();
        EXPECT_FALSE(form->ApplyPower(answer)) << VarDebugText(answer);
        EXPECT_FALSE(form->RightsFlag7());
        EXPECT_TRUE(form->DataLimit().IsEmpty());
        EXPECT_EQ(form->MessageCodes(), "E;-1; ");
        EXPECT_TRUE(form->log.empty());
        FreeComponent(form);
    }
}

TEST_F(SessionTest, ServerSettingsGoThroughTheCounterWithTheCompany)
{
    // GetCounter returns the setting and writes the in/out parameters back through its argument 1.
    counter->Answer("GetCounter", Variant("42")).WriteBack("GetCounter", 1, Variant("out"));
    auto* form = MakeForm<TfrmTestGene>();
    form->InitComServices();
    Variant params("in");
    EXPECT_EQ(form->GetServerSetting("sqlType", params), Variant("42"));
    EXPECT_EQ(params, Variant("out"));
    const RecordedCall call = counter->CallsTo("GetCounter").at(0);
    // The setting name goes out upper-cased. Argument 2 is a two-element array of empty strings.
    EXPECT_EQ(call.args[0], Variant("SQLTYPE"));
    EXPECT_EQ(call.args[2], VarArrayOf({Variant(""), Variant("")}));
    counter->Raise("GetCounter", "refused");
    // A raising GetCounter gives an empty result.
    EXPECT_TRUE(form->GetServerSetting("sqlType", params).IsEmpty());
}

}  // namespace
}  // namespace qvn::test

namespace qvn::test {
namespace {

// A form with a scheme dataset of its own fields, as a stored form has them.
class TfrmWithSchemeFields : public TfrmBaseGene {
public:
    // The three fields are a string field with a label, an integer field with a label, and a
    // string field with its own OnGetText handler.
    explicit TfrmWithSchemeFields(TComponent* owner) : TfrmBaseGene(owner)
    {
        name = new TClientField(this, ClientDataSet1, "SCONDITION");
        name->SetDisplayLabel("方案名称");
        count = new TClientField(this, ClientDataSet1, "NCONDITION", ftInteger);
        count->SetDisplayLabel("编号");
        owned = new TClientField(this, ClientDataSet1, "CREATOR");
        owned->OnGetText = TFieldGetTextEvent::From([](TField*, std::string& text, bool) { text = "own"; });
    }
    TClientField* name;
    TClientField* count;
    TClientField* owned;
};

TEST_F(SessionTest, SchemeFieldsShowTheirLabelsAndTextsInTheInterfaceCodePage)
{
    WriteClientIni("950", "");
    auto* form = MakeForm<TfrmWithSchemeFields>();
    // UI code page 950 makes GetUIConversion return 2.
    ASSERT_EQ(form->GetUIConversion(), 2);
    // The labels are converted from GB to Big5 once the form is made.
    EXPECT_EQ(form->name->DisplayLabel(), form->QvConverter()->GBToBig5("方案名称"));
    EXPECT_EQ(form->count->DisplayLabel(), form->QvConverter()->GBToBig5("编号"));
    EXPECT_TRUE(form->name->OnGetText.Assigned());
    // The string field gets both text handlers for conversion; the integer field gets none.
    EXPECT_TRUE(form->name->OnSetText.Assigned());
    EXPECT_FALSE(form->count->OnGetText.Assigned()) << "numbers need no conversion";
    std::string text;
    form->owned->OnGetText(form->owned, text, true);
    // Where a field already has a handler, conversion does not replace it.
    EXPECT_EQ(text, "own") << "a handler of the program's own stays";
    // The scheme dataset is wired to the provider pvdConSave on the main connection, with index
    // Index1.
    EXPECT_EQ(form->ClientDataSet1->ProviderName(), "pvdConSave");
    EXPECT_EQ(form->ClientDataSet1->RemoteServer(), form->MainMidas);
    EXPECT_EQ(form->ClientDataSet1->IndexName(), "Index1");
}

}  // namespace
}  // namespace qvn::test
