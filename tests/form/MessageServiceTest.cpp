/*
 * Tests reading message strings of the form type;code;arguments, the dialog kind and buttons for
 * each type letter, and filling templates with their fallbacks. It also tests the form's message
 * service: texts fetched through the manager's GetMessage, dialogs shown or suppressed, and two
 * histories, codes and texts, where each entry ends in "; ". Direct messages from ShowMessageCode
 * answer with the dialog result and stay out of both histories.
 */
#include <gtest/gtest.h>

#include "form/MessageCode.h"
#include "form/FormFixture.h"
#include "vcl/Button.h"

namespace qvn::test {
namespace {

TEST(MessageCodeTest, ReadsTypeCodeSignAndArguments)
{
    struct Case {
        const char* text;
        const char* type;
        const char* code;
        bool show;
        const char* arg1;
    };
    // A leading "-" on the code hides the dialog and is stripped from the code. A code of zeros
    // and a code that is not numeric are not shown either, and a bare type gives an empty code.
    // Args[0] is the third field.
    const Case cases[] = {
        {"E;000038", "E", "000038", true, ""},
        {"I;-000004;x", "I", "000004", false, "x"},
        {"W;000000", "W", "000000", false, ""},  // not shown, and no character lost
        {"E;abc;y", "E", "abc", false, "y"},
        {"R", "R", "", false, ""},
    };
    for (const Case& c : cases) {
        const TMessageCode m = ParseMessageCode(c.text);
        EXPECT_EQ(m.Type, c.type) << c.text;
        EXPECT_EQ(m.Code, c.code) << c.text;
        EXPECT_EQ(m.Show, c.show) << c.text;
        EXPECT_EQ(m.Args[0], c.arg1) << c.text;
    }
}

TEST(MessageCodeTest, TheTenthSlotKeepsTheRestOfAServerText)
{
    // Args has ten slots, and the tenth takes everything after the ninth argument, separators
    // included.
    const TMessageCode m = ParseMessageCode("E;000030;1;2;3;4;5;6;7;8;9;10;11;12");
    EXPECT_EQ(m.Args[8], "9");
    EXPECT_EQ(m.Args[9], "10;11;12");
    EXPECT_EQ(ParseMessageCode("E;000030;ORA-1;table;x").Args[0], "ORA-1");
}

TEST(MessageCodeTest, DialogKindAndButtonsByTypeLetter)
{
    struct Case {
        const char* type;
        TMsgDlgType kind;
        TMsgDlgButtons buttons;
    };
    const Case cases[] = {
        {"C", mtWarning, mbOKCancel},      {"D", mtWarning, mbYesNoCancel}, {"W", mtWarning, mbOKCancel},
        {"E", mtError, {mbOK}},            {"I", mtInformation, {mbOK}},    {"Q", mtConfirmation, mbOKCancel},
        {"R", mtCustom, {mbOK}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageDialogKind(c.type), c.kind) << c.type;
        EXPECT_EQ(MessageDialogButtons(c.type), c.buttons) << c.type;
    }
}

TEST(MessageCodeTest, FormatFailureGivesTheTemplateAndTheArguments)
{
    const std::vector<Variant> args{Variant(7), Variant("b")};
    EXPECT_EQ(FormatMessageText("%d and %s", args), "7 and b");
    // Extra arguments are ignored. A type mismatch or too few arguments gives the template, a
    // carriage return, and then each argument followed by ";".
    EXPECT_EQ(FormatMessageText("only %s", std::vector<Variant>{Variant("a"), Variant("unused")}), "only a");
    EXPECT_EQ(FormatMessageText("%s", std::vector<Variant>{Variant(7)}), "%s\r7;");
    EXPECT_EQ(FormatMessageText("%s %s", std::vector<Variant>{Variant("a")}), "%s %s\ra;");
}

class MessageServiceTest : public FormTest {};

TEST_F(MessageServiceTest, AnErrorIsShownWithOKAndRecorded)
{
    messages["E;000038"] = "host array too short";
    auto* form = MakeForm();
    robot.ExpectErrorDialog("host array too short");
    form->ShowMessageString("E;000038");
    ASSERT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_EQ(robot.LastDialog()->Buttons, TMsgDlgButtons{mbOK});
    EXPECT_EQ(robot.LastDialog()->Caption, form->Caption());
    // The history keeps the message string as given, followed by "; ".
    EXPECT_EQ(form->MessageCodes(), "E;000038; ");
    EXPECT_EQ(form->MessageTexts(), "host array too short; ");
}

TEST_F(MessageServiceTest, ANegativeCodeIsRecordedNotShown)
{
    messages["I;000004"] = "count %s";
    auto* form = MakeForm();
    form->ShowMessageString("I;-000004;5");
    EXPECT_TRUE(robot.Dialogs().empty());
    // GetMessage gets the type and the code without its "-", while the history keeps the string as
    // it was given, arguments and all.
    EXPECT_EQ(manager->CallsTo("GetMessage").at(0).args, (std::vector<Variant>{Variant("I"), Variant("000004")}));
    EXPECT_EQ(form->MessageCodes(), "I;-000004;5; ");
    EXPECT_EQ(form->MessageTexts(), "count 5; ");
}

TEST_F(MessageServiceTest, ACodeOfZerosKeepsItsFirstDigit)
{
    auto* form = MakeForm();
    form->ShowMessageString("I;000000");
    // The whole zero code is sent, none of its digits dropped.
    EXPECT_EQ(manager->CallsTo("GetMessage").at(0).args.at(1), Variant("000000"));
    EXPECT_TRUE(robot.Dialogs().empty());
}

TEST_F(MessageServiceTest, TextsJoinTheHistoryOnceAsWholeEntries)
{
    messages["W;000001"] = "disk full on drive C";
    messages["W;000002"] = "disk full";
    auto* form = MakeForm();
    // Free text is trimmed and recorded under code E;-1 on every call, but its text joins the
    // history only if no whole entry matches. So "disk full" is added even though it is part of an
    // earlier entry.
    form->RecordFreeText("  disk full on drive C ");
    form->RecordFreeText("disk full on drive C");
    form->SetSuppressDialogs(true);
    form->ShowMessageString("W;000002");  // part of an earlier entry, still a message of its own
    EXPECT_EQ(form->MessageCodes(), "E;-1; E;-1; W;000002; ");
    EXPECT_EQ(form->MessageTexts(), "disk full on drive C; disk full; ");
}

TEST_F(MessageServiceTest, EmptyMessageOrFreeTextEmptiesBothHistories)
{
    auto* form = MakeForm();
    // Text that is empty or only spaces empties both histories.
    for (const char* emptying : {"", "   "}) {
        form->RecordFreeText("failed");
        form->RecordFreeText(emptying);
        EXPECT_EQ(form->MessageCodes(), "");
        EXPECT_EQ(form->MessageTexts(), "");
    }
    form->RecordFreeText("failed");
    // An empty message string empties the histories too.
    form->ShowMessageString("");
    EXPECT_EQ(form->MessageCodes(), "");
}

TEST_F(MessageServiceTest, SuppressedDialogsHideWarningsButNotErrors)
{
    auto* form = MakeForm();
    form->SetSuppressDialogs(true);
    form->ShowMessageString("W;000014");
    EXPECT_TRUE(robot.Dialogs().empty());
    EXPECT_EQ(form->MessageCodes(), "W;000014; ");
    // Errors still show a dialog while dialogs are suppressed.
    robot.ExpectErrorDialog();
    form->ShowMessageString("E;000005");
    EXPECT_EQ(robot.Dialogs().size(), 1u);
}

TEST_F(MessageServiceTest, NothingHappensWhileCancelIsTheActiveControl)
{
    auto* form = MakeForm();
    form->Show();
    // While Cancel has the focus, messages and free text do nothing at all: no dialog, no history
    // and no manager call.
    robot.Focus(form->btnCancel);
    form->ShowMessageString("E;000037");
    form->RecordFreeText("gone");
    EXPECT_TRUE(robot.Dialogs().empty());
    EXPECT_EQ(form->MessageCodes(), "");
    EXPECT_TRUE(manager->Calls().empty());
}

TEST_F(MessageServiceTest, ADialogReleasesAMouseCaptureOfTheActiveControl)
{
    auto* form = MakeForm();
    form->Show();
    robot.Focus(form->btnOk);
    robot.ExpectErrorDialog();
    form->ShowMessageString("E;000037");
    // Showing the dialog queues one message for the focused button; once it is processed the
    // button keeps the focus.
    EXPECT_EQ(Application->PendingMessagesFor(form->btnOk->Handle()), 1u);
    Application->ProcessMessages();
    EXPECT_EQ(form->ActiveControl(), form->btnOk);
}

TEST_F(MessageServiceTest, ButtonCaptionsFollowTheInterfaceCodePage)
{
    struct Case {
        const char* uiCodePage;
        const char* okCaption;
    };
    // The OK caption follows the UI code page in the client ini: 936 gives the Chinese caption and
    // 437 the English one.
    for (const Case& c : {Case{"936", "确定"}, Case{"437", "OK"}}) {
        WriteClientIni(c.uiCodePage, "");
        auto* form = MakeForm();
        form->ShowMessageCode("I", "000003", {Variant("")});
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->ButtonCaptions.at(0), c.okCaption) << c.uiCodePage;
        FreeComponent(form);
    }
}

TEST_F(MessageServiceTest, DirectMessagesAnswerAndStayOutOfTheHistories)
{
    messages["D;000009"] = "save %s?";
    auto* form = MakeForm();
    robot.AnswerNextDialog(mrNo);
    // The D type offers Yes, No and Cancel, and the call returns the button chosen.
    EXPECT_EQ(form->ShowMessageCode("D", "000009", {Variant("x")}), mrNo);
    EXPECT_EQ(robot.LastDialog()->Text, "save x?");
    EXPECT_EQ(robot.LastDialog()->Buttons, mbYesNoCancel);
    EXPECT_EQ(form->MessageCodes(), "");
    // Buttons passed explicitly replace those of the type.
    form->ShowMessageCode("D", "000009", {Variant("x")}, {mbOK});
    EXPECT_EQ(robot.LastDialog()->Buttons, TMsgDlgButtons{mbOK});
}

TEST_F(MessageServiceTest, TextsThatCannotBeFilledOrFetchedFallBack)
{
    messages["E;000011"] = "count %s";
    // A Null or empty text from GetMessage, or a GetMessage that raises, falls back to a text
    // naming the type and code.
    messages["W;000012"] = Variant::Null();
    messages["E;000014"] = Variant("");
    auto* form = MakeForm();
    robot.ExpectErrorDialog();
    // The mismatch shows the template with its argument appended instead of a filled text.
    form->ShowMessageCode("E", "000011", {Variant(3)});  // an integer under %s
    EXPECT_EQ(robot.LastDialog()->Text, "count %s\r3;");
    robot.ExpectErrorDialog("Can not Get Message\rType= E, ID= 000014 ");
    form->ShowMessageString("E;000014");  // an empty answer shows the fallback, not an empty dialog
    form->SetSuppressDialogs(true);
    form->ShowMessageString("W;000012");
    EXPECT_EQ(form->MessageTexts(),
              "Can not Get Message\rType= E, ID= 000014 ; Can not Get Message\rType= W, ID= 000012 ; ");
    manager->Raise("GetMessage", "server gone");
    form->ShowMessageString("W;000013");
    EXPECT_NE(form->MessageTexts().find("Can not Get Message\rType= W, ID= 000013 ; "), std::string::npos);
}

TEST_F(MessageServiceTest, WithoutServerManagerTheFallbackTextIsShown)
{
    // The form is made without a server manager, so no text can be fetched; the code is still
    // recorded.
    auto* form = MakeForm(false);
    robot.ExpectErrorDialog("Can not Get Message\rType= E, ID= 000006 ");
    form->ShowMessageString("E;000006");
    EXPECT_EQ(form->MessageCodes(), "E;000006; ");
}

}  // namespace
}  // namespace qvn::test
