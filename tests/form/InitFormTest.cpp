/*
 * Checks how TfrmBaseGene starts through InitForm against ReadyFormTest's recording services. It
 * covers the login, program and server values a started form holds, and how the program ID comes
 * from the module file name. It also covers how a bad host array, a foreign form name, a second
 * initialisation or a missing application server record message codes, show dialogs and make the
 * form close itself. A failed form's release is posted, so these tests process messages before
 * counting Screen forms.
 */
#include <gtest/gtest.h>

#include "form/ReadyFixture.h"
#include "controls/ExtPageControl.h"
#include "remote/SocketConnection.h"
#include "support/ProcessState.h"
#include "vcl/Screen.h"

namespace qvn::test {
namespace {

class InitFormTest : public ReadyFormTest {};

// A started form stays hidden until Show. The CheckValue arguments are the table, key, database
// and program ID array it looked up.
TEST_F(InitFormTest, AStartedFormKnowsItsProgramUserAndServer)
{
    auto* form = StartedForm();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->UserID(), "ADMIN");
    EXPECT_EQ(form->CompanyCode(), "C01");
    EXPECT_EQ(form->CompanyDB(), "QVNDB");
    EXPECT_EQ(form->ProgramID(), "VKLB58");
    EXPECT_EQ(form->ServerClassName(), "VKLB58S.Class1");
    EXPECT_EQ(form->ProgramName(), "Payables");
    EXPECT_EQ(form->CaptionBase(), "Payables");
    EXPECT_EQ(form->CompanyName(), "ACME");
    EXPECT_TRUE(form->WantLog());
    EXPECT_EQ(form->ProgramType(), "R");
    EXPECT_EQ(form->HeaderCount(), 9);
    EXPECT_EQ(form->ParamCount(), 1);
    EXPECT_EQ(form->BaseParamCount(), 1);
    EXPECT_EQ(form->ProductID(), 1);
    EXPECT_EQ(form->VersionText(), "870401-0.00.00");
    EXPECT_EQ(form->RemoteServer().ToDispatch(), appServer);
    EXPECT_EQ(form->MainMidas->Address(), "10.0.0.5");
    EXPECT_EQ(form->MessageCodes(), "");
    // at(0) throws when CheckValue was never called, which fails the test instead of reading past
    // the end.
    const RecordedCall check = validator->CallsTo("CheckValue").at(0);
    EXPECT_EQ(check.args[0], Variant("ADMMB"));
    EXPECT_EQ(check.args[1], Variant("01"));
    EXPECT_EQ(check.args[2], Variant("QVNDB"));
    EXPECT_EQ(check.args[3], VarArrayOf({Variant("VKLB58")}));
}

// The directory, extension and trailing C are dropped and the rest upper-cased, so "vklb58c.DLL"
// gives "VKLB58". ".so" or ".DLL" in any case marks a library build. An executable still derives
// its ID but is not initialised here.
TEST_F(InitFormTest, TheProgramIDComesFromTheModuleFileName)
{
    struct Case {
        const char* file;
        const char* id;
        bool library;
    };
    const Case cases[] = {
        {"/m/VKLB58C.so", "VKLB58", true},   {"C:\\m\\vklb58c.DLL", "VKLB58", true},
        {"/m/VKLR120C.so", "VKLR120", true}, {"/m/VKLB58C.exe", "VKLB58", false},
    };
    for (const Case& c : cases) {
        auto* form = MakeForm<TfrmTestGene>();
        form->SetModuleFileName(c.file);
        EXPECT_EQ(form->IsLibraryBuild(), c.library) << c.file;
        if (c.library) {
            ASSERT_TRUE(form->InitForm(HostArray())) << c.file;
        }
        EXPECT_EQ(form->ProgramID(), c.id) << c.file;
        FreeComponent(form);
        Application->ProcessMessages();
    }
}

// A file with no extension is not a library build, so the form is initialised already with test
// login values and InitForm is refused.
TEST_F(InitFormTest, AnExecutableBuildStartsWithTestLoginValues)
{
    auto* form = MakeForm<TfrmTestGene>();
    form->SetModuleFileName("/m/VKLB58C");
    EXPECT_TRUE(form->Initialised());
    EXPECT_FALSE(form->UserID().empty());
    EXPECT_FALSE(form->InitForm(HostArray()));
    Application->ProcessMessages();
}

// Each malformed array records E;000038 first and then E;000006, and both are shown. The robot's
// host is reset before the next case.
TEST_F(InitFormTest, AShortOrMalformedHostArrayRecordsTheMessageAndClosesTheForm)
{
    const Variant arrays[] = {
        VarArrayOf({Variant("ADMIN"), Variant("C01"), Variant("QVNDB"), Variant(0)}),
        Variant(),
        Variant::Null(),
        Variant("ADMIN;C01"),
        VarArrayCreate(VarBound{0, 4}, VarBound{0, 1}),
    };
    for (const Variant& params : arrays) {
        robot.ExpectErrorDialog();
        robot.ExpectErrorDialog();
        auto* form = NewProgramForm();
        EXPECT_FALSE(form->InitForm(params)) << VarDebugText(params);
        EXPECT_EQ(form->MessageCodes().substr(0, 10), "E;000038; ") << VarDebugText(params);
        EXPECT_NE(form->MessageCodes().find("E;000006; "), std::string::npos);
        // E;000006 is shown as well.
        EXPECT_EQ(robot.Dialogs().size(), 2u);
        robot.Host().Reset();
        Application->ProcessMessages();
        EXPECT_EQ(Screen->FormCount(), 0) << "the form closes itself";
    }
}

// Elements of the wrong type leave their values empty and the host window 0, yet initialisation
// still succeeds.
TEST_F(InitFormTest, HostValuesOfTheWrongTypeLeaveTheLoginValuesEmpty)
{
    auto* form = NewProgramForm();
    const Variant params =
        VarArrayOf({VarArrayOf({Variant(1)}), Variant("C01"), Variant::Null(), Variant("no handle"), Variant()});
    EXPECT_TRUE(form->InitForm(params)) << form->MessageTexts();
    EXPECT_EQ(form->UserID(), "");
    EXPECT_EQ(form->CompanyCode(), "C01");
    EXPECT_EQ(form->CompanyDB(), "");
    EXPECT_EQ(form->HostWindow(), 0u);
}

// A form name that does not match the module is refused before any application server call.
TEST_F(InitFormTest, AFormForAnotherModuleIsRefused)
{
    auto* form = NewProgramForm();
    form->SetName("frmXYZ99");
    robot.ExpectErrorDialog();
    EXPECT_FALSE(form->InitForm(HostArray()));
    EXPECT_EQ(form->MessageCodes(), "E;000036; ");
    EXPECT_TRUE(appServer->Calls().empty());
    Application->ProcessMessages();
    EXPECT_EQ(Screen->FormCount(), 0);
}

// The second call makes no manager call and keeps the first company, even when that company was
// empty.
TEST_F(InitFormTest, ASecondInitialisationIsRefusedEvenWithoutACompany)
{
    for (const char* company : {"C01", ""}) {
        auto* form = NewProgramForm();
        ASSERT_TRUE(form->InitForm(HostArray(company)));
        manager->ClearCalls();
        EXPECT_FALSE(form->InitForm(HostArray("C02")));
        EXPECT_TRUE(manager->Calls().empty()) << company;
        EXPECT_EQ(form->CompanyCode(), company);
        FreeComponent(form);
    }
}

// The connection's own reason is recorded before E;000006, so the two cases differ only when a
// server name was given.
TEST_F(InitFormTest, NoApplicationServerRecordsTheReasonAndE000006)
{
    struct Case {
        const char* serverName;
        const char* codes;
    };
    // An unknown server: the connection's reason, then the message; no name: the message alone.
    const Case cases[] = {{"Nobody.Home", "E;-1; E;000006; "}, {"", "E;000006; "}};
    for (const Case& c : cases) {
        auto* form = NewProgramForm();
        form->serverName = c.serverName;
        robot.ExpectErrorDialog();
        EXPECT_FALSE(form->InitForm(HostArray())) << c.serverName;
        EXPECT_EQ(form->MessageCodes(), c.codes) << c.serverName;
        robot.Host().Reset();
        Application->ProcessMessages();
    }
}

// If the program lookup raises, ProgramName falls back to the program ID and logging is off. If
// the edition lookup raises, ProductID becomes 3.
TEST_F(InitFormTest, AFailingProgramMasterLookupKeepsTheProgramID)
{
    validator->Raise("CheckValue", "ADMMB locked");
    manager->Raise("ProductID", "no edition");
    auto* form = StartedForm();
    EXPECT_EQ(form->ProgramName(), "VKLB58");
    EXPECT_FALSE(form->WantLog());
    EXPECT_EQ(form->ProductID(), 3);
}

// ScopedFormatSettings puts the process settings back afterwards. The form's own settings use "-"
// while the process keeps "/".
TEST_F(InitFormTest, TheFormKeepsItsDateSettingsToItself)
{
    ScopedFormatSettings settings;
    counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "3"}, {"Sys002", "-"}}));
    auto* form = StartedForm();
    EXPECT_EQ(form->DateFormatKind(), 3);
    EXPECT_EQ(form->DateSeparator(), "-");
    EXPECT_EQ(form->FormSettings().DateSeparator, '-');
    EXPECT_EQ(ProcessFormatSettings().DateSeparator, '/');
}

