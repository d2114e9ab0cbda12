/*
 * Exercises the run-options form of a batch job through the OptFormTest fixture. It covers
 * starting with rights read from the application server, keeping the job's required fields apart
 * from those of the run modes, the default notice receiver and the submitted notice item, the F2
 * calendar on the run date, and the properties a scheme keeps. Most tests start a form with
 * Started(), drive it with robot clicks and read the submission back with Received().
 */
#include <gtest/gtest.h>

#include "batch/OptFormFixture.h"
#include "platform/CodePage.h"
#include "controls/BitCheckBox.h"
#include "controls/GSpeedButton.h"
#include "controls/QvMessages.h"
#include "controls/QvRadioButton.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/GroupBox.h"
#include "vcl/MaskEdit.h"
#include "vcl/Memo.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

class RunOptionsTest : public OptFormTest {};

TEST_F(RunOptionsTest, StartUpAsksForTheRightsAndDeclaresTheHeader)
{
    auto* form = Started();
    const auto calls = appServer->CallsTo("GetPower");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], VarArrayOf({Variant("QVNDB"), Variant("ADMIN"), Variant("VKLB58"), Variant("")}));
    // A started form declares 12 header items and asks for the F2 service. It opens in queue mode,
    // with the run time panel disabled and the periodic page hidden.
    EXPECT_EQ(form->HeaderCount(), 12);
    EXPECT_EQ(form->OptionFlags(), TfrmBaseGene::kWantsF2Service);
    EXPECT_TRUE(form->rdoQueue->Checked());
    EXPECT_FALSE(form->pnlTime->Enabled());
    EXPECT_FALSE(form->tsPeriodOption->TabVisible());
    const std::string dates = form->DateFields();
    EXPECT_TRUE(dates.ends_with("edDate,meStartDate,meEndDate,edPrintDate")) << dates;
}

TEST_F(RunOptionsTest, AFormWithoutRightsDoesNotStart)
{
    // An empty answer, a plain string and a two-item array are each unreadable rights answers, so
    // each start fails with an error dialog and message code E;-1.
    const Variant refused[] = {Variant(), Variant("11111"), VarArrayOf({Variant(1), Variant(2)})};
    for (const Variant& answer : refused) {
        appServer->Answer("GetPower", answer);
        auto* form = NewProgramForm<TfrmTestOpt>();
        // The reason is shown before the form goes, not only recorded.
        robot.ExpectErrorDialog("The rights answer of the application server is not readable");
        EXPECT_FALSE(form->InitForm(HostArray())) << VarDebugText(answer);
        EXPECT_NE(form->MessageCodes().find("E;-1"), std::string::npos) << form->MessageCodes();
        FreeComponent(form);
        robot.ProcessMessages();
    }
    // A server exception fails the start too, and its text reaches both the error dialog and the
    // form's messages.
    appServer->Raise("GetPower", "connection lost");
    auto* form = NewProgramForm<TfrmTestOpt>();
    robot.ExpectErrorDialog();
    EXPECT_FALSE(form->InitForm(HostArray()));
    EXPECT_NE(robot.LastDialog()->Text.find("connection lost"), std::string::npos) << robot.LastDialog()->Text;
    EXPECT_NE(form->MessageTexts().find("connection lost"), std::string::npos) << form->MessageTexts();
    FreeComponent(form);
    robot.ProcessMessages();
}

