/*
 * Tests the batch option form's submission. Each test starts a form, fills it, and clicks OK or a
 * menu item through the robot. It then checks what the recorded application server received, which
 * message codes the form raised, and its exit code, close count and result data. FilledForm gives
 * every case the same field values, so the job the first test expects is built from exactly those
 * values. appServer keeps recorded calls and scripted answers across loop iterations, and each
 * form is freed at the end of its case.
 */
#include <gtest/gtest.h>

#include "batch/OptFormFixture.h"
#include "controls/BitCheckBox.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "vcl/Button.h"
#include "vcl/MaskEdit.h"
#include "vcl/Menus.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

// Adds the date serial to the time fraction to make one date-time Variant. For example, At(2024,
// 3, 1, 9, 15, 0) is 1 March 2024 at 09:15:00.
Variant At(int y, int m, int d, int hh, int mm, int ss)
{
    return Variant(EncodeDate(y, m, d) + EncodeTime(hh, mm, ss, 0).Value);
}

class SubmitTest : public OptFormTest {
protected:
    // Fills the supplier range, the remark and the print date. The expected job in the first test
    // mirrors these values, and the print date "2024/03/01" arrives there as "20240301".
    TfrmTestOpt* FilledForm()
    {
        auto* form = Started();
        form->sp01->BeginEdit()->SetText("S001");
        form->sp01->EndEdit()->SetText("S009");
        form->ed02->SetText("月结");
        form->edPrintDate->SetText("2024/03/01");
        return form;
    }
    // Each time part is typed as its own text, so a case can leave one part empty or out of range
    // while the others are valid.
    static void SetRunTime(TfrmTestOpt* form, const char* date, const char* h, const char* m, const char* s)
    {
        form->edDate->SetText(date);
        form->edHour->SetText(h);
        form->edMin->SetText(m);
        form->edSec->SetText(s);
    }
};

TEST_F(SubmitTest, TheServerReceivesTheWholeJobOfEachRunMode)
{
    // Captions pair each field's label with its control name, in the order the fields are sent.
    // Values hold the range as a three-element array ending in its start and end, then the plain
    // remark, then the print date without separators.
    const Variant captions = OneBased({VarArrayOf({Variant("供应商"), Variant("sp01")}),
                                       VarArrayOf({Variant("备注"), Variant("ed02")}),
                                       VarArrayOf({Variant("制表日期"), Variant("edPrintDate")})});
    const Variant values = OneBased({VarArrayOf({Variant("\x04"), Variant("S001"), Variant("S009")}), Variant("月结"),
                                     Variant("20240301")});
    // The header is one-based, so element 9 is the program type "B" and element 10 is the run
    // mode; the periodic test reads those two back. Queue and real time both start at the request
    // time 09:15:00, while a timed run starts at the typed run time.
    const auto header = [](int mode, const Variant& start) {
        return OneBased({Variant("VKLB58"), Variant(12), Variant(3), Variant("C01"), Variant("ADMIN"), Variant("QVNDB"),
                         At(2024, 3, 1, 9, 15, 0), Variant("VKLB58S.Class1"), Variant("B"), Variant(mode), start,
                         Variant("")});
    };
    struct Case {
        const char* mode;
        Variant expected;
    };
    // Queue is the default option and needs no click, giving mode 0. Real time gives mode 1 and a
    // chosen time gives mode 2.
    const Case cases[] = {
        {"queue", VarArrayOf({header(0, At(2024, 3, 1, 9, 15, 0)), captions, values})},
        {"now", VarArrayOf({header(1, At(2024, 3, 1, 9, 15, 0)), captions, values})},
        {"at a time", VarArrayOf({header(2, At(2024, 3, 5, 8, 30, 15)), captions, values})},
    };
    for (const Case& c : cases) {
        // Clears the recorder so that Received returns only this form's job.
        appServer->ClearCalls();
        auto* form = FilledForm();
        const std::string mode = c.mode;
        if (mode == "now") ClickOption(form, form->rdoRealTime);
        if (mode == "at a time") {
            ClickOption(form, form->rdoExceptTime);
            SetRunTime(form, "2024/03/05", "8", "30", "15");
        }
        // No Request answer is scripted here, so the result data "T0001" is the recorder's default
        // ticket. Success also sets exit code 1.
        EXPECT_TRUE(robot.Click(form->btnOk));
        EXPECT_EQ(Received(), c.expected) << c.mode << "\n" << VarDebugText(Received());
        EXPECT_EQ(form->ExitCode(), 1) << c.mode;
        EXPECT_EQ(form->ResultData(), Variant("T0001")) << c.mode;
        FreeComponent(form);
    }
}

TEST_F(SubmitTest, ThePeriodicButtonMakesTheProgramTypeLowerCase)
{
    auto* form = FilledForm();
    // Pressing the periodic button before OK turns the program type to lower case "b" and sets the
    // run mode to 2, the same mode a timed run uses.
    EXPECT_TRUE(robot.Click(form->btnPeriod));
    EXPECT_TRUE(robot.Click(form->btnOk));
    const Variant job = Received();
    // The ASSERT stops the test before indexing a non-array, and MessageTexts shows why validation
    // refused the job.
    ASSERT_TRUE(job.IsArray()) << form->MessageTexts();
    EXPECT_EQ(job[0][9], Variant("b"));
    EXPECT_EQ(job[0][10], Variant(2));
}

