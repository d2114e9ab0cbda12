/*
 * Drives the options form's periodic page through the fixture. It covers entering periodic mode,
 * working out the first run from the chosen cycle, the job the application server receives,
 * carrying date rules, refusing bad input with message codes, clamping editors, and the run
 * preview. Most tests start from PeriodicForm, which fills the conditions and clicks the period
 * button; they then set controls and submit, reading back the single Request call the fake server
 * recorded. Cases that loop free their form and process messages before the next one, so no state
 * carries between them. Every expected date is counted from the clock, pinned at 2024/03/01 09:15.
 */
#include <gtest/gtest.h>

#include <functional>

#include "batch/OptFormFixture.h"
#include "controls/BitCheckBox.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/GroupBox.h"
#include "vcl/MaskEdit.h"
#include "vcl/Menus.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

// The pinned clock stands at Friday 1 March 2024, 09:15.

Variant At(int y, int m, int d, int hh, int mm) { return Variant(EncodeDate(y, m, d) + EncodeTime(hh, mm, 0, 0).Value); }

// The value a range condition carries in an expected job: a leading marker element, then the from
// and to texts.
Variant Range(const char* from, const char* to) { return VarArrayOf({Variant("\x04"), Variant(from), Variant(to)}); }

// The job of the fixture form, periodic: header, captions, values, P, D.
Variant PeriodicJob(const Variant& firstRun, const Variant& values, const Variant& p, const Variant& d)
{
    // Only firstRun changes between cases. The seventh element is the pinned submission time.
    const Variant header = OneBased({Variant("VKLB58"), Variant(12), Variant(3), Variant("C01"), Variant("ADMIN"),
                                     Variant("QVNDB"), At(2024, 3, 1, 9, 15), Variant("VKLB58S.Class1"), Variant("b"),
                                     Variant(2), firstRun, Variant("")});
    // The form's own print date editor joins the fixture's two conditions as a third caption.
    const Variant captions = OneBased({VarArrayOf({Variant("供应商"), Variant("sp01")}),
                                       VarArrayOf({Variant("备注"), Variant("ed02")}),
                                       VarArrayOf({Variant("制表日期"), Variant("edPrintDate")})});
    return VarArrayOf({header, captions, values, p, d});
}

// These match what PeriodicForm types; the print date 2024/03/01 is sent as "20240301".
Variant PlainValues() { return OneBased({Range("S001", "S009"), Variant("月结"), Variant("20240301")}); }

// Keeps the preview lines instead of showing them, so a test can compare them.
class TfrmPreviewOpt : public TfrmTestOpt {
public:
    using TfrmTestOpt::TfrmTestOpt;
    std::vector<std::string> previewed;

protected:
    void ShowRunPreview(const std::vector<std::string>& lines) override { previewed = lines; }
};

class PeriodicPageTest : public OptFormTest {
protected:
    // Fills every condition, then switches to periodic mode and expects the switch to take.
    TfrmPreviewOpt* PeriodicForm()
    {
        auto* form = StartedForm<TfrmPreviewOpt>();
        form->Show();
        robot.ProcessMessages();
        form->sp01->BeginEdit()->SetText("S001");
        form->sp01->EndEdit()->SetText("S009");
        form->ed02->SetText("月结");
        form->edPrintDate->SetText("2024/03/01");
        EXPECT_TRUE(robot.Click(form->btnPeriod));
        EXPECT_TRUE(form->PeriodicMode());
        return form;
    }
    // The submission as the server received it; Empty when nothing was sent.
    Variant Submit(TfrmTestOpt* form)
    {
        // Clearing first lets Received see only this click's Request. Received returns Empty for
        // zero calls or for more than one.
        appServer->ClearCalls();
        EXPECT_TRUE(robot.Click(form->btnOk));
        return Received();
    }
};