// The job form's own requirements survive every run-mode change; the run
// time's come and go with run mode 2, the periodic page's with periodic mode.
TEST_F(RunOptionsTest, RequiredFieldsOfTheJobAndOfTheFrameworkAreKeptApart)
{
    auto* form = Started();
    form->SetRequiredFields("sp01;1;0,ed02");
    // cycleRequired_ is the periodic page's requirement, which the steps show is added only while
    // periodic mode is on.
    form->cycleRequired_ = "meDay";
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* required;
    };
    // Steps run in order on one form. At a time puts edDate before the job's list, and queue and
    // now remove it. Once the job replaces its list with ed02, edDate follows it, giving
    // ed02,edDate.
    const Step steps[] = {
        {"at a time", [&] { ClickOption(form, form->rdoExceptTime); }, "edDate,sp01;1;0,ed02"},
        {"queue", [&] { ClickOption(form, form->rdoQueue); }, "sp01;1;0,ed02"},
        {"now", [&] { ClickOption(form, form->rdoRealTime); }, "sp01;1;0,ed02"},
        // A hidden periodic page's editor refuses no plain submission.
        {"at a time again", [&] { ClickOption(form, form->rdoExceptTime); }, "edDate,sp01;1;0,ed02"},
        {"job form replaces its own", [&] { form->SetRequiredFields("ed02"); }, "ed02,edDate"},
        {"periodic", [&] {
             // btnPeriod is pressed before the mode clicks so the requirements are worked out
             // again with periodic on. At a time then gives meDay,edDate,ed02.
             form->btnPeriod->SetDown(true);
             ClickOption(form, form->rdoQueue);
             ClickOption(form, form->rdoExceptTime);
         }, "meDay,edDate,ed02"},
        {"periodic off", [&] {
             form->btnPeriod->SetDown(false);
             ClickOption(form, form->rdoQueue);
         }, "ed02"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(form->RequiredFields(), step.required) << step.what;
    }
    // Queue, the last mode clicked, leaves the run time panel disabled.
    EXPECT_FALSE(form->pnlTime->Enabled());
}

TEST_F(RunOptionsTest, ANoticeGoesToTheUserUnlessOtherReceiversWereChosen)
{
    auto* form = NewProgramForm<TfrmTestOpt>();
    // The user item holds quote, angle-bracket and ampersand characters to show which of them the
    // receiver's ID escapes.
    ASSERT_TRUE(form->InitForm(VarArrayOf({Variant("A\"<&>'B"), Variant("C01"), Variant("QVNDB"), Variant(0), Variant(1)})));
    form->Show();
    form->pgOption->SetActivePage(form->tsOption2);
    EXPECT_FALSE(form->btnNotify->Enabled());
    EXPECT_TRUE(robot.Click(form->chkNotify));
    EXPECT_TRUE(form->btnNotify->Enabled());
    // The double quote, <, & and > are escaped while the apostrophe is kept. Type 5 and Msg YNN go
    // with the default receiver.
    EXPECT_EQ(form->NotifyXml(), "<?xml version=\"1.0\" encoding=\"GB2312\"?>"
                                 "<Root><R1 ID=\"A&quot;&lt;&amp;&gt;'B\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>");
    EXPECT_TRUE(robot.Click(form->btnNotify));
    EXPECT_EQ(form->receiverEdits, 1);

    // Receivers set before ticking survive an untick and a retick, while the untick disables the
    // button again.
    form->SetNotifyXml("<Root><R1 ID=\"U2\"/></Root>");
    EXPECT_TRUE(robot.Click(form->chkNotify));
    EXPECT_FALSE(form->btnNotify->Enabled());
    EXPECT_TRUE(robot.Click(form->chkNotify));
    EXPECT_EQ(form->NotifyXml(), "<Root><R1 ID=\"U2\"/></Root>");
}

TEST_F(RunOptionsTest, TheDefaultReceiverIsDeclaredInTheCodePagesEncoding)
{
    // Code page 437 is neither Chinese code page and gets GB2312 as GBK does; among these cases
    // only Big5 changes the name.
    for (const auto& [codePage, encoding] : {std::pair{CP_GBK, "GB2312"}, std::pair{437, "GB2312"}, std::pair{CP_BIG5, "Big5"}}) {
        SCOPED_TRACE(codePage);
        ScopedProcessCodePage processCodePage(codePage);
        auto* form = Started();
        form->Show();
        form->pgOption->SetActivePage(form->tsOption2);
        EXPECT_TRUE(robot.Click(form->chkNotify));
        EXPECT_EQ(form->NotifyXml(), std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                                         "\"?><Root><R1 ID=\"ADMIN\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>");
        FreeComponent(form);
    }
}

