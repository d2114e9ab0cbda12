// A shell drives a program form of each edition's module through the
// controller: the form lives in the shell's application and screen, its
// message dialogs reach the shell's dialog host, and a form closed with the
// free action goes when the shell drains the one message queue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VKLB58C/Controller.h"
#include "host/ShellHost.h"
#include "shell/ShellDialogs.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Screen.h"

namespace qvn::test {
namespace {

class HostedForm : public ModuleEditionTest {
protected:
    void TearDown() override
    {
        controller.reset();
        Application->ProcessMessages();
    }

    ShellDialogs dialogs;
};

TEST_P(HostedForm, LivesInTheShellsApplicationAndGoesWhenTheShellDrainsTheQueue)
{
    const int formsBefore = Screen->FormCount();
    ASSERT_EQ(controller->InitForm(VarArrayOf({"ADMIN", "C01", "ERPDB", 0, "shell"})), 0);
    // The module's dialog reached the host the shell installed; the module
    // also found the language library beside it.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].type, mtInformation);
    EXPECT_EQ(dialogs.shown[0].text, std::string(GetParam().name) + " edition: welcome, ADMIN (language library loaded)");

    controller->SetVisible(1);
    EXPECT_EQ(controller->GetVisible(), -1);
    ASSERT_EQ(Screen->FormCount(), formsBefore + 1) << "the module's form is on the shell's screen";
    TCustomForm* form = Screen->ActiveForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "frmHosted");
    EXPECT_EQ(controller->GetHandle(), static_cast<Controller::WindowHandle>(form->Handle()));
    EXPECT_EQ(Application->FindControl(form->Handle()), form) << "its window is in the shell's handle table";

    // A person closes the window: the free action posts the release.
    form->Close();
    EXPECT_FALSE(controller->IsReleased()) << "a form is never freed inside its own handler";
    EXPECT_GT(Application->PendingMessages(), 0u);
    Application->ProcessMessages();
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(Screen->FormCount(), formsBefore);
    EXPECT_EQ(controller->ExitCode, 2);
    EXPECT_EQ(CodesOf(shell.received), (std::vector<int32_t>{kNotifyFormCreated, kNotifyFormShown, kNotifyFormHidden, kNotifyFormDestroyed}));
}

TEST_P(HostedForm, ModalRunGoesThroughTheShellsDialogHost)
{
    ASSERT_EQ(controller->InitForm(VarArrayOf({"ADMIN", "C01", "ERPDB", 0, "shell"})), 0);
    Variant result;
    controller->ShowModal(result);
    EXPECT_EQ(result, Variant(static_cast<int>(mrOk))) << "the shell's host answered the modal run";
    controller->FreeForm();
    EXPECT_TRUE(controller->IsReleased());
}

INSTANTIATE_TEST_SUITE_P(Editions, HostedForm,
                         ::testing::Values(ModuleEdition{"full", QVN_HOSTED_MODULE_FULL},
                                           ModuleEdition{"basic", QVN_HOSTED_MODULE_BASIC}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvn::test