// Entering periodic mode checks rdoExceptTime, disables grpGenTime and sets both dates to the
// pinned today. A second click reverts to the queue option and enables grpGenTime again.
TEST_F(PeriodicPageTest, PeriodicModeShowsThePageAndForcesARunTime)
{
    auto* form = PeriodicForm();
    EXPECT_TRUE(form->tsPeriodOption->TabVisible());
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsPeriodOption);
    EXPECT_TRUE(form->rdoExceptTime->Checked());
    EXPECT_FALSE(form->grpGenTime->Enabled());
    EXPECT_EQ(form->meStartDate->Text(), "2024/03/01");
    EXPECT_EQ(form->edDate->Text(), "2024/03/01");
    EXPECT_TRUE(form->pnDay->Visible());
    EXPECT_FALSE(form->gbDynamicFields->Enabled()) << "the fixture has no date conditions of its own";
    EXPECT_TRUE(robot.Click(form->btnPeriod));
    EXPECT_FALSE(form->tsPeriodOption->TabVisible());
    EXPECT_TRUE(form->rdoQueue->Checked());
    EXPECT_TRUE(form->grpGenTime->Enabled());
}

// OnExit records whether the page was showing. A single false entry proves the editor was left
// while the page was still hidden.
TEST_F(PeriodicPageTest, TheSwitchFirstLeavesTheFocusedEditorAndHidesTheSingleRule)
{
    auto* form = StartedForm<TfrmPreviewOpt>();
    form->Show();
    robot.ProcessMessages();
    std::vector<bool> pageShownAtExit;
    form->ed02->OnExit =
        TNotifyEvent::From([&](TObject*) { pageShownAtExit.push_back(form->tsPeriodOption->TabVisible()); });
    robot.Focus(form->ed02);
    ASSERT_TRUE(form->pnEdit->Visible());
    ASSERT_TRUE(robot.Click(form->btnPeriod));
    // The editor was left before the mode changed under it.
    EXPECT_EQ(pageShownAtExit, std::vector<bool>{false});
    EXPECT_TRUE(form->tsPeriodOption->TabVisible());
    // Without date conditions no rule is shown.
    EXPECT_FALSE(form->pnEdit->Visible());
    EXPECT_FALSE(form->pnSp->Visible());
}

