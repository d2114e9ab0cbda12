/*
 * Tests the payable job form against recorded services from BatchFormTest: system info with closed
 * month 200312, a fixed request ticket, and an F2 lookup service recorded in f2. Each test opens
 * the form, fills the start month and the object kind, clicks a button, and checks what reached
 * appServer's Request and Request1 calls, which message codes the form showed, and what was asked
 * of f2. The cases cover the closed-month refusal by both buttons, the kind combo enabling and
 * emptying the sp02 panel and switching its lookup table, and conditions restored from a scheme.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "batch/BatchFormFixture.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/QvMessages.h"
#include "controls/SelectPnl.h"
#include "job/VKLB58CF.h"
#include "vcl/BitBtn.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"

namespace qvn::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The payable job form in an installation whose closed month is December 2003,
// with the lookup service of the server manager.
class PayableJobFormTest : public BatchFormTest {
protected:
    PayableJobFormTest()
    {
        // SYS030 is the closed month the form reports through ClosedYearMonth and compares the
        // start month against; one test answers again without it to run with no closed month.
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "1"}, {"Sys002", "/"}, {"QVN002", "ACME"},
                                                 {"SYS029", "Y"}, {"SYS030", "200312"}}));
        // Every background request answers the same ticket.
        appServer->Answer("Request", Variant("T0001"));
        // Hands the form f2 as its lookup window, so F2 requests land in f2's recorded calls.
        manager->Answer("Com_F2Window", Variant(DispatchPtr(f2)));
    }
    // The recorded requests hold the server manager, which holds the service.
    ~PayableJobFormTest() override { f2->ClearCalls(); }

    TfrmVKLB58* Opened()
    {
        auto* form = StartedForm<TfrmVKLB58>();
        // Closing only hides the form, so it stays readable after a button that closes it.
        form->OnClose = TCloseEvent::From([](TObject*, TCloseAction& action) { action = caHide; });
        form->Show();
        robot.ProcessMessages();
        return form;
    }
    TfrmVKLB58* OpenedWithStart(const char* yearMonth)
    {
        auto* form = Opened();
        form->ed01->SetText(yearMonth);
        return form;
    }

    // The values array of the last job the server took, by either button.
    Variant SentValues(const char* member) const
    {
        const auto calls = appServer->CallsTo(member);
        // The first argument is the whole job; element 2 is its values array, and element 1 holds
        // each field's caption and control name. No call yet gives an empty Variant.
        return calls.empty() ? Variant() : calls.back().args.at(0)[2];
    }
    // Counts jobs from both buttons, so a refusal can be checked as nothing sent by either path.
    size_t Sent() const { return CallCount("Request") + CallCount("Request1"); }

    std::shared_ptr<RecordingDispatch> f2 = RecordingDispatch::Make();
};

TEST_F(PayableJobFormTest, OpensOnAllObjectsWithTheEmptyRangeSent)
{
    auto* form = OpenedWithStart("2004/01");
    EXPECT_EQ(form->ClosedYearMonth(), "200312");
    EXPECT_EQ(form->cbo03->ItemIndex(), TfrmVKLB58::kAllObjects);
    EXPECT_EQ(form->cbo03->Items()->Strings(0), "1.供应商 ");
    EXPECT_FALSE(form->sp02->Enabled());
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
    EXPECT_EQ(form->ParamCount(), 4);

    ASSERT_TRUE(robot.Click(form->btnOk));
    const Variant job = appServer->CallsTo("Request").at(0).args.at(0);
    EXPECT_EQ(VarDebugText(job[1][1]), "[\"起始年月\", \"ed01\"]");
    EXPECT_EQ(VarDebugText(job[1][2]), "[\"选择应付对象编号\", \"sp02\"]");
    // Start "2004/01" goes out as "200401"; with all objects chosen the panel's begin and end go
    // out empty.
    EXPECT_EQ(VarDebugText(SentValues("Request")), "[1..4: \"200401\", [\"\\x04\", \"\", \"\"], \"N\", \"\"]");
}

TEST_F(PayableJobFormTest, ChosenObjectsSendThePanelsRangeOrList)
{
    auto* form = OpenedWithStart("2004/02");
    form->cbo03->SelectItem(TfrmVKLB58::kSuppliers);
    ASSERT_TRUE(form->sp02->Enabled());
    form->sp02->BeginEdit()->SetText("V001");
    form->sp02->EndEdit()->SetText("V009");
    ASSERT_TRUE(robot.Click(form->btnOk));
    EXPECT_EQ(VarDebugText(SentValues("Request")[2]), "[\"\\x04\", \"V001\", \"V009\"]");
}

TEST_F(PayableJobFormTest, AStartAtOrBeforeTheClosedMonthIsRefusedByEitherButton)
{
    struct Case {
        const char* start;
        bool refused;
    };
    // A start equal to the closed month is refused too: only months after 200312 pass, so
    // "2003/12" fails and "2004/01" is sent.
    const Case cases[] = {{"2003/12", true}, {"2003/01", true}, {"1999/12", true}, {"2004/01", false}};
    for (const Case& c : cases) {
        // direct clicks btnQuery, otherwise btnOk; both must apply the same check.
        for (const bool direct : {false, true}) {
            SCOPED_TRACE(std::string(c.start) + (direct ? " direct" : " background"));
            auto* form = OpenedWithStart(c.start);
            const size_t before = Sent();
            // The dialog is announced before the click that raises it.
            if (c.refused) robot.ExpectErrorDialog();
            (direct ? static_cast<TButton*>(form->btnQuery) : form->btnOk)->Click();
            // Sent accumulates over the whole fixture, so each case compares against its own
            // starting count.
            EXPECT_EQ(Sent() - before, c.refused ? 0u : 1u);
            if (c.refused)
                EXPECT_THAT(form->MessageCodes(), HasSubstr("E;200825"));
            else
                EXPECT_THAT(form->MessageCodes(), Not(HasSubstr("200825")));
            FreeComponent(form);
        }
    }
}

TEST_F(PayableJobFormTest, TheFieldWarningClearedByTheClickStillRefusesTheJob)
{
    auto* form = Opened();
    // Leaving ed01 with a closed month runs the field check, which shows E;200825 as a dialog.
    robot.Focus(form->ed01);
    form->ed01->SetText("2003/12");
    robot.ExpectErrorDialog();
    robot.Focus(form->cbo03);
    ASSERT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_THAT(robot.LastDialog()->Text, HasSubstr("E;200825"));

    // The run button's own check clears the field's flag; the job is refused all the same.
    robot.ExpectErrorDialog();
    form->btnOk->Click();
    EXPECT_EQ(Sent(), 0u);
    // ExitCode stays 0 because the refused click does not complete the job.
    EXPECT_EQ(form->ExitCode(), 0);
    EXPECT_THAT(form->MessageCodes(), HasSubstr("E;200825"));

    // Corrected, the same click sends.
    form->ed01->SetText("2004/01");
    robot.Focus(form->cbo03);
    // The flag clears once a valid start leaves the field.
    EXPECT_FALSE(form->CheckFailed());
    form->btnOk->Click();
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(PayableJobFormTest, WithoutAClosedMonthAnyStartPassesAndABlankOneIsRequired)
{
    // Without SYS029 and SYS030 there is no closed month, so even 1990/01 passes, while a blank
    // start is refused with E;000037.
    counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "1"}, {"Sys002", "/"}}));
    auto* form = OpenedWithStart("1990/01");
    ASSERT_TRUE(robot.Click(form->btnOk));
    EXPECT_EQ(Sent(), 1u);

    FreeComponent(form);
    auto* blank = Opened();
    robot.ExpectErrorDialog();
    ASSERT_TRUE(robot.Click(blank->btnOk));
    // Still 1: the count includes the first form's job, and the blank form sent nothing.
    EXPECT_EQ(Sent(), 1u);
    EXPECT_THAT(blank->MessageCodes(), HasSubstr("E;000037"));
}

TEST_F(PayableJobFormTest, ChangingTheKindEmptiesThePanelAndSwitchesItsLookup)
{
    struct Case {
        int kind;
        bool enabled;
        const char* table;
    };
    // Each case first fills the supplier panel, then switches to the other kind and back, so the
    // panel must empty on every change; the lookup table follows the kind, PURMA for suppliers and
    // CMSMV for employees.
    const Case cases[] = {{TfrmVKLB58::kSuppliers, true, "PURMA"}, {TfrmVKLB58::kEmployees, true, "CMSMV"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto* form = Opened();
        form->cbo03->SelectItem(TfrmVKLB58::kSuppliers);
        form->sp02->BeginEdit()->SetText("OLD");
        form->sp02->ItemList()->AddItem({"R1"});
        form->cbo03->SelectItem(c.kind == TfrmVKLB58::kSuppliers ? TfrmVKLB58::kEmployees : TfrmVKLB58::kSuppliers);
        form->cbo03->SelectItem(c.kind);
        EXPECT_EQ(form->sp02->Enabled(), c.enabled);
        EXPECT_EQ(form->sp02->BeginEdit()->Text(), "");
        EXPECT_EQ(form->sp02->ItemList()->Items()->Count(), 0);

        f2->Answer("F2GetData", Variant("V007"));
        form->sp02->BeginEdit()->SetText("V0");
        robot.Focus(form->sp02->BeginEdit());
        robot.PressKey(form->sp02->BeginEdit(), VK_F2);
        const auto calls = f2->CallsTo("F2GetData");
        ASSERT_EQ(calls.size(), 1u);
        // The request carries the table, "01", a one-element array and, at index 4, the text typed
        // so far; the answer then replaces that text.
        const Variant& request = calls[0].args.at(0);
        EXPECT_EQ(request[0], Variant(c.table));
        EXPECT_EQ(request[1], Variant("01"));
        EXPECT_EQ(VarDebugText(request[2]), "[\"\"]");
        EXPECT_EQ(request[4], Variant("V0"));
        EXPECT_EQ(form->sp02->BeginEdit()->Text(), "V007");
        // Cleared so the next case's count of one covers only its own lookup.
        f2->ClearCalls();
        FreeComponent(form);
    }
}

TEST_F(PayableJobFormTest, F2OnThePanelsCheckBoxAsksNoLookup)
{
    auto* form = Opened();
    form->cbo03->SelectItem(TfrmVKLB58::kSuppliers);
    f2->Answer("F2GetData", Variant("V007"));
    ASSERT_TRUE(form->sp02->TypeCheck()->CanFocus());
    robot.Focus(form->sp02->TypeCheck());
    robot.PressKey(form->sp02->TypeCheck(), VK_F2);
    // Sending QVM_F2KEY straight to the form with the checkbox as the control covers the path that
    // bypasses the key press; neither may ask for a lookup.
    form->Perform(QVM_F2KEY, 0, reinterpret_cast<LPARAM>(static_cast<TWinControl*>(form->sp02->TypeCheck())));
    EXPECT_TRUE(f2->CallsTo("F2GetData").empty());
    EXPECT_EQ(form->sp02->BeginEdit()->Text(), "");
    EXPECT_EQ(form->sp02->ItemList()->Items()->Count(), 0);
    // The parts that take a value still ask.
    robot.Focus(form->sp02->EndEdit());
    robot.PressKey(form->sp02->EndEdit(), VK_F2);
    EXPECT_EQ(f2->CallsTo("F2GetData").size(), 1u);
    EXPECT_EQ(form->sp02->EndEdit()->Text(), "V007");
}

TEST_F(PayableJobFormTest, ARestoredSchemeFollowsTheKindAndSendsNoRowsForAll)
{
    // Fields of the restored panel line are separated by \x03; both orders below restore the same
    // line.
    const std::string panelLine = "sp_UserChoice\x03True\x03V001\x03V009";
    {
        // The panel restored after "all": it shows the rows, the job carries none.
        auto* form = OpenedWithStart("2004/01");
        // Property names are separated by ';' and their values by CRLF in the same order; index 2
        // is all objects, restored before the panel.
        form->LoadCondition("cbo03.itemindex;sp02.style;", "2\r\n" + panelLine + "\r\n");
        ASSERT_TRUE(robot.Click(form->btnOk));
        EXPECT_EQ(VarDebugText(SentValues("Request")[2]), "[\"\\x04\", \"\", \"\"]");
        FreeComponent(form);
    }
    {
        // Suppliers restored after the panel: enabled and emptied.
        auto* form = OpenedWithStart("2004/01");
        // Reverse order: the panel comes first, and restoring kind 0 (suppliers) afterwards
        // empties it.
        form->LoadCondition("sp02.style;cbo03.itemindex;", panelLine + "\r\n0\r\n");
        EXPECT_TRUE(form->sp02->Enabled());
        EXPECT_EQ(form->sp02->BeginEdit()->Text(), "");
        FreeComponent(form);
    }
    {
        // A restored start in the closed period warns as leaving the field does.
        auto* form = Opened();
        robot.ExpectErrorDialog();
        // Restoring ed01 runs the same closed-month check as leaving the field, hence the expected
        // dialog.
        form->LoadCondition("ed01.text;", "200312\r\n");
        EXPECT_TRUE(form->CheckFailed());
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