TEST_F(SubmitTest, OnlyARealRunDateAndTimeIsSent)
{
    struct Case {
        const char* date;
        const char* hour;
        const char* minute;
        const char* second;
        bool sent;
    };
    // Only the first case is sent, since 29 February 2024 exists and 23:59:59 is a valid time.
    // Every other case must be refused before any request goes out: an impossible or malformed
    // date, an hour of 24, a minute of 60, an empty second, or a bare or negative sign.
    const Case cases[] = {
        {"2024/02/29", "23", "59", "59", true},
        {"2024/02/30", "8", "0", "0", false},  // no such day, not 1 March
        {"2023/02/29", "8", "0", "0", false},
        {"2024/13/01", "8", "0", "0", false},
        {"2024/00/10", "8", "0", "0", false},
        {"abcd/ef/gh", "8", "0", "0", false},  // not the zero date
        {"2024/03/", "8", "0", "0", false},
        {"2024/03/05", "24", "0", "0", false},
        {"2024/03/05", "8", "60", "0", false},
        {"2024/03/05", "8", "0", "", false},   // half typed
        {"2024/03/05", "-", "0", "0", false},
        {"2024/03/05", "-1", "0", "0", false},
    };
    // Maps the date and time labels to markers, so the error text "E;000005;[date][time]" shows
    // that the refusal names both parts.
    messages["I;000009"] = Variant("[date]");
    messages["I;000010"] = Variant("[time]");
    for (const Case& c : cases) {
        appServer->ClearCalls();
        auto* form = FilledForm();
        ClickOption(form, form->rdoExceptTime);
        SetRunTime(form, c.date, c.hour, c.minute, c.second);
        // Takes a snapshot of the process date format. After each click the test checks that
        // parsing the typed date left the shell's settings unchanged.
        const std::string processDateFormat = ProcessFormatSettings().ShortDateFormat;
        // A refused case shows an error dialog, and the robot must be told to expect it before the
        // click.
        if (!c.sent) robot.ExpectErrorDialog();
        EXPECT_TRUE(robot.Click(form->btnOk));
        EXPECT_EQ(Requests(), c.sent ? 1u : 0u) << c.date << " " << c.hour << ":" << c.minute << ":" << c.second;
        EXPECT_EQ(form->MessageCodes().find("E;000005;[date][time]") != std::string::npos, !c.sent)
            << c.date << " " << form->MessageCodes();
        EXPECT_EQ(form->ExitCode(), c.sent ? 1 : 0);
        EXPECT_EQ(ProcessFormatSettings().ShortDateFormat, processDateFormat) << "the shell's settings stay";
        FreeComponent(form);
    }
}

TEST_F(SubmitTest, ATicketIsSuccessAnythingElseShowsTheServersError)
{
    struct Case {
        const char* what;
        std::function<void(RecordingDispatch&)> script;
        const char* message;
    };
    // Only a non-blank ticket that is not "error" or "ERROR" counts as success. Every other
    // answer, and a raise from Request, shows the ErrorDescript text. When ErrorDescript raises as
    // well, the message carries that exception's text instead.
    const Case cases[] = {
        {"ticket", [](RecordingDispatch& s) { s.Answer("Request", Variant("T42")); }, "I;000004;T42"},
        {"error", [](RecordingDispatch& s) { s.Answer("Request", Variant("error")); }, "E;000013;disk full"},
        {"ERROR", [](RecordingDispatch& s) { s.Answer("Request", Variant("ERROR")); }, "E;000013;disk full"},
        {"empty ticket", [](RecordingDispatch& s) { s.Answer("Request", Variant("")); }, "E;000013;disk full"},
        {"blank ticket", [](RecordingDispatch& s) { s.Answer("Request", Variant("  ")); }, "E;000013;disk full"},
        {"unassigned", [](RecordingDispatch& s) { s.Answer("Request", Variant()); }, "E;000013;disk full"},
        {"null", [](RecordingDispatch& s) { s.Answer("Request", Variant::Null()); }, "E;000013;disk full"},
        {"raises", [](RecordingDispatch& s) { s.Raise("Request", "queue locked"); }, "E;000013;disk full"},
        {"both raise",
         [](RecordingDispatch& s) {
             s.Raise("Request", "connection lost");
             s.Raise("ErrorDescript", "connection lost");
         },
         "E;000013;connection lost"},
    };
    for (const Case& c : cases) {
        // Scripted first in each case, so the "both raise" script that follows can override it
        // with a raise.
        appServer->Answer("ErrorDescript", Variant("disk full"));
        c.script(*appServer);
        auto* form = FilledForm();
        // Success is told by the expected message's "I;" prefix. A failure keeps exit code 0,
        // never closes the form, and leaves the result data unassigned.
        const bool success = std::string(c.message).starts_with("I;");
        if (!success) robot.ExpectErrorDialog();
        EXPECT_TRUE(robot.Click(form->btnOk));
        EXPECT_NE(form->MessageCodes().find(c.message), std::string::npos) << c.what << ": " << form->MessageCodes();
        EXPECT_EQ(form->ExitCode(), success ? 1 : 0) << c.what;
        EXPECT_EQ(form->closes, success ? 1 : 0) << c.what;
        EXPECT_EQ(form->ResultData(), success ? Variant("T42") : Variant()) << c.what;
        FreeComponent(form);
    }
}