// Weekly from Friday 03/01 with index 3 expects 03/13, not the nearest Wednesday 03/06. Hourly
// ignores sePeriodHour's 23 and shows the pinned 09:15, with the hour padded to "09".
TEST_F(PeriodicPageTest, APageChangeShowsTheFirstRunOnTheSystemOptionsPage)
{
    struct Case {
        const char* what;
        std::function<void(TfrmPreviewOpt*)> setup;
        const char* date;
        const char* hour;
        const char* minute;
    };
    const Case cases[] = {
        {"every 2 weeks on Wednesday at 23:59 from Friday 2024/03/01",
         [](TfrmPreviewOpt* f) {
             f->rdoEveryWeek->SetChecked(true);
             f->meWeek->SetText("2");
             f->cboDayofWeek->SetItemIndex(3);
             f->sePeriodHour->SetText("23");
             f->sePeriodMin->SetText("59");
         },
         "2024/03/13", "23", "59"},
        {"every 2 hours: today and now",
         [](TfrmPreviewOpt* f) {
             f->rbEveryHour->SetChecked(true);
             f->edEveryHour->SetText("2");
             f->sePeriodHour->SetText("23");
         },
         "2024/03/01", "09", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* form = PeriodicForm();
        c.setup(form);
        // Changing the page as a user would is what copies the first run into edDate, edHour and
        // edMin.
        ASSERT_TRUE(form->pgOption->ChangePageByUser(form->tsOption2));
        EXPECT_EQ(form->edDate->Text(), c.date);
        EXPECT_EQ(form->edHour->Text(), c.hour);
        EXPECT_EQ(form->edMin->Text(), c.minute);
        FreeComponent(form);
        robot.ProcessMessages();
    }
}

// What the application server receives for each cycle style and range.
TEST_F(PeriodicPageTest, TheServerReceivesTheWholeJobOfEachStyleAndRange)
{
    using Setup = std::function<void(TfrmPreviewOpt*)>;
    // The D part of a job when the form has no date rules.
    const Variant noRules = VarArrayOf({Variant(0)});
    struct Case { const char* what; Setup setup; Variant expected; };
    // Walk of the cases: daily is the default style, so meDay alone gives 2024/03/01 08:05 even
    // though that is before the 09:15 submission. Day 31 monthly gives 03/31 00:00, and the end
    // date is sent as "20241231". The last Sunday every 3 months expects 2024/05/26. For hourly,
    // the period is the number 1.5, the time text stays "00:00", and the first run is the
    // submission time.
    const Case cases[] = {
        {"every 2 days at 08:05, no end",
         [](TfrmPreviewOpt* f) {
             f->meDay->SetText("2");
             f->sePeriodHour->SetText("8");
             f->sePeriodMin->SetText("5");
         },
         PeriodicJob(At(2024, 3, 1, 8, 5), PlainValues(),
                     VarArrayOf({Variant("Y"), Variant("08:05"), VarArrayOf({Variant(0), Variant("2")}),
                                 VarArrayOf({Variant("20240301"), Variant(0)})}),
                     noRules)},
        {"every 2 weeks on Wednesday at 23:59, after 12 runs",
         [this](TfrmPreviewOpt* f) {
             // robot.Click goes through the radio button's click handling, unlike the SetChecked
             // calls in other tests.
             robot.Click(f->rdoEveryWeek);
             f->meWeek->SetText("2");
             f->cboDayofWeek->SetItemIndex(3);
             f->sePeriodHour->SetText("23");
             f->sePeriodMin->SetText("59");
             f->meCycleRang_2->SetText("12");
         },
         PeriodicJob(At(2024, 3, 13, 23, 59), PlainValues(),
                     VarArrayOf({Variant("Y"), Variant("23:59"),
                                 VarArrayOf({Variant(1), VarArrayOf({Variant("2"), Variant(3)})}),
                                 VarArrayOf({Variant("20240301"), Variant(1), Variant("12")})}),
                     noRules)},
        {"day 31 every month, until a date",
         [this](TfrmPreviewOpt* f) {
             robot.Click(f->rdoEveryMonth);
             f->meMonth_D->SetText("31");
             f->meEndDate->SetText("2024/12/31");
         },
         PeriodicJob(At(2024, 3, 31, 0, 0), PlainValues(),
                     VarArrayOf({Variant("Y"), Variant("00:00"),
                                 VarArrayOf({Variant(2), VarArrayOf({Variant(0), Variant("1"), Variant("31")})}),
                                 VarArrayOf({Variant("20240301"), Variant(2), Variant("20241231")})}),
                     noRules)},
        {"the last Sunday every 3 months",
         [this](TfrmPreviewOpt* f) {
             robot.Click(f->rdoEveryMonth);
             robot.Click(f->rdomonth_2);
             f->meMonth_M2->SetText("3");
             f->cbo1Month_M2->SetItemIndex(4);
             f->cbo2Month_M2->SetItemIndex(0);
         },
         PeriodicJob(At(2024, 5, 26, 0, 0), PlainValues(),
                     VarArrayOf({Variant("Y"), Variant("00:00"),
                                 VarArrayOf({Variant(2), VarArrayOf({Variant(1), Variant("3"), Variant(4), Variant(0)})}),
                                 VarArrayOf({Variant("20240301"), Variant(0)})}),
                     noRules)},
        {"every 1.5 hours: the first run is the submission",
         [this](TfrmPreviewOpt* f) {
             robot.Click(f->rbEveryHour);
             f->edEveryHour->SetText("1.5");
         },
         PeriodicJob(At(2024, 3, 1, 9, 15), PlainValues(),
                     VarArrayOf({Variant("Y"), Variant("00:00"), VarArrayOf({Variant(3), Variant(1.5)}),
                                 VarArrayOf({Variant("20240301"), Variant(0)})}),
                     noRules)},
    };
    for (const Case& c : cases) {
        auto* form = PeriodicForm();
        c.setup(form);
        const Variant job = Submit(form);
        // On a mismatch, the dump of the job and the form's messages show what was sent instead.
        EXPECT_EQ(job, c.expected) << c.what << "\n" << VarDebugText(job) << "\n" << form->MessageTexts();
        FreeComponent(form);
        robot.ProcessMessages();
    }
}

// sp01 as a date range from the first of the run's month to the run day.
class TfrmDatedOpt : public TfrmPreviewOpt {
public:
    using TfrmPreviewOpt::TfrmPreviewOpt;

protected:
    void InitProgram() override
    {
        TfrmPreviewOpt::InitProgram();
        // Makes sp01 the form's one date condition, which cbocondition then lists.
        SetDateFields("sp01");
    }
};

// sp01 starts at 2000 dates, and both cases send a range from the first of the run's month to the
// run day. For day 15 monthly that is "20240301" to "20240315"; for hourly both ends are the
// submission day. The rule text is identical in both cases because the rule edits are identical.
TEST_F(PeriodicPageTest, DateConditionsMoveWithTheFirstRunAndTheRulesTravelWithTheJob)
{
    struct Case { const char* what; std::function<void(TfrmDatedOpt*)> setup; Variant values; const char* rule; };
    const Case cases[] = {
        {"day 15 every month", [](TfrmDatedOpt* f) {
             f->rdoEveryMonth->SetChecked(true);
             f->meMonth_D->SetText("15");
         }, Range("20240301", "20240315"), "0\x03sp01\x03Y\x03" "0\x03" "1\x03" "1\x03" "0\x03Y\x03" "0\x03" "0\x03" "0\x03" "0\x03" "D\x03" "1"},
        {"every 2 hours: the submission day is the base",
         [](TfrmDatedOpt* f) {
             f->rbEveryHour->SetChecked(true);
             f->edEveryHour->SetText("2");
         }, Range("20240301", "20240301"), "0\x03sp01\x03Y\x03" "0\x03" "1\x03" "1\x03" "0\x03Y\x03" "0\x03" "0\x03" "0\x03" "0\x03" "D\x03" "1"},
    };
    for (const Case& c : cases) {
        auto* form = StartedForm<TfrmDatedOpt>();
        form->Show();
        robot.ProcessMessages();
        form->sp01->BeginEdit()->SetText("20000101");
        form->sp01->EndEdit()->SetText("20000131");
        form->edPrintDate->SetText("2024/03/01");
        ASSERT_TRUE(robot.Click(form->btnPeriod));
        ASSERT_EQ(form->cbocondition->Items()->Count(), 1);
        EXPECT_TRUE(form->pnSp->Visible());
        // The change handlers are called after the values are set, and the expected rule text
        // reflects these edits.
        robot.Click(form->spChangeDate_B);
        form->cboDay_B2->SetFocus();  // entering a rule control marks editing
        form->cboDay_B1->SetItemIndex(1);
        form->cboDay_B2->SetItemIndex(1);
        form->cboDay_B2->OnChange(form->cboDay_B2);
        robot.Click(form->spChangeDate_E);
        form->seDay_E2->SetText("-");  // half typed: packed as 0
        form->seDay_E2->OnChange(form->seDay_E2);
        c.setup(form);
        // Sent with "OK, stay": the form stays for a second submission.
        appServer->ClearCalls();
        // The first submission leaves the form open, so the same form can submit again.
        form->miOKNoExitClick(form->miOKNoExit);
        const Variant job = Received();
        ASSERT_TRUE(job.IsArray()) << c.what << form->MessageTexts();
        // The job's outer array is zero-based, so job[2] is the values and job[4] the rules. The
        // values array is one-based, so [1] is sp01.
        EXPECT_EQ(job[2][1], c.values) << c.what;
        EXPECT_EQ(job[4], VarArrayOf({Variant(1), Variant(c.rule)})) << c.what;
        // A second submission sends the same rules.
        EXPECT_EQ(Submit(form)[4], job[4]) << c.what;
        FreeComponent(form);
        robot.ProcessMessages();
    }
}

// A job form whose date range condition sends a plain text: its rule cannot
// be applied.
class TfrmMismatchedOpt : public TfrmDatedOpt {
public:
    using TfrmDatedOpt::TfrmDatedOpt;

protected:
    bool GetParamValues(Variant& values, int last) override
    {
        if (!TfrmDatedOpt::GetParamValues(values, last)) return false;
        // A plain text where a date range belongs leaves the rule nothing it can shift.
        values[1] = Variant("S001");
        return true;
    }
};

TEST_F(PeriodicPageTest, AJobWhoseDatesTheRulesCannotShiftIsNotSent)
{
    auto* form = StartedForm<TfrmMismatchedOpt>();
    form->Show();
    robot.ProcessMessages();
    form->edPrintDate->SetText("2024/03/01");
    ASSERT_TRUE(robot.Click(form->btnPeriod));
    robot.Click(form->spChangeDate_B);
    // The error dialog is expected before the submission that raises it. The job is refused, and
    // nothing reaches the server.
    robot.ExpectErrorDialog();
    EXPECT_TRUE(Submit(form).IsEmpty());
    EXPECT_NE(form->MessageCodes().find("E;000030"), std::string::npos) << form->MessageCodes();
}

// A job form whose date range is a condition of the form but not of the job:
// its captions name no "sp01".
class TfrmUncaptionedDateOpt : public TfrmDatedOpt {
public:
    using TfrmDatedOpt::TfrmDatedOpt;

protected:
    bool GetParamCaptions(Variant& captions, int last) override
    {
        if (!TfrmDatedOpt::GetParamCaptions(captions, last)) return false;
        // No caption names sp01, so the job cannot carry sp01's rule.
        captions[1] = VarArrayOf({Variant("供应商"), Variant("spSupplier")});
        return true;
    }
};

TEST_F(PeriodicPageTest, AnActiveRuleTheJobCannotCarryRefusesTheSubmissionNamingTheCondition)
{
    auto* form = StartedForm<TfrmUncaptionedDateOpt>();
    form->Show();
    robot.ProcessMessages();
    form->sp01->SetCaption("单据日期");
    form->edPrintDate->SetText("2024/03/01");
    ASSERT_TRUE(robot.Click(form->btnPeriod));
    ASSERT_EQ(form->cbocondition->Items()->Count(), 1);
    // Inactive, the rule moves nothing and the job goes ("OK, stay": the form stays).
    appServer->ClearCalls();
    form->miOKNoExitClick(form->miOKNoExit);
    EXPECT_TRUE(Received().IsArray()) << form->MessageTexts();
    // Once the end-date change is switched on, the rule is active and the same submission is
    // refused. The message then carries the condition's text from cbocondition, followed by "; ".
    robot.Click(form->spChangeDate_E);
    robot.ExpectErrorDialog();
    EXPECT_TRUE(Submit(form).IsEmpty());
    EXPECT_NE(form->MessageCodes().find("E;000030;" + form->cbocondition->Items()->Strings(0) + "; "),
              std::string::npos)
        << form->MessageCodes();
}

TEST_F(PeriodicPageTest, WhatCannotBeScheduledIsRefusedWithAMessage)
{
    struct Case { const char* what; std::function<void(TfrmPreviewOpt*)> setup; const char* message; };
    // Each case expects the error dialog, sends nothing, and needs its message code with the
    // fields it names.
    const Case cases[] = {
        {"an end date before the start",
         [](TfrmPreviewOpt* f) {
             f->meStartDate->SetText("2024/03/01");
             f->meEndDate->SetText("2024/02/28");
         },
         "E;100082;退出日期;开始日期"},
        {"an end date that is no date", [](TfrmPreviewOpt* f) { f->meEndDate->SetText("2024/02/30"); },
         "E;000005;退出日期"},
        {"a start date that is no date", [](TfrmPreviewOpt* f) { f->meStartDate->SetText("2024/13/01"); },
         "E;000005;开始日期"},
        {"every N hours without N",
         [](TfrmPreviewOpt* f) {
             f->rbEveryHour->SetChecked(true);
             f->edEveryHour->SetText(".");
         },
         "E;000037;每小时"},
    };
    for (const Case& c : cases) {
        auto* form = PeriodicForm();
        c.setup(form);
        robot.ExpectErrorDialog();
        EXPECT_TRUE(Submit(form).IsEmpty()) << c.what;
        EXPECT_NE(form->MessageCodes().find(c.message), std::string::npos) << c.what << ": " << form->MessageCodes();
        FreeComponent(form);
        robot.ProcessMessages();
    }
}

TEST_F(PeriodicPageTest, TheEndDateIsComparedAsADateInEveryDisplayOrder)
{
    auto* form = PeriodicForm();
    robot.Click(form->rbCycleRang_3);
    // Kind 1 shows year first; texts and dates agree. The check on leaving
    // the field compares the stored dates.
    form->meStartDate->SetText("2024/03/01");
    form->meEndDate->SetText("2025/01/01");
    // The exit handler is called directly. An end date after the start passes, and 2023/12/31
    // before the start sets CheckFailed.
    form->meEndDateExit(form->meEndDate);
    EXPECT_FALSE(form->CheckFailed());
    form->meEndDate->SetText("2023/12/31");
    robot.ExpectErrorDialog();
    form->meEndDateExit(form->meEndDate);
    EXPECT_TRUE(form->CheckFailed());
}

TEST_F(PeriodicPageTest, EditorsLeftEmptyOrOutOfRangeTakeTheirLimits)
{
    auto* form = PeriodicForm();
    struct Case { TWinControl* editor; const char* typed; const char* kept; };
    // All cases share one form, and each editor's exit handler is called directly. Examples:
    // meMonth_D "45" becomes "31", meDay "0" becomes "1", and edEveryHour "0" becomes "1" while
    // "2.5" is kept. seDay_E1 keeps "-3", so negative values pass there.
    const Case cases[] = {
        {form->meDay, "", "1"},          {form->meDay, "-", "1"},         {form->meDay, "0", "1"},
        {form->meWeek, "x", "1"},        {form->meCycleRang_2, " ", "1"}, {form->meMonth_D, "45", "31"},
        {form->meMonth_D, "0", "1"},     {form->sePeriodHour, "x", "0"},  {form->sePeriodMin, "-", "0"},
        {form->edEveryHour, "0", "1"},   {form->edEveryHour, "2.5", "2.5"},
        {form->seDay1, "-", "0"},        {form->seDay_B2, "", "0"},      {form->seDay_E1, "-3", "-3"},
    };
    for (const Case& c : cases) {
        c.editor->SetText(c.typed);
        c.editor->OnExit(c.editor);
        EXPECT_EQ(c.editor->Text(), c.kept) << c.editor->Name() << " typed \"" << c.typed << "\"";
    }
}

TEST_F(PeriodicPageTest, TheHourEditorTakesOnlyANumberWithOneDecimalPoint)
{
    auto* form = PeriodicForm();
    struct Case { const char* before; char key; bool kept; };
    const Case cases[] = {{"", '1', true}, {"1", '.', true}, {"1.5", '.', false}, {"", '.', false},
                          {"1", 'a', false}, {"1", '\b', true}, {"1", '-', false}};
    for (const Case& c : cases) {
        form->edEveryHour->SetText(c.before);
        char key = c.key;
        // The handler rejects a key by setting it to '\0'. A second '.', a leading '.', a letter
        // and '-' are refused, while a digit, the first '.' and backspace pass.
        form->edEveryHourKeyPress(form->edEveryHour, key);
        EXPECT_EQ(key != '\0', c.kept) << "\"" << c.before << "\" + '" << c.key << "'";
    }
}

TEST_F(PeriodicPageTest, ReopeningKeepsTheStyleAndStartsOnToday)
{
    auto* form = PeriodicForm();
    robot.Click(form->rbEveryHour);
    form->meStartDate->SetText("2024/04/01");
    // Leaving and re-entering periodic mode keeps the hourly style and its panel, and edEveryHour
    // comes first in RequiredFields. The start date returns to the pinned today, not the 04/01
    // that was typed.
    robot.Click(form->btnPeriod);
    robot.Click(form->btnPeriod);
    EXPECT_TRUE(form->rbEveryHour->Checked());
    EXPECT_TRUE(form->pnEveryHour->Visible());
    EXPECT_FALSE(form->pnDay->Visible());
    EXPECT_EQ(form->RequiredFields().find("edEveryHour"), 0u) << form->RequiredFields();
    EXPECT_EQ(form->meStartDate->Text(), "2024/03/01");
    robot.Click(form->rdoEveryday);
    EXPECT_FALSE(form->pnEveryHour->Visible());
}

TEST_F(PeriodicPageTest, ThePreviewListsTheNextRunsWithTheirConditions)
{
    auto* form = PeriodicForm();
    robot.Click(form->rdoEveryMonth);
    form->meMonth_D->SetText("31");
    form->sePeriodHour->SetText("6");
    EXPECT_TRUE(robot.Click(form->btnPreview));
    const std::string conditions = "  供应商: S001 - S009  备注: 月结  制表日期: 20240301";
    // Monthly on day 31 at 06:00 falls back to the month's last day in shorter months, giving
    // 04/30 and 06/30. Every line carries the same conditions text.
    EXPECT_EQ(form->previewed, (std::vector<std::string>{"2024/03/31 06:00" + conditions, "2024/04/30 06:00" + conditions,
                                                          "2024/05/31 06:00" + conditions, "2024/06/30 06:00" + conditions,
                                                          "2024/07/31 06:00" + conditions}));
    // Previewing sends no Request to the server.
    EXPECT_EQ(Requests(), 0u);
}

}  // namespace
}  // namespace qvn::test
