// The batch controller linked in beside a stand-in program form.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "host/DLLBTCtrller.h"
#include "host/ShellHost.h"
#include "host/StandInForm.h"
#include "platform/Dispatch.h"
#include "platform/Exceptions.h"
#include "platform/OsUtils.h"
#include "log/AlertLog.h"
#include "support/ErrorOf.h"
#include "support/ZentorFixture.h"
#include "support/VariantPrinting.h"

namespace qvn::test {
namespace {

// Answers every dispatch call with RaiseUnknownMember, so any member invoked on it raises. The
// tests only compare it by identity.
struct ServerManagerDouble : Dispatch {
    Variant Invoke(std::string_view member, CallKind, std::span<Variant>) override { RaiseUnknownMember(member); }
};

using Log = std::vector<std::string>;

// SetUp resets the world, registers the controller and binds the form class to StandInForm::Create
// before GetController runs, so that GetController and InitForm find bound classes. TearDown frees
// the controller before resetting the world, so any form the controller still holds is destroyed
// while the world's records exist.
class BatchController : public ::testing::Test {
protected:
    void SetUp() override
    {
        StandInWorld::Reset();
        RegisterBatchController();
        frmBaseBatchClass = &StandInForm::Create;
        controller.reset(GetController());
        server = std::make_shared<ServerManagerDouble>();
        // The server manager reaches the controller as a Variant holding the dispatch pointer.
        // InitForm passes it on to the form, and the first test checks that by identity.
        controller->Server = Variant(DispatchPtr(server));
        // The recorder writes its notifications into the same log as the form's handlers, so a
        // single log shows which of the two came first.
        shell.log = &World().log;
        shell.AttachTo(*controller);
    }
    void TearDown() override
    {
        controller.reset();
        StandInWorld::Reset();
        frmBaseBatchClass = nullptr;
    }

    static StandInWorld& World() { return StandInWorld::Instance(); }
    // The host parameters have five elements. FormClosingItselfReleasesTheController leaves out
    // the fifth, "shell" (element 4), and without it the form closes itself.
    static Variant HostParams() { return VarArrayOf({"ADMIN", "C01", "ERPDB", 0, "shell"}); }
    // The form after a successful InitForm, with the records of that cleared.
    StandInForm& InitialisedForm()
    {
        // EXPECT rather than ASSERT, so a failure is reported and the test goes on. The records
        // are cleared afterwards, so later expectations see only what follows initialisation.
        EXPECT_EQ(controller->InitForm(HostParams()), 0);
        EXPECT_EQ(World().created.size(), 1u);
        shell.received.clear();
        World().log.clear();
        return *World().created.back();
    }
    std::vector<Notification> Expected(std::initializer_list<int32_t> codes)
    {
        // Builds the notifications as the recorder holds them: each code, in the given order, is
        // paired with the controller as its sender.
        std::vector<Notification> out;
        for (int32_t code : codes) out.push_back({code, controller.get()});
        return out;
    }

    // The lines of the generator alert log, without their time stamps.
    static std::vector<std::string> AlertLines()
    {
        // Reads the generator alert file line by line, drops a trailing '\r', and keeps only lines
        // that start with '[' and contain "] ". For example, "[stamp] text" yields "text", and a
        // line without a stamp is skipped.
        std::vector<std::string> lines;
        std::ifstream in(GeneratorAlertFileName());
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t end = line.find("] ");
            if (!line.empty() && line.front() == '[' && end != std::string::npos) lines.push_back(line.substr(end + 2));
        }
        return lines;
    }

