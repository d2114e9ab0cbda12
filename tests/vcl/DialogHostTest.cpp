/*
 * Tests how the test kit's robot answers message dialogs instead of showing them. Without a
 * scripted answer a dialog takes its default button, but an error dialog nobody expected becomes a
 * nonfatal failure of the running test. Answers queued with AnswerNextDialog are used in order and
 * must be buttons of the dialog, and every shown dialog is recorded with its type, caption, text,
 * buttons, captions, font, help context and whether it was scripted. The fixture is VclTest, which
 * supplies the robot.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/ErrorOf.h"
#include "vcl/MessageDialog.h"
#include "VclTestKit.h"
#include "support/ProcessState.h"

namespace qvn::test {
namespace {

using DialogHostTest = VclTest;

TEST_F(DialogHostTest, AnUnscriptedDialogIsAnsweredWithItsDefaultButton)
{
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult expected;
        const char* defaultName;
    };
    // The default picks Yes before No, OK before Cancel, Retry among Abort, Retry and Ignore, No
    // before Cancel, and an added OK when no buttons are given.
    const Case cases[] = {
        {mbYesNo, mrYes, "Yes"},
        {mbOKCancel, mrOk, "OK"},
        {mbYesNoCancel, mrYes, "Yes"},
        {mbAbortRetryIgnore, mrRetry, "Retry"},
        {{mbNo, mbCancel}, mrNo, "No"},
        {{}, mrOk, "OK"},  // no buttons at all: an OK button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, c.buttons), c.expected) << c.defaultName;
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->DefaultButton, c.defaultName);
        // Scripted is false for a dialog answered by its default button.
        EXPECT_FALSE(robot.LastDialog()->Scripted);
    }
}

// The error dialog used by the failure test and the expected-dialog test below.
void ShowUnexpectedError() { MessageDlg("Disk full", mtError, {mbOK}); }

TEST_F(DialogHostTest, AnUnscriptedErrorDialogFailsTheTestThatShowedIt)
{
    // The failure message must contain this text, quoting the dialog's text.
    EXPECT_NONFATAL_FAILURE(ShowUnexpectedError(), "An error dialog nobody expected was shown: \"Disk full\"");
    // An exception shown by the application is such a dialog too.
    EXPECT_NONFATAL_FAILURE(Application->HandleException(nullptr, EConvertError("'x' is not a valid integer value")),
                            "'x' is not a valid integer value.");
}

TEST_F(DialogHostTest, AnExpectedOrNonErrorDialogPasses)
{
    robot.ExpectErrorDialog("Disk full");
    ShowUnexpectedError();
    robot.AnswerNextDialog(mrOk);
    ShowUnexpectedError();
    MessageDlg("Saved.", mtInformation, {mbOK});
    MessageDlg("Careful.", mtWarning, {mbOK});
    // Four dialogs are recorded: the expected error, the error answered by a script, and the
    // information and warning dialogs, which pass unscripted.
    ASSERT_EQ(robot.Dialogs().size(), 4u);
    EXPECT_TRUE(robot.Dialogs()[0].Scripted);
    EXPECT_FALSE(robot.Dialogs()[3].Scripted);
}

TEST_F(DialogHostTest, ScriptedAnswersAreTakenInOrderAndTheDialogIsRecorded)
{
    robot.AnswerNextDialog(mrNo);
    robot.AnswerNextDialog(mrCancel);
    // The last argument is the help context, recorded below as 12.
    EXPECT_EQ(MessageDlg("Delete the scheme?", mtConfirmation, mbYesNo, 12), mrNo);
    EXPECT_EQ(MessageDlg("Replace it?", mtWarning, mbOKCancel), mrCancel);
    ASSERT_EQ(robot.Dialogs().size(), 2u);
    const TShownDialog& first = robot.Dialogs()[0];
    EXPECT_EQ(first.DlgType, mtConfirmation);
    // The caption comes from the dialog type: a confirmation reads "Confirm" and a warning
    // "Warning".
    EXPECT_EQ(first.Caption, "Confirm");
    EXPECT_EQ(first.Text, "Delete the scheme?");
    EXPECT_EQ(first.Buttons, mbYesNo);
    EXPECT_EQ(first.ButtonNames, (std::vector<std::string>{"Yes", "No"}));
    // Captions carry the accelerator ampersand; button names do not.
    EXPECT_EQ(first.ButtonCaptions, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(first.HelpContext, 12);
    EXPECT_TRUE(first.Scripted);
    EXPECT_EQ(robot.Dialogs()[1].Caption, "Warning");
    // Both queued answers were used up.
    EXPECT_EQ(robot.Host().PendingAnswers(), 0u);
}

TEST_F(DialogHostTest, AScriptedAnswerThatIsNoButtonOfTheDialogRaises)
{
    robot.AnswerNextDialog(mrYes);
    // mrYes is no button of an OK-only dialog, so the robot raises, naming the result by its
    // number.
    EXPECT_EQ(ErrorOf<EInvalidOperation>([] { MessageDlg("Saved.", mtInformation, {mbOK}); }),
              "The scripted answer 6 is not a button of the dialog \"Saved.\"");
}

TEST_F(DialogHostTest, CallersCanRecaptionTheDialogAndItsButtonsAndSetItsFont)
{
    TMessageDialog dialog("\xCA\xC7\xB7\xF1\xBC\xCC\xD0\xF8?", mtConfirmation, mbYesNo);
    dialog.Caption = "frmVKLB58";
    // FindButton matches button names without regard to case and returns nullptr for an unknown
    // name.
    dialog.FindButton("yes")->Caption = "\xCA\xC7(&Y)";
    EXPECT_EQ(dialog.FindButton("Maybe"), nullptr);
    dialog.Font()->SetName("SimSun");
    dialog.Font()->SetCharset(134);
    dialog.SetDefaultButton(mbNo);
    // The answer is computed from the dialog itself; the cancel button of a Yes/No dialog is No,
    // so ShowModal returns mrNo.
    robot.AnswerNextDialogWith([](const TMessageDialog& d) { return d.CancelButton()->Result; });
    EXPECT_EQ(dialog.ShowModal(), mrNo);
    const TShownDialog& shown = *robot.LastDialog();
    EXPECT_EQ(shown.Caption, "frmVKLB58");
    EXPECT_EQ(shown.ButtonCaptions[0], "\xCA\xC7(&Y)");
    EXPECT_EQ(shown.FontName, "SimSun");
    EXPECT_EQ(shown.FontCharset, 134);
    EXPECT_EQ(shown.DefaultButton, "No");
}

TEST_F(DialogHostTest, AModalFormsScriptCanMeetADialogOfItsOwn)
{
    auto* dlg = NewForm<TForm>(Application);
    auto* ok = new TTestButton(dlg, dlg, "ok");
    ok->OnClick = TNotifyEvent::From([&](TObject*) {
        if (MessageDlg("Replace?", mtConfirmation, mbOKCancel) == mrOk) dlg->SetModalResult(mrOk);
    });
    // The script runs when dlg is shown modally: the first click meets the Cancel answer and
    // leaves ModalResult at mrNone, the second meets OK and sets mrOk, which ends ShowModal.
    robot.OnNextModalForm([&](TCustomForm&) {
        robot.Click(ok);  // answered Cancel: the form stays
        EXPECT_EQ(dlg->ModalResult(), mrNone);
        robot.Click(ok);  // answered OK
    });
    robot.AnswerNextDialog(mrCancel);
    robot.AnswerNextDialog(mrOk);
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    // Only the two message dialogs are recorded, not the modal form.
    EXPECT_EQ(robot.Dialogs().size(), 2u);
}

TEST_F(DialogHostTest, ShowMessageUsesTheApplicationTitle)
{
    {
        // The title is restored when the scope ends, which the check right after the block
        // confirms.
        test::ScopedApplicationTitle title("VKLB58");
        ShowMessage("Done");
    }
    EXPECT_EQ(Application->Title(), "");
    EXPECT_EQ(robot.LastDialog()->Caption, "VKLB58");
    // ShowMessage shows a custom-type dialog captioned with the application title and answered OK.
    EXPECT_EQ(robot.LastDialog()->DlgType, mtCustom);
    EXPECT_EQ(robot.LastDialog()->Result, mrOk);
}

}  // namespace
}  // namespace qvn::test
