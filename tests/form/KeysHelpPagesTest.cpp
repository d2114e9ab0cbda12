/*
 * Tests the form's keys and help: help topics from the program, F1, Ctrl with Tab, Shift+Tab,
 * PageUp or PageDown to walk the option pages, Enter to move focus and to leave a page at its end
 * controls, and a failed exit check that keeps the page. Further tests cover Escape and Cancel
 * freeing the form, the layout of the system page when it is first shown, and the view button
 * cycling the scheme list's view styles. Most tests use a shown two-panel form, since key presses
 * and focus go to a visible form.
 */
#include <gtest/gtest.h>

#include "controls/ExtPageControl.h"
#include "controls/OrinMaskEdit.h"
#include "form/JobFormFixture.h"
#include "vcl/Button.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/ToolBar.h"
#include "vcl/MaskEdit.h"
#include "vcl/Screen.h"

namespace qvn::test {
namespace {

class KeysHelpPagesTest : public ReadyFormTest {
protected:
    // Starts a two-panel form and shows it so the robot's key presses and focus changes reach it.
    TfrmTwoPanels* ShownForm()
    {
        auto* form = StartedForm<TfrmTwoPanels>();
        form->Show();
        return form;
    }
};

TEST_F(KeysHelpPagesTest, HelpTopicsFromTheProgramID)
{
    struct Case {
        const char* module;
        const char* topic;  // empty: no help
    };
    // Each module is expected to yield one help topic for its program, and the last two cases
    // yield no help and make no CallHelp call.
    const Case cases[] = {
        {"/m/VKLB58C.so", "13580000"}, {"/m/VKLR12C.so", "12120000"}, {"/m/VKLAB5C.so", "63B50000"},
        {"/m/VKLMR1C.so", "82R10000"}, {"/m/VKLX58C.so", ""},         {"/m/VKLAX5C.so", ""},
    };
    for (const Case& c : cases) {
        auto* form = MakeForm<TfrmTestGene>();
        // The offset of 3 skips "/m/" and six characters follow, so the first module names the
        // form frmVKLB58.
        form->SetName(std::string("frm") + std::string(c.module + 3, 6));
        form->SetModuleFileName(c.module);
        form->InitForm(HostArray());
        // Clears the calls InitForm made so that only ShowHelp's calls are counted.
        manager->ClearCalls();
        EXPECT_EQ(form->ShowHelp(), *c.topic != '\0') << c.module;
        const auto calls = manager->CallsTo("CallHelp");
        if (*c.topic != '\0') {
            ASSERT_EQ(calls.size(), 1u) << c.module;
            // CallHelp receives one array: the program ID's first three characters and the topic.
            EXPECT_EQ(calls[0].args[0], VarArrayOf({Variant(form->ProgramID().substr(0, 3)), Variant(c.topic)}));
        } else {
            EXPECT_TRUE(calls.empty()) << c.module;
        }
        FreeComponent(form);
    }
}

TEST_F(KeysHelpPagesTest, F1AsksForHelpAndAFailingHelpIsRecorded)
{
    auto* form = ShownForm();
    robot.PressKey(VK_F1);
    EXPECT_EQ(manager->CallsTo("CallHelp").size(), 1u);
    // A failing CallHelp is recorded as free text, which the history lists under code E;-1.
    manager->Raise("CallHelp", "no help file");
    EXPECT_FALSE(form->ShowHelp());
    EXPECT_EQ(form->MessageCodes(), "E;-1; ");
}

TEST_F(KeysHelpPagesTest, ControlTabAndPageKeysWalkThePagesAround)
{
    auto* form = ShownForm();
    struct Step {
        Word key;
        TShiftState shift;
        TTabSheet* page;
    };
    // With two pages, Ctrl+Tab wraps from the last page to the first. Ctrl+PageUp and
    // Ctrl+Shift+Tab step back and Ctrl+PageDown steps forward, each wrapping the same way.
    const Step steps[] = {
        {VK_TAB, {ssCtrl}, form->tsOption2},
        {VK_TAB, {ssCtrl}, form->tsOption1},  // wraps
        {VK_PRIOR, {ssCtrl}, form->tsOption2},
        {VK_NEXT, {ssCtrl}, form->tsOption1},
        {VK_TAB, {ssCtrl, ssShift}, form->tsOption2},
    };
    for (const Step& s : steps) {
        robot.PressKey(s.key, s.shift);
        EXPECT_EQ(form->pgOption->ActivePage(), s.page);
    }
    // The last step lands on the system page, whose first control is the print date edit.
    EXPECT_EQ(form->ActiveControl(), form->edPrintDate) << "the new page's first control has the focus";
}

TEST_F(KeysHelpPagesTest, EnterMovesOnAndLeavesThePageAtItsEnd)
{
    auto* form = ShownForm();
    // Registering the panel as a page-end control is enough for Enter in its end edit to leave the
    // page.
    form->PageEndControls().push_back(form->sp02);
    robot.Focus(form->sp01->BeginEdit());
    robot.PressKey(VK_RETURN);
    // Enter on a control that does not end the page only moves the focus on.
    EXPECT_NE(form->ActiveControl(), form->sp01->BeginEdit());
    robot.Focus(form->sp02->EndEdit());
    robot.PressKey(VK_RETURN);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
    // On the last page Enter on a page-end control is consumed and changes nothing.
    form->PageEndControls().push_back(form->edPrintDate);
    robot.Focus(form->edPrintDate);
    robot.PressKey(VK_RETURN);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
    EXPECT_EQ(form->ActiveControl(), form->edPrintDate);
}

TEST_F(KeysHelpPagesTest, AFailedExitCheckKeepsThePage)
{
    auto* form = ShownForm();
    robot.Focus(form->sp01->BeginEdit());
    bool suppressedDuringCheck = false;
    // The handler runs while Ctrl+Tab leaves the begin edit. Warnings are suppressed during the
    // check, errors still show, and marking the check failed stops the page change.
    form->sp01->BeginEdit()->OnExit = TNotifyEvent::From([form, &suppressedDuringCheck](TObject*) {
        suppressedDuringCheck = form->SuppressDialogs();
        form->ShowMessageString("E;000005");  // an error still shows
        form->MarkCheckFailed();
    });
    robot.ExpectErrorDialog();
    robot.PressKey(VK_TAB, {ssCtrl});
    EXPECT_TRUE(suppressedDuringCheck);
    // Suppression lasts only as long as the exit check.
    EXPECT_FALSE(form->SuppressDialogs());
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
}

TEST_F(KeysHelpPagesTest, EscapeAndCancelCloseAndFreeTheForm)
{
    for (bool escape : {true, false}) {
        auto* form = ShownForm();
        if (escape)
            robot.PressKey(VK_ESCAPE);
        else
            robot.Click(form->btnCancel);
        // The form is freed when the queued messages are processed, so the screen has no forms
        // left afterwards.
        Application->ProcessMessages();
        EXPECT_EQ(Screen->FormCount(), 0) << escape;
    }
}

TEST_F(KeysHelpPagesTest, TheSystemPageIsArrangedWhenFirstShown)
{
    auto* form = ShownForm();
    // The form is made too small first, so showing the system page has to enlarge it and place the
    // date edit.
    form->SetBounds(0, 0, 200, 90);
    form->pgOption->SetActivePage(form->tsOption2);
    EXPECT_GE(form->Width(), 315);
    EXPECT_GE(form->Height(), 110);
    EXPECT_EQ(form->edPrintDate->Left(), 60);
    EXPECT_EQ(form->edPrintDate->Width(), 85);
}

}  // namespace
}  // namespace qvn::test

namespace qvn::test {
namespace {

TEST_F(KeysHelpPagesTest, TheViewButtonStepsThroughTheSchemeListViews)
{
    auto* form = StartedForm<TfrmTwoPanels>();
    struct Step {
        TViewStyle style;
        TMenuItem* checked;
    };
    // Each click moves to the next view style and checks the matching menu item: small icons,
    // list, report, then back to icons under N7, which starts checked.
    const Step steps[] = {{vsSmallIcon, form->N8}, {vsList, form->N9}, {vsReport, form->N10}, {vsIcon, form->N7}};
    ASSERT_TRUE(form->N7->Checked());
    for (const Step& s : steps) {
        form->ToolButton1Click(form->ToolButton1);
        EXPECT_EQ(form->lstCondition->ViewStyle(), s.style);
        EXPECT_TRUE(s.checked->Checked());
    }
    form->N10->OnClick(form->N10);  // the menu item runs the same view
    EXPECT_EQ(form->lstCondition->ViewStyle(), vsReport);
}

}  // namespace
}  // namespace qvn::test