TEST_F(RunOptionsTest, TheNoticeItemIsTheReceiversOnlyWhileTicked)
{
    auto* form = Started();
    form->SetNotifyXml("<Root><R1 ID=\"U2\"/></Root>");
    // Unticked, the notice item is empty even though receivers were set.
    EXPECT_TRUE(robot.Click(form->btnOk));
    EXPECT_EQ(Received()[0][12], Variant(""));
    appServer->ClearCalls();
    form->Show();
    form->pgOption->SetActivePage(form->tsOption2);
    EXPECT_TRUE(robot.Click(form->chkNotify));
    EXPECT_TRUE(robot.Click(form->btnOk));
    EXPECT_EQ(Received()[0][12], Variant("<Root><R1 ID=\"U2\"/></Root>"));
}

TEST_F(RunOptionsTest, F2OnTheRunDatePicksFromTheCalendar)
{
    const auto f2 = RecordingDispatch::Make();
    manager->Answer("Com_F2Window", Variant(DispatchPtr(f2)));
    f2->Answer("ShowInputDay", Variant("20240131"));
    auto* form = Started();
    form->edDate->SetText("2024/03/05");
    // QVM_F2KEY carries the editor in lParam. The form sends the shown date as 20240305 and shows
    // the calendar's 20240131 answer as 2024/01/31.
    form->Perform(QVM_F2KEY, 0, reinterpret_cast<LPARAM>(static_cast<TWinControl*>(form->edDate)));
    EXPECT_EQ(form->edDate->Text(), "2024/01/31");
    ASSERT_EQ(f2->CallsTo("ShowInputDay").size(), 1u);
    EXPECT_EQ(f2->CallsTo("ShowInputDay")[0].args.at(0)[1], Variant("20240305"));
}

// What a scheme keeps of the job's own pages, at any depth; a selection panel
// and a radio group are one control each.
class TfrmSchemeFields : public TfrmTestOpt {
public:
    explicit TfrmSchemeFields(TComponent* owner) : TfrmTestOpt(owner)
    {
        // Controls nest in a group box and a panel to show the scheme reaches any depth. The memo,
        // the unnamed combo, cboSystem on tsOption2 and the containers themselves are not kept.
        auto* box = Add<TGroupBox>(tsOption1, "gb01");
        Add<TComboBox>(box, "cbo03");
        auto* inner = Add<TPanel>(box, "pn01");
        Add<TBitCheckBox>(inner, "chk04");
        Add<TQvRadioButton>(inner, "rdo05");
        Add<TMemo>(tsOption1, "mm06");
        Add<TComboBox>(tsOption1, "");
        Add<TComboBox>(tsOption2, "cboSystem");
    }

private:
    template <typename T>
    T* Add(TWinControl* parent, const char* name)
    {
        // Owned by the form, so it is freed with the form, and placed under the given parent.
        T* c = new T(this);
        c->SetName(name);
        c->SetParent(parent);
        return c;
    }
};

TEST_F(RunOptionsTest, SchemesKeepTheConditionsOfTheJobsOwnPages)
{
    auto* form = StartedForm<TfrmSchemeFields>();
    // Each kept control adds name.property: style for the panel, text for the edit, itemindex for
    // the combo, checked for the tick box and the radio button.
    EXPECT_EQ(form->SchemeProperties(), "sp01.style;ed02.text;cbo03.itemindex;chk04.checked;rdo05.checked;");
    EXPECT_TRUE(form->pnlCondition->Visible());
}

class TfrmNoConditions : public TfrmTestOpt {
public:
    explicit TfrmNoConditions(TComponent* owner) : TfrmTestOpt(owner)
    {
        FreeComponent(sp01);
        FreeComponent(ed02);
    }
};

TEST_F(RunOptionsTest, AJobWithoutConditionsHasNoSchemePanel)
{
    auto* form = StartedForm<TfrmNoConditions>();
    EXPECT_EQ(form->SchemeProperties(), "");
    EXPECT_FALSE(form->pnlCondition->Visible());
}

}  // namespace
}  // namespace qvn::test