// Product 5 adds a suffix to the program name, and the company name follows in brackets. Showing
// the form always opens tsOption1.
TEST_F(InitFormTest, ShowingTheFormSetsCaptionAndFocusesTheFirstPage)
{
    struct Case {
        int productID;
        const char* caption;
    };
    for (const Case& c : {Case{1, "Payables[ACME]"}, Case{5, "Payables-普及版[ACME]"}}) {
        manager->Answer("ProductID", Variant(c.productID));
        auto* form = StartedForm();
        form->Show();
        EXPECT_EQ(form->Caption(), c.caption);
        EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
        EXPECT_TRUE(form->Converted());
        FreeComponent(form);
    }
}

// OnDestroy is replaced so it runs FormDestroy and then inspects the connection and services
// before the form's memory is freed.
TEST_F(InitFormTest, DestroyingTheFormClosesItsConnection)
{
    auto* form = StartedForm();
    ASSERT_TRUE(form->MainMidas->Connected());
    bool closedBeforeFree = false;
    form->OnDestroy = TNotifyEvent::From([form, &closedBeforeFree](TObject* sender) {
        form->FormDestroy(sender);
        closedBeforeFree = !form->MainMidas->Connected() && form->RemoteServer().IsEmpty() &&
                           form->ServerManager().IsEmpty() && form->CounterService().IsEmpty();
    });
    FreeComponent(form);
    EXPECT_TRUE(closedBeforeFree);
}

}  // namespace
}  // namespace qvn::test
