// The terminal dialog host: a person answers a message box by number,
// caption or Enter; nobody to ask means the default button, said on the
// error output; texts reach the terminal in its encoding.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TerminalDialogHost.h"
#include "platform/CodePage.h"
#include "support/ProcessState.h"
#include "vcl/MessageDialog.h"

namespace qvn::test {
namespace {

// One dialog's answer, with everything the host wrote to standard output and error.
struct Answered {
    TModalResult result;
    std::string out;
    std::string err;
};

// typed is fed as the terminal's input. interactive says whether a person is there to ask, and
// terminalCodePage gives the terminal's encoding, UTF-8 unless given.
Answered Ask(TMessageDialog& dialog, const std::string& typed, bool interactive, int terminalCodePage = CP_UTF8)
{
    std::istringstream in(typed);
    std::ostringstream out, err;
    TTerminalDialogHost host(in, out, err, interactive, TTerminalText(terminalCodePage));
    const TModalResult result = host.ShowMessageDialog(dialog);
    return {result, out.str(), err.str()};
}

struct AnswerCase {
    const char* name;
    TMsgDlgButtons buttons;
    std::string typed;
    TModalResult expected;
};

class TerminalAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TerminalAnswer, PicksTheButtonThePersonNamed)
{
    TMessageDialog dialog("Replace the scheme?", mtConfirmation, GetParam().buttons);
    const Answered answered = Ask(dialog, GetParam().typed, true);
    EXPECT_EQ(answered.result, GetParam().expected);
    EXPECT_NE(answered.out.find("Replace the scheme?"), std::string::npos);
    EXPECT_EQ(answered.err, "") << "a person answered: nothing is said on the error output";
}

// Enter takes the default, here Yes. Numbers count the buttons from 1, and captions match in any
// case with blanks around them. "maybe" and the out-of-range 9 are asked again until 2 picks No.
INSTANTIATE_TEST_SUITE_P(
    Answers, TerminalAnswer,
    ::testing::Values(AnswerCase{"EnterTakesTheDefault", mbYesNoCancel, "\n", mrYes},
                      AnswerCase{"NumberFromOne", mbYesNoCancel, "2\n", mrNo},
                      AnswerCase{"CaptionAnyCase", mbYesNoCancel, "cancel\n", mrCancel},
                      AnswerCase{"BlanksAroundTheAnswer", mbOKCancel, "  ok \n", mrOk},
                      AnswerCase{"NonsenseIsAskedAgain", mbYesNo, "maybe\n9\n2\n", mrNo}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalDialogHost, WithoutAPersonTakesTheDefaultAndSaysSo)
{
    TMessageDialog dialog("Delete the scheme?", mtConfirmation, mbOKCancel);
    // Cancel is made the default, so the answer taken without a person differs from the first
    // button.
    dialog.SetDefaultButton(mbCancel);
    // Nobody is asked, so the question and the answer taken go to the error output, and standard
    // output stays empty.
    const Answered answered = Ask(dialog, "1\n", false);
    EXPECT_EQ(answered.result, mrCancel) << "the typed 1 is never read when nobody is asked";
    EXPECT_EQ(answered.out, "");
    EXPECT_NE(answered.err.find("Delete the scheme?"), std::string::npos);
    EXPECT_NE(answered.err.find("answered Cancel"), std::string::npos) << answered.err;
}

TEST(TerminalDialogHost, InputThatEndsIsSaidAsSuch)
{
    TMessageDialog dialog("Go on?", mtConfirmation, mbYesNo);
    // A person is there but the input is empty, so the default Yes is taken and the ended input is
    // named on the error output.
    const Answered answered = Ask(dialog, "", true);
    EXPECT_EQ(answered.result, mrYes);
    EXPECT_NE(answered.err.find("the input ended: answered Yes"), std::string::npos) << answered.err;
}

TEST(TerminalDialogHost, ABoxWithOneButtonIsToldWithoutAsking)
{
    // In both modes a single button leaves nothing to choose: the text goes to standard output
    // with the dialog type in brackets, and nothing is read.
    for (bool interactive : {true, false}) {
        TMessageDialog dialog("Job submitted", mtInformation, TMsgDlgButtons{mbOK});
        const Answered answered = Ask(dialog, "", interactive);
        EXPECT_EQ(answered.result, mrOk);
        EXPECT_EQ(answered.out, "[Information] Job submitted\n");
        EXPECT_EQ(answered.err, "") << "nothing was asked, so no answer was taken for anyone";
    }
}

TEST(TerminalDialogHost, TextsLeaveInTheTerminalsEncoding)
{
    // The process code page is GBK, so the dialog texts below are held in it.
    ScopedProcessCodePage codePage(CP_GBK);
    // "起始年月" in code page 936, as the module holds it.
    const std::string gb = "\xC6\xF0\xCA\xBC\xC4\xEA\xD4\xC2";
    TMessageDialog utf8Dialog(gb, mtError, TMsgDlgButtons{mbOK});
    // The default UTF-8 terminal gets the text converted to UTF-8.
    EXPECT_NE(Ask(utf8Dialog, "", true).out.find(reinterpret_cast<const char*>(u8"起始年月")), std::string::npos);
    TMessageDialog gbDialog(gb, mtError, TMsgDlgButtons{mbOK});
    EXPECT_NE(Ask(gbDialog, "", true, CP_GBK).out.find(gb), std::string::npos) << "a GB terminal gets the bytes as they are";
    TMessageDialog big5Dialog(gb, mtError, TMsgDlgButtons{mbOK});
    // The same characters in Big5.
    EXPECT_NE(Ask(big5Dialog, "", true, CP_BIG5).out.find("\xB0\x5F\xA9\x6C\xA6\x7E\xA4\xEB"), std::string::npos);
}

TEST(TerminalDialogHost, AnswersTypedInTheTerminalsEncodingAreRead)
{
    ScopedProcessCodePage codePage(CP_GBK);
    TMessageDialog dialog("?", mtConfirmation, mbYesNo);
    // "否" ("no") in code page 936 as a caption; the person types it in UTF-8.
    dialog.Buttons[1].Caption = "\xB7\xF1";
    // The answer typed on the UTF-8 terminal matches the caption held in the process code page and
    // picks the second button.
    EXPECT_EQ(Ask(dialog, std::string(reinterpret_cast<const char*>(u8"否")) + "\n", true).result, mrNo);
}

}  // namespace
}  // namespace qvn::test