TEST_F(SubmitTest, TheMenuChoosesWhetherTheFormStays)
{
    auto* form = FilledForm();
    ASSERT_TRUE(form->btnSpd->Visible());
    // The split button sits flush against the right edge of OK.
    EXPECT_EQ(form->btnSpd->Left(), form->btnOk->Left() + form->btnOk->Width());
    // Its arrow says it opens a menu: wide at the top, a point at the bottom.
    const TBitmap& arrow = *form->btnSpd->Glyph();
    ASSERT_FALSE(arrow.Empty());
    EXPECT_EQ(arrow.Pixel(0, 0), clBlack);
    EXPECT_EQ(arrow.Pixel(0, arrow.Height() - 1), arrow.TransparentColor());
    // The glyph holds NumGlyphs images side by side, so the middle of the first image is at Width
    // / NumGlyphs / 2. On the bottom row the left edge is transparent while that middle column is
    // black.
    const int imageWidth = arrow.Width() / form->btnSpd->NumGlyphs();
    EXPECT_EQ(arrow.Pixel(imageWidth / 2, arrow.Height() - 1), clBlack);

    // Every choice first opens the menu with a click on the split button, then picks the item.
    const auto choose = [&](TMenuItem* item) {
        EXPECT_TRUE(robot.Click(form->btnSpd));
        EXPECT_TRUE(robot.ChooseMenuItem(item)) << item->Name();
    };
    // The no-exit item submits the job and sets exit code 1, but the form stays open.
    choose(form->miOKNoExit);
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(form->ExitCode(), 1);
    EXPECT_EQ(form->closes, 0);

    // An "ERROR" answer under the exit item keeps the form open. The next accepted ticket closes
    // it exactly once and becomes the result data.
    appServer->Answer("Request", Variant("ERROR"));
    robot.ExpectErrorDialog();
    choose(form->miOKExit);
    EXPECT_EQ(form->closes, 0) << "a refused submission leaves the form open";

    appServer->Answer("Request", Variant("T0002"));
    choose(form->miOKExit);
    EXPECT_EQ(form->closes, 1);
    EXPECT_EQ(form->ResultData(), Variant("T0002"));
}

// The menu leaves the field being edited first, as a click on the button does.
TEST_F(SubmitTest, TheMenuRunsTheExitCheckOfTheFieldBeingEdited)
{
    // Only the date marker is mapped here. So if "[date]" is absent from the messages, the refusal
    // came from the field's own exit check and not from the submission's date check.
    messages["I;000009"] = Variant("[date]");
    auto* form = FilledForm();
    ClickOption(form, form->rdoExceptTime);
    robot.Focus(form->edDate);
    // The impossible date is typed while the field has focus. Choosing the menu item must first
    // leave the field, which runs its check.
    form->edDate->SetText("2024/02/30");
    EXPECT_TRUE(robot.Click(form->btnSpd));
    robot.ExpectErrorDialog();
    EXPECT_TRUE(robot.ChooseMenuItem(form->miOKExit));
    EXPECT_EQ(Requests(), 0u);
    EXPECT_NE(form->MessageCodes().find("E;000005"), std::string::npos) << form->MessageCodes();
    EXPECT_EQ(form->MessageCodes().find("[date]"), std::string::npos) << "stopped before the submission";
    EXPECT_EQ(form->closes, 0);
}

TEST_F(SubmitTest, AQuietRunRecordsTheTicketWithoutShowingIt)
{
    auto* form = FilledForm();
    // With these run parameters ShowSubmitNotice is false. The ticket is then recorded under the
    // negated code "I;-000004" instead of being shown as "I;000004".
    form->ApplyRunParams(VarArrayOf({Variant(), VarArrayOf({Variant(2), VarArrayOf({})})}));
    ASSERT_FALSE(form->ShowSubmitNotice());
    EXPECT_TRUE(robot.Click(form->btnOk));
    EXPECT_NE(form->MessageCodes().find("I;-000004;T0001"), std::string::npos) << form->MessageCodes();
}

TEST_F(SubmitTest, CancelIsExitCodeTwo)
{
    // Cancel needs no filled fields. Its exit code 2 tells it apart from 0 for a refused job and 1
    // for a submitted one.
    auto* form = Started();
    robot.Click(form->btnCancel);
    EXPECT_EQ(form->ExitCode(), 2);
}

}  // namespace
}  // namespace qvn::test