    ZentorInstall install;  // the alert logs go to its folder
    std::shared_ptr<ServerManagerDouble> server;
    std::unique_ptr<Controller> controller;
    NotifyRecorder shell;
};

TEST_F(BatchController, InitFormCreatesTheFormOnceAndHandsItModuleServerAndParams)
{
    EXPECT_EQ(controller->InitForm(HostParams()), 0);
    ASSERT_EQ(World().created.size(), 1u);
    StandInForm& form = *World().created.back();
    EXPECT_EQ(shell.received, Expected({kNotifyFormCreated}));
    // The form's module file name must be that of the module holding TDLLBTCtrller::Create's code,
    // and it must not be empty.
    EXPECT_EQ(form.moduleFileName, ModuleFileName(reinterpret_cast<const void*>(&TDLLBTCtrller::Create)));
    EXPECT_FALSE(form.moduleFileName.empty());
    EXPECT_EQ(form.serverManager.ToDispatch(), server);
    EXPECT_EQ(form.initParams, std::vector<Variant>{HostParams()});
    EXPECT_FALSE(controller->IsReleased());
    EXPECT_EQ(controller->GetVisible(), 0) << "initialisation leaves the form hidden";

    // Called again: the same form is asked again (it refuses), no second creation.
    form.initAnswer = false;
    // A refusal answers -1. initParams grows to 2 because the existing form was asked a second
    // time, and no further creation notification arrives.
    EXPECT_EQ(controller->InitForm(HostParams()), -1);
    EXPECT_EQ(World().created.size(), 1u);
    EXPECT_EQ(form.initParams.size(), 2u);
    EXPECT_EQ(CodesOf(shell.received), std::vector<int32_t>{kNotifyFormCreated});
}

// InitForm runs twice on one form, followed by a show, hide and free cycle. Each handler and each
// notification must appear exactly once in the log, so the second InitForm did not hook the form's
// events a second time.
TEST_F(BatchController, SecondInitFormDoesNotChainTheEventsAgain)
{
    StandInForm& form = InitialisedForm();
    EXPECT_EQ(controller->InitForm(HostParams()), 0);
    shell.received.clear();
    World().log.clear();

    controller->SetVisible(-1);
    controller->SetVisible(0);
    EXPECT_EQ(World().log, (Log{"form OnShow", "notify 272", "form OnHide", "notify 288"}));
    controller->FreeForm();
    EXPECT_EQ(World().log, (Log{"form OnShow", "notify 272", "form OnHide", "notify 288", "form OnDestroy", "notify 304"}));
    (void)form;
}

TEST_F(BatchController, FormHandlersRunBeforeTheShellHearsOfShowAndHide)
{
    StandInForm& form = InitialisedForm();
    // Starting from a minimised state, SetVisible(-1) must restore the window to Normal and bring
    // the form forward once; hiding must not bring anything forward. The log shows each form
    // handler before the matching shell notification.
    form.windowState = TProgramWindowState::Minimized;

    controller->SetVisible(-1);
    EXPECT_EQ(controller->GetVisible(), -1);
    EXPECT_EQ(form.windowState, TProgramWindowState::Normal) << "a minimised form is restored when shown";
    EXPECT_EQ(form.foregroundCalls, 1);
    controller->SetVisible(0);
    EXPECT_EQ(controller->GetVisible(), 0);
    EXPECT_EQ(form.foregroundCalls, 1) << "hiding brings nothing to the foreground";

    EXPECT_EQ(World().log, (Log{"form OnShow", "notify 272", "form OnHide", "notify 288"}));
    EXPECT_EQ(shell.received, Expected({kNotifyFormShown, kNotifyFormHidden}));
}

TEST_F(BatchController, AnyNonZeroSixteenBitValueShows)
{
    StandInForm& form = InitialisedForm();
    // The value 0x100 has a zero low byte but still shows the form, so the whole 16-bit value
    // decides, not its low byte.
    for (int16_t value : {int16_t{1}, int16_t{-1}, int16_t{0x100}}) {
        controller->SetVisible(value);
        EXPECT_TRUE(form.Visible()) << value;
        controller->SetVisible(0);
        EXPECT_FALSE(form.Visible()) << value;
    }
}

TEST_F(BatchController, AnswersComeFromTheForm)
{
    StandInForm& form = InitialisedForm();
    form.versionText = "版本 5.8";
    form.modalResult = 1;

    WideString version;
    // The version is copied from the form's text into the WideString, and the handle is the form's
    // own.
    controller->GetVersion(version);
    EXPECT_EQ(version, WideString(u8"版本 5.8"));
    EXPECT_EQ(controller->GetHandle(), form.handle);

    Variant modal;
    // ShowModal hands back the form's modalResult and surrounds the modal run with a shown
    // notification and a hidden notification.
    controller->ShowModal(modal);
    EXPECT_EQ(modal, Variant(1));
    EXPECT_EQ(CodesOf(shell.received), (std::vector<int32_t>{kNotifyFormShown, kNotifyFormHidden}));

    form.userID = "张三";
    Variant info = "untouched";
    // GetInfo replaces the Variant with an array bounded 0 to 3. It holds the form's user id, the
    // second host parameter "C01", and two further texts, each converted to wide text.
    EXPECT_EQ(controller->GetInfo(info), 0);
    ASSERT_TRUE(info.IsArray());
    EXPECT_EQ(info.LowBound(), 0);
    EXPECT_EQ(info.HighBound(), 3);
    // The shell receives wide text.
    EXPECT_EQ(info, VarArrayOf({u8"张三", u8"C01", u8"VKLB58C", u8"Batch job"}));
}

// Without InitForm, every call gives a neutral answer: out-parameters stay as they were, the
// result codes are -1, ShowModal gives 2 and FreeForm does nothing. No form is ever created and
// the shell hears nothing.
TEST_F(BatchController, WithoutAFormEveryAnswerIsNeutralAndNoFormIsCreated)
{
    WideString version(u8"kept");
    controller->GetVersion(version);
    EXPECT_EQ(version, WideString(u8"kept"));
    EXPECT_EQ(controller->GetVisible(), 0);
    controller->SetVisible(-1);
    EXPECT_EQ(controller->GetHandle(), 0u);
    EXPECT_EQ(controller->SetParams(VarArrayOf({false, 1})), -1);
    EXPECT_EQ(controller->SetParam(5, 1), -1);
    Variant modal;
    controller->ShowModal(modal);
    EXPECT_EQ(modal, Variant(2));
    controller->FreeForm();
    Variant info = "kept";
    EXPECT_EQ(controller->GetInfo(info), -1);
    EXPECT_EQ(info, Variant("kept"));
    EXPECT_TRUE(controller->IsReleased());

    EXPECT_EQ(World().alive, 0);
    EXPECT_TRUE(shell.received.empty());
}

// Only array Variants are accepted, and they are passed to the form unchanged. Null, Empty, an
// integer and text give -1 and never reach the form. Empty, nested and two-dimensional arrays
// pass, so only the array type is checked here.
TEST_F(BatchController, SetParamsPassesOnlyArraysToTheForm)
{
    StandInForm& form = InitialisedForm();
    const Variant nested = VarArrayOf({Variant::Null(), VarArrayOf({Variant::Null(), VarArrayCreate(3, 2)})});
    struct Case {
        const char* what;
        Variant params;
        int32_t answer;
    };
    const Case cases[] = {
        {"Null", Variant::Null(), -1},
        {"Empty", Variant(), -1},
        {"integer", Variant(5), -1},
        {"text", Variant("1,2"), -1},
        {"run parameter array", VarArrayOf({false, "2024-01-01"}), 0},
        {"empty array", VarArrayCreate(0, -1), 0},
        {"nested garbage (the form's to judge)", nested, 0},
        {"two-dimensional array", VarArrayCreate({0, 1}, {0, 1}), 0},
    };
    for (const Case& c : cases) {
        form.runParams.clear();
        EXPECT_EQ(controller->SetParams(c.params), c.answer) << c.what;
        // The expected runParams is a one-element vector holding the params when they were
        // accepted, and empty otherwise.
        const auto passed = c.answer == 0 ? std::vector<Variant>{c.params} : std::vector<Variant>{};
        EXPECT_EQ(form.runParams, passed) << c.what;
    }

    // When the form throws, SetParams answers -1 and the exception does not escape. The alert log
    // holds the not-an-array line four times, once for each rejected non-array, and the fourth
    // line from the end is the dashed SetParams header.
    form.throwOnRunParams = true;
    EXPECT_EQ(controller->SetParams(VarArrayOf({false, 1})), -1) << "the form's failure is swallowed";
    const std::vector<std::string> lines = AlertLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TDLLBTCtrller.SetParams: the run parameters are not an array"), 4);
    EXPECT_EQ(lines[lines.size() - 4], std::string(34, '-') + " on TDLLBTCtrller.SetParams " + std::string(34, '-'));
}

TEST_F(BatchController, SetParamKnowsOnlyCodeFive)
{
    StandInForm& form = InitialisedForm();
    // Every code other than 5 gives -1 and passes nothing to the form, including 0, negative
    // values and the largest int32.
    for (int32_t code : {0, 4, 6, -1, 0x7fffffff}) EXPECT_EQ(controller->SetParam(code, "x"), -1) << code;
    EXPECT_TRUE(form.runParams.empty());

    EXPECT_EQ(controller->SetParam(5, "2024-01-01"), 0);
    EXPECT_EQ(controller->SetParam(5, Variant::Null()), 0);
    // Code 5 wraps its value in a two-element array whose first element is false; a Null value is
    // wrapped the same way.
    EXPECT_EQ(form.runParams, (std::vector<Variant>{VarArrayOf({false, "2024-01-01"}), VarArrayOf({false, Variant::Null()})}));

    form.throwOnRunParams = true;
    EXPECT_EQ(controller->SetParam(5, 1), -1);
}

TEST_F(BatchController, FreeFormCollectsTheFormsLeavingsAndTellsTheShellOnce)
{
    StandInForm& form = InitialisedForm();
    form.exitCode = 1;
    form.resultData = "T-20240101-0001";
    Variant infoDuring304;
    bool releasedDuring304 = true;
    // During the destroyed notification, the shell's call to GetInfo must still return an array
    // and IsReleased must still be false.
    shell.reaction = [&](int32_t code, Controller* sender) {
        if (code != kNotifyFormDestroyed) return;
        // The shell may still ask the controller while it handles 304.
        sender->GetInfo(infoDuring304);
        releasedDuring304 = sender->IsReleased();
    };

    // FreeForm runs OnDestroy, then sends one notification, then copies ExitCode and ResultData
    // (as wide text) and counts as released. A second FreeForm must send nothing more.
    controller->FreeForm();
    EXPECT_EQ(World().log, (Log{"form OnDestroy", "notify 304"}));
    EXPECT_EQ(shell.received, Expected({kNotifyFormDestroyed}));
    EXPECT_TRUE(infoDuring304.IsArray());
    EXPECT_FALSE(releasedDuring304);
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(controller->ExitCode, 1);
    EXPECT_EQ(controller->ResultData, Variant(u8"T-20240101-0001")) << "the result reaches the shell as wide text";
    EXPECT_EQ(World().alive, 0);

    controller->FreeForm();
    EXPECT_EQ(shell.received.size(), 1u);
}

TEST_F(BatchController, FormClosingItselfReleasesTheController)
{
    // Without the shell value (element 4) the form closes itself once messages run.
    EXPECT_EQ(controller->InitForm(VarArrayOf({"ADMIN", "C01", "ERPDB", 0})), 0);
    EXPECT_FALSE(controller->IsReleased());
    StandInForm& form = *World().created.back();
    form.exitCode = 2;

    // ProcessMessages runs the form's own close. The controller must then be released, must have
    // sent exactly the created and destroyed notifications, and must take the form's exit code 2.
    World().ProcessMessages();
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(CodesOf(shell.received), (std::vector<int32_t>{kNotifyFormCreated, kNotifyFormDestroyed}));
    EXPECT_EQ(controller->ExitCode, 2);

    // Afterwards the shell's calls find no form, and its own DoShow reaches no
    // handler of the form that went.
    World().log.clear();
    // On a released controller DoShow only notifies the shell; no form handler line appears in the
    // log.
    controller->DoShow(nullptr);
    EXPECT_EQ(World().log, Log{"notify 272"});
    Variant info = "kept";
    EXPECT_EQ(controller->GetInfo(info), -1);
}

TEST_F(BatchController, DestroyingTheControllerWhileShownFreesTheFormWithOne304)
{
    StandInForm& form = InitialisedForm();
    controller->SetVisible(-1);
    form.exitCode = 1;
    int32_t exitCodeSeen = -99;
    shell.reaction = [&](int32_t code, Controller* sender) {
        if (code == kNotifyFormDestroyed) exitCodeSeen = sender->ExitCode;
    };

    // Destroying the controller while the form is shown frees the form: a hidden notification and
    // a destroyed notification follow, one each. During the destroyed notification, ExitCode is
    // already 1.
    controller.reset();
    EXPECT_EQ(World().alive, 0);
    EXPECT_EQ(CodesOf(shell.received), (std::vector<int32_t>{kNotifyFormShown, kNotifyFormHidden, kNotifyFormDestroyed}));
    EXPECT_EQ(exitCodeSeen, 1);
}

TEST_F(BatchController, ShellMayFreeTheControllerWhileItHandles304)
{
    InitialisedForm();
    // The shell deletes the controller from inside the destroyed notification that follows the
    // form's PostClose. Afterwards the log must still hold only the handler line and one
    // notification.
    shell.reaction = [&](int32_t code, Controller*) {
        if (code == kNotifyFormDestroyed) controller.reset();
    };
    World().created.back()->PostClose();
    World().ProcessMessages();
    EXPECT_EQ(controller, nullptr);
    EXPECT_EQ(World().alive, 0);
    EXPECT_EQ(World().log, (Log{"form OnDestroy", "notify 304"}));
}

TEST_F(BatchController, ShellCallsDuring304DoNotFreeTheFormTwiceOrRevive)
{
    InitialisedForm();
    int32_t initAnswer = 0;
    // Re-entry during the destroyed notification: the inner FreeForm must neither free the form
    // again nor notify again, and the inner InitForm must answer -1 and create no form.
    shell.reaction = [&](int32_t code, Controller* sender) {
        if (code != kNotifyFormDestroyed) return;
        sender->FreeForm();
        initAnswer = sender->InitForm(HostParams());
    };
    controller->FreeForm();
    EXPECT_EQ(initAnswer, -1);
    EXPECT_EQ(World().alive, 0);
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(CodesOf(shell.received), std::vector<int32_t>{kNotifyFormDestroyed});
}

TEST_F(BatchController, ShellsOwnDoDestroyKeepsALiveForm)
{
    StandInForm& form = InitialisedForm();
    // The shell's own DoDestroy only sends the destroyed notification. The form's OnDestroy does
    // not run and the controller stays unreleased, so it can still show the form. Destroying the
    // controller afterwards frees the form.
    controller->DoDestroy(nullptr);
    EXPECT_EQ(shell.received, Expected({kNotifyFormDestroyed}));
    EXPECT_FALSE(controller->IsReleased()) << "the form is still there; dropping it would leak it";
    EXPECT_EQ(World().log, Log{"notify 304"});

    controller->SetVisible(-1);
    EXPECT_TRUE(form.Visible());
    controller.reset();
    EXPECT_EQ(World().alive, 0);
}

TEST_F(BatchController, ANewFormAfterTheFirstOneWentIsChainedAgain)
{
    InitialisedForm();
    controller->FreeForm();
    shell.received.clear();
    World().log.clear();

    EXPECT_EQ(controller->InitForm(HostParams()), 0);
    ASSERT_EQ(World().created.size(), 1u);
    controller->SetVisible(-1);
    // The log was cleared before InitForm, so it holds InitForm's one notification, then the new
    // form's OnShow, then the shown notification. The new form's handlers are therefore chained.
    EXPECT_EQ(World().log, (Log{"notify 256", "form OnShow", "notify 272"}));
}

TEST_F(BatchController, FormsThatCannotBeMadeOrInitialisedAnswerMinusOne)
{
    // Both construction failures answer -1, send no notification and leave the controller
    // released. Later, throwOnInit and a refusing form answer -1 while the form stays alive.
    World().failConstruction = true;
    EXPECT_EQ(controller->InitForm(HostParams()), -1);
    World().failConstruction = false;
    World().throwInConstruction = true;
    EXPECT_EQ(controller->InitForm(HostParams()), -1);
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_TRUE(shell.received.empty());

    World().throwInConstruction = false;
    StandInForm& form = InitialisedForm();
    form.throwOnInit = true;
    EXPECT_EQ(controller->InitForm(HostParams()), -1);
    form.throwOnInit = false;
    form.initAnswer = false;
    EXPECT_EQ(controller->InitForm(HostParams()), -1);

    // Every -1 left its reason behind.
    std::vector<std::string> headers, refusals;
    // Lines starting with "---" are block headers and lines starting with "TDLLBTCtrller." are
    // refusal messages; all other lines are ignored. Exactly two headers and three refusal lines
    // must appear, in this order.
    for (const std::string& line : AlertLines()) {
        if (line.starts_with("---")) headers.push_back(line);
        if (line.starts_with("TDLLBTCtrller.")) refusals.push_back(line);
    }
    const std::string dashes(34, '-');
    EXPECT_EQ(headers, (std::vector<std::string>{dashes + " on TDLLBTCtrller.CreateForm " + dashes,
                                                 dashes + " on TDLLBTCtrller.InitForm " + dashes}));
    EXPECT_EQ(refusals, (std::vector<std::string>{"TDLLBTCtrller.InitForm: the program form could not be created",
                                                  "TDLLBTCtrller.InitForm: the program form could not be created",
                                                  "TDLLBTCtrller.InitForm: the program form's initialisation failed"}));
}

TEST_F(BatchController, WithoutAHandlerTheWholeLifeRunsQuietly)
{
    // With OnNotify emptied, no notify lines appear and the log holds only the form's three
    // handlers, in order.
    controller->OnNotify = {};
    EXPECT_EQ(controller->InitForm(HostParams()), 0);
    controller->SetVisible(-1);
    controller->DoCustomEvent(nullptr);
    Variant modal;
    controller->ShowModal(modal);
    controller->FreeForm();
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(World().log, (Log{"form OnShow", "form OnHide", "form OnDestroy"}));
}

TEST_F(BatchController, UnboundClassesRaiseTheInternalErrors)
{
    frmBaseBatchClass = nullptr;
    // With the form class unbound, InitForm raises an Exception with this exact text, including
    // the \r, and leaves the controller released. With DLLControllerClass unbound, GetController
    // itself raises.
    EXPECT_EQ(ErrorOf<Exception>([&] { controller->InitForm(HostParams()); }),
              "QVN DLL Internal Error :\rNot Assign \"frmBaseBatchClass\" varible");
    EXPECT_TRUE(controller->IsReleased());

    DLLControllerClass = nullptr;
    EXPECT_EQ(ErrorOf<Exception>([] { delete GetController(); }),
              "QVN DLL Internal Error :\rNot Assign \"DLLControllerClass\" varible");
}

TEST_F(BatchController, EveryCallCreatesAnotherController)
{
    // Each GetController call returns a separate TDLLBTCtrller, and the unique_ptr frees it.
    std::unique_ptr<Controller> other(GetController());
    EXPECT_NE(other.get(), controller.get());
    EXPECT_NE(dynamic_cast<TDLLBTCtrller*>(other.get()), nullptr);
}

}  // namespace
}  // namespace qvn::test
