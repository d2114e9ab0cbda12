/*
 * Drives a program form from the host side through TDLLBTCtrller: InitForm, GetInfo, SetVisible,
 * SetParam to run it, and destroying the controller. The fixture points frmBaseBatchClass at
 * TTestModuleAdapter::Create so the controller builds a TfrmSubmitting. It gives the controller
 * the recording manager as its server and collects each notification code through the OnNotify
 * data pointer. appServer answers Request with a fixed ticket, which the OK handler stores as the
 * form's result.
 */
#include <gtest/gtest.h>

#include <memory>

#include "form/JobFormFixture.h"
#include "host/DLLBTCtrller.h"
#include "host/ProgramFormAdapter.h"
#include "platform/CodePage.h"
#include "vcl/Button.h"
#include "vcl/Screen.h"

namespace qvn::test {
namespace {

// A job form whose OK submits: the server's ticket becomes its result.
class TfrmSubmitting : public TfrmTwoPanels {
public:
    // OK returns early if PrepareJobParams fails. Otherwise it makes one Request call with the job
    // parameters, sets exit code 1 and closes.
    explicit TfrmSubmitting(TComponent* owner) : TfrmTwoPanels(owner)
    {
        btnOk->OnClick = TNotifyEvent::From([this](TObject*) {
            if (!PrepareJobParams()) return;
            resultData_ = RemoteServer().ToDispatch()->Call("Request", {JobParams()});
            exitCode_ = 1;
            Close();
        });
    }
};

// The controller reports the running program's file; this test program is
// no module, so the form hears the module's name instead.
class TTestModuleAdapter : public TProgramFormAdapter {
public:
    // The form has no owner, so freeing it is left to the adapter and controller rather than to
    // Application.
    static IProgramForm* Create() { return new TTestModuleAdapter(NewForm<TfrmSubmitting>(nullptr)); }
    // Ignores the reported file and always passes kModuleFile, so the form's module checks pass.
    void SetModuleFileName(const std::string&) override { TProgramFormAdapter::SetModuleFileName(kModuleFile); }

private:
    using TProgramFormAdapter::TProgramFormAdapter;
};

class ControllerDrivenTest : public ReadyFormTest {
protected:
    ControllerDrivenTest()
    {
        frmBaseBatchClass = &TTestModuleAdapter::Create;
        controller->Server = Variant(DispatchPtr(manager));
        // The lambda captures nothing, so it works as a plain function. The vector comes back
        // through the Data pointer set just below.
        controller->OnNotify.Code = [](void* data, int32_t code, Controller*) {
            static_cast<std::vector<int32_t>*>(data)->push_back(code);
        };
        controller->OnNotify.Data = &notifications;
        appServer->Answer("Request", Variant("TICKET-7"));
    }
    // The controller is reset first, so its form is freed while the factory and the base fixture's
    // services still exist.
    void TearDown() override
    {
        controller.reset();
        frmBaseBatchClass = nullptr;
        ReadyFormTest::TearDown();
    }

    std::unique_ptr<TDLLBTCtrller> controller = std::make_unique<TDLLBTCtrller>();
    std::vector<int32_t> notifications;
};

// GetVisible reports 0 while hidden and -1 once shown. GetInfo returns user, company, program ID
// and program name as wide strings.
TEST_F(ControllerDrivenTest, InitRunAndCloseThroughTheController)
{
    ASSERT_EQ(controller->InitForm(HostArray()), 0);
    EXPECT_EQ(notifications, std::vector<int32_t>{256});
    EXPECT_EQ(controller->GetVisible(), 0);
    Variant info;
    ASSERT_EQ(controller->GetInfo(info), 0);
    EXPECT_EQ(info, VarArrayOf({Variant(AnsiToWide("ADMIN")), Variant(AnsiToWide("C01")), Variant(AnsiToWide("VKLB58")),
                                Variant(AnsiToWide("Payables"))}));
    WideString version;
    controller->GetVersion(version);
    EXPECT_EQ(WideToAnsi(version), "870401-0.00.00");

    controller->SetVisible(1);
    EXPECT_EQ(controller->GetVisible(), -1);
    const Variant run = VarArrayOf(
        {Variant(1),
         VarArrayOf({Variant(true), VarArrayOf({VarArrayOf({VarArrayOf({Variant("供应商"), Variant("sp01")})}),
                                                VarArrayOf({VarArrayOf({Variant("\x04"), Variant("S1"), Variant("S9")})})})})});
    // SetParam with index 5 and this nested array presses OK. The values row reaches the server as
    // args[0][2][1] of Request.
    EXPECT_EQ(controller->SetParam(5, run), 0);

    const auto requests = appServer->CallsTo("Request");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].args[0][2][1], VarArrayOf({Variant("\x04"), Variant("S1"), Variant("S9")}));
    // The form's release is posted, so messages must be processed before IsReleased and the form
    // count can change.
    Application->ProcessMessages();
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(controller->ExitCode, 1);
    EXPECT_EQ(controller->ResultData, Variant(AnsiToWide("TICKET-7")));
    EXPECT_EQ(notifications, (std::vector<int32_t>{256, 272, 288, 304}));
    EXPECT_EQ(Screen->FormCount(), 0);
}

// Both error dialogs are armed. InitForm returns -1, and the form is released only once messages
// are processed, with exit code 0.
TEST_F(ControllerDrivenTest, AShortHostArrayFailsAndTheFormClosesItself)
{
    robot.ExpectErrorDialog();
    robot.ExpectErrorDialog();
    EXPECT_EQ(controller->InitForm(VarArrayOf({Variant("ADMIN"), Variant("C01"), Variant("QVNDB"), Variant(0)})), -1);
    EXPECT_FALSE(controller->IsReleased());
    Application->ProcessMessages();
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(notifications, (std::vector<int32_t>{256, 304}));
    EXPECT_EQ(controller->ExitCode, 0);
}

// After one successful init, a second InitForm and null parameters return -1. Parameters of the
// wrong shape return 0 but make no Request and do not release the form.
TEST_F(ControllerDrivenTest, ASecondInitFormIsRefusedAndRunParametersOfTheWrongShapeAreHarmless)
{
    ASSERT_EQ(controller->InitForm(HostArray()), 0);
    EXPECT_EQ(controller->InitForm(HostArray("")), -1);
    EXPECT_EQ(controller->SetParams(Variant::Null()), -1);
    EXPECT_EQ(controller->SetParams(VarArrayOf({Variant(1)})), 0);
    EXPECT_EQ(controller->SetParam(5, Variant("run!")), 0);
    EXPECT_TRUE(appServer->CallsTo("Request").empty());
    EXPECT_FALSE(controller->IsReleased());
}

// Resetting the controller frees the shown form at once and sends the same notification sequence
// as a normal run.
TEST_F(ControllerDrivenTest, DestroyingTheControllerFreesTheShownForm)
{
    ASSERT_EQ(controller->InitForm(HostArray()), 0);
    controller->SetVisible(1);
    controller.reset();
    EXPECT_EQ(notifications, (std::vector<int32_t>{256, 272, 288, 304}));
    EXPECT_EQ(Screen->FormCount(), 0);
}

}  // namespace
}  // namespace qvn::test
