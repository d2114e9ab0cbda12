/*
 * Drives TfrmGeneCondition, the dialog the scheme save button opens, through the option-form
 * fixture. It checks the date conditions the dialog offers under their captions, the checks on the
 * scheme name before it closes, the date rule spin edits, and the saving that follows.
 * AskSchemeName returns the dialog's answer as a name, the date fields and a replace flag. With
 * realSchemeDialog set, btnInsertClick saves the result into the schemes store. Each test scripts
 * the modal dialog before the call that shows it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "batch/DateRule.h"
#include "batch/GeneConditionCF.h"
#include "batch/OptFormFixture.h"
#include "controls/BitCheckBox.h"
#include "controls/DBLabel.h"
#include "controls/QvEdit.h"
#include "controls/QvSpinEdit.h"
#include "vcl/BitBtn.h"
#include "vcl/ComboBox.h"
#include "vcl/GroupBox.h"
#include "vcl/Strings.h"
#include "vcl/ToolBar.h"

namespace qvn::test {
namespace {

// A job form with a full-date edit of each kind the dialog names differently.
class SchemeDialogTest : public OptFormTest {
protected:
    // The store answers the validator's name checks, so a scheme already in the store counts as an
    // existing name.
    SchemeDialogTest() { schemes.ServeChecksOn(*validator); }

    TfrmTestOpt* DatedForm()
    {
        auto* form = Started();
        form->sp01->SetCaption("供应商区间");
        // ed03 takes its caption from a TDBLabel that focuses it, ed04 from its own label caption,
        // and ed05 has none. The blank before ed03 in the date list below is tolerated.
        auto* labelled = MakeEdit<TEdit>(form, "ed03");
        auto* label = new TDBLabel(form);
        label->SetParent(form->tsOption1);
        label->SetFocusControl(labelled);
        label->SetCaption("到期日");
        MakeEdit<TQvEdit>(form, "ed04")->SetLabelCaption("付款日");
        MakeEdit<TEdit>(form, "ed05");
        form->SetDateFields("sp01,ed02, ed03,ed04,ed05");
        return form;
    }

    template <typename T>
    static T* MakeEdit(TfrmTestOpt* form, const char* name)
    {
        auto* edit = new T(form);
        edit->SetName(name);
        edit->SetParent(form->tsOption1);
        return edit;
    }

    // act works on the next scheme dialog while it is shown.
    void Script(std::function<void(TfrmGeneCondition&)> act)
    {
        // act is moved into the callback, so it stays valid after Script returns and runs when the
        // modal form shows.
        robot.OnNextModalForm([act = std::move(act)](TCustomForm& shown) { act(dynamic_cast<TfrmGeneCondition&>(shown)); });
    }
    // The dialog as the save button opens it.
    Variant Run(TfrmTestOpt* form, std::function<void(TfrmGeneCondition&)> act)
    {
        Script(std::move(act));
        return AskSchemeName(*form);
    }

    void NameAndConfirm(TfrmGeneCondition& dialog, const std::string& name)
    {
        robot.Type(dialog.edConName, name);
        robot.Click(dialog.btnOk);
    }

    static std::vector<DateRule> Rules(const TfrmTestOpt* form)
    {
        std::vector<DateRule> rules;
        const TStringList* list = form->SchemeDateRules();
        // A line that fails to parse becomes a default DateRule, so the result keeps one entry per
        // line.
        for (int i = 0; i < list->Count(); ++i) rules.push_back(ParseDateRule(list->Get(i)).value_or(DateRule{}));
        return rules;
    }

    static DateRule Inactive(const char* name, bool range)
    {
        DateRule rule;
        rule.Name = name;
        rule.Range = range;
        return rule;
    }

    // The answer when the dialog does not close with a valid name: three empty strings.
    static Variant Cancelled() { return VarArrayOf({Variant(""), Variant(""), Variant("")}); }
};

TEST_F(SchemeDialogTest, EachFullDateConditionIsOfferedUnderItsCaptionWithAnInactiveRule)
{
    auto* form = DatedForm();
    std::vector<std::string> items;
    bool groupEnabled = false;
    Run(form, [&](TfrmGeneCondition& dialog) {
        for (int i = 0; i < dialog.cbodatecondition->Items()->Count(); ++i)
            items.push_back(dialog.cbodatecondition->Items()->Get(i));
        groupEnabled = dialog.gbDateFields->Enabled();
    });
    // The panel by its caption, a job parameter by its parameter caption, then
    // the label's caption, the edit's own caption and the bare name; the
    // framework's date editors are left out.
    EXPECT_EQ(items, (std::vector<std::string>{"供应商区间", "备注", "到期日", "付款日", "ed05"}));
    EXPECT_TRUE(groupEnabled);
    EXPECT_EQ(Rules(form), (std::vector<DateRule>{Inactive("sp01", true), Inactive("ed02", false), Inactive("ed03", false),
                                                  Inactive("ed04", false), Inactive("ed05", false)}));
}

TEST_F(SchemeDialogTest, OkChecksTheNameBeforeClosing)
{
    struct Case {
        const char* what;
        std::string typed;
        bool exists;
        bool validatorDown;
        TModalResult replaceAnswer;  // mrNone: no question expected
        bool closes;                 // else the dialog stays open on the name
        bool replace;
        const char* boxText;         // the error box shown, if any
    };
    // A name of blanks only counts as empty, and a new name is kept with its leading blanks. An
    // existing name asks before replacing, and a failing validator lets the name through without
    // asking.
    const Case cases[] = {
        {"empty", "", false, false, mrNone, false, false, "方案名不可空白!"},
        {"blanks", "   ", false, false, mrNone, false, false, "方案名不可空白!"},
        {"new, kept as typed", "  月结", false, false, mrNone, true, false, nullptr},
        {"existing, replaced", "月结", true, false, mrOk, true, true, nullptr},
        {"existing, kept", "月结", true, false, mrCancel, false, false, nullptr},
        // The save goes on as a new name; the server refuses a name it holds (below).
        {"validator down", "月结", false, true, mrNone, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record a taken name collides with, which the validator then reports as existing.
        if (c.exists) schemes.Put({"月结", "ed02.text;", "", "ADMIN", "VKLB58", "20240301"});
        if (c.validatorDown) validator->Raise("CheckValue", "validator down");
        auto* form = DatedForm();
        if (c.boxText != nullptr) robot.ExpectErrorDialog();
        if (c.replaceAnswer != mrNone) robot.AnswerNextDialog(c.replaceAnswer);
        // The number of dialogs before the run, so exactly one box or question is added when one
        // is expected.
        const size_t dialogs = robot.Dialogs().size();
        bool nameFocused = false;
        const Variant answer = Run(form, [&](TfrmGeneCondition& dialog) {
            NameAndConfirm(dialog, c.typed);
            nameFocused = dialog.ActiveControl() == dialog.edConName;
        });
        const Variant expected =
            c.closes ? VarArrayOf({Variant(c.typed), Variant(form->DateFields()), Variant(c.replace)}) : Cancelled();
        EXPECT_EQ(answer, expected);
        if (!c.closes) {
            EXPECT_TRUE(nameFocused);
        }
        const bool asked = c.boxText != nullptr || c.replaceAnswer != mrNone;
        ASSERT_EQ(robot.Dialogs().size(), dialogs + (asked ? 1 : 0));
        if (c.boxText != nullptr) {
            EXPECT_EQ(robot.LastDialog()->DlgType, mtError);
            EXPECT_NE(robot.LastDialog()->Text.find(c.boxText), std::string::npos) << robot.LastDialog()->Text;
        }
        if (c.replaceAnswer != mrNone) {
            EXPECT_EQ(robot.LastDialog()->DlgType, mtConfirmation);
        }
        FreeComponent(form);
        // Restores the store's CheckValue answers after a case made the validator raise.
        schemes.ServeChecksOn(*validator);
    }
}

TEST_F(SchemeDialogTest, RuleSpinEditsLeftHalfTypedStandForZero)
{
    auto* form = DatedForm();
    for (const char* typed : {"", "-", "x"}) {
        SCOPED_TRACE(typed);
        std::vector<std::string> shown;
        Run(form, [&](TfrmGeneCondition& dialog) {
            // Item 1 is ed02. Setting ItemIndex in code does not fire the change event, so the
            // handler is called directly.
            dialog.cbodatecondition->SetItemIndex(1);
            dialog.cbodateconditionChange(dialog.cbodatecondition);
            robot.Click(dialog.edSetDate);
            // Each spin edit is left half typed and loses focus to the name edit, which turns its
            // text into 0.
            for (TQvSpinEdit* spin : {dialog.seSetDay1, dialog.seSetDay2}) {
                robot.Type(spin, typed);
                robot.Focus(dialog.edConName);
                shown.push_back(spin->Text());
            }
        });
        EXPECT_EQ(shown, (std::vector<std::string>{"0", "0"}));
        ASSERT_EQ(Rules(form).size(), 5u);
        // Clicking edSetDate made the From side active, and its half-typed days are stored as 0.
        EXPECT_TRUE(Rules(form)[1].From.Active);
        EXPECT_EQ(Rules(form)[1].From.Days, "0");
    }
}

TEST_F(SchemeDialogTest, TheSaveButtonSavesUnderTheNameWithTheRulesEdited)
{
    auto* form = DatedForm();
    // Makes btnInsertClick open the real dialog so the script drives it.
    form->realSchemeDialog = true;
    Script([&](TfrmGeneCondition& dialog) {
        dialog.cbodatecondition->SetItemIndex(1);
        dialog.cbodateconditionChange(dialog.cbodatecondition);
        robot.Click(dialog.edSetDate);
        robot.Type(dialog.seSetDay1, "-1");
        robot.Type(dialog.seSetDay2, "5");
        NameAndConfirm(dialog, "月结");
    });
    form->btnInsertClick(form->btnInsert);
    EXPECT_NE(schemes.Find("月结", "ADMIN", "VKLB58"), nullptr);
    DateRule edited = Inactive("ed02", false);
    // Spin values -1 and 5 land in the From side, with its other two values 0.
    edited.From = DateRuleSide{true, "-1", 0, 0, "5"};
    EXPECT_EQ(Rules(form)[1], edited);

    // The next opening starts from inactive rules again; cancelling saves nothing.
    const size_t records = schemes.Records().size();
    DateRule reopened;
    // The script records the rule while the dialog is shown and confirms nothing, so no scheme is
    // saved.
    Script([&](TfrmGeneCondition&) { reopened = Rules(form)[1]; });
    form->btnInsertClick(form->btnInsert);
    EXPECT_EQ(reopened, Inactive("ed02", false));
    EXPECT_EQ(schemes.Records().size(), records);
}

TEST_F(SchemeDialogTest, AnUnreachableValidatorLeavesTheDuplicateToTheServer)
{
    struct Case {
        const char* what;
        bool exists;
        bool refused;  // else the form's values are stored
    };
    const Case cases[] = {
        {"a new name is saved", false, false},
        {"a name the server holds is refused, not replaced", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store served on the application server holds only this case's record.
        schemes = SchemeStore();
        schemes.ServeOn(*appServer);
        if (c.exists) schemes.Put({"月结", "ed02.text;", "old\r\n", "ADMIN", "VKLB58", "20240301"});
        validator->Raise("CheckValue", "validator down");
        auto* form = DatedForm();
        form->realSchemeDialog = true;
        form->ed02->SetText("A-01");
        // With CheckValue raising, the dialog closes on the name without asking, which leaves a
        // duplicate for the server to refuse.
        Script([&](TfrmGeneCondition& dialog) { NameAndConfirm(dialog, "月结"); });
        const size_t loads = appServer->CallsTo("LoadTable").size();
        if (c.refused) robot.ExpectErrorDialog();
        form->btnInsertClick(form->btnInsert);
        const SchemeRecord* record = schemes.Find("月结", "ADMIN", "VKLB58");
        ASSERT_NE(record, nullptr);
        if (c.refused)
            EXPECT_EQ(record->Values, "old\r\n");
        else
            EXPECT_NE(record->Values.find("A-01\r\n"), std::string::npos) << record->Values;
        // The scheme list reloads once whatever the outcome, and the validator's failure is kept
        // in the form's messages.
        EXPECT_EQ(appServer->CallsTo("LoadTable").size(), loads + 1);
        EXPECT_NE(form->MessageTexts().find("validator down"), std::string::npos) << form->MessageTexts();
        FreeComponent(form);
        schemes.ServeChecksOn(*validator);
    }
}

TEST_F(SchemeDialogTest, AJobWithoutDateConditionsStillSaves)
{
    auto* form = Started();
    // With no date fields, the date group is disabled and there are no rules, yet the name still
    // saves.
    form->SetDateFields("");
    form->realSchemeDialog = true;
    bool groupEnabled = true;
    Script([&](TfrmGeneCondition& dialog) {
        groupEnabled = dialog.gbDateFields->Enabled();
        NameAndConfirm(dialog, "月结");
    });
    form->btnInsertClick(form->btnInsert);
    EXPECT_FALSE(groupEnabled);
    EXPECT_EQ(form->SchemeDateRules()->Count(), 0);
    EXPECT_NE(schemes.Find("月结", "ADMIN", "VKLB58"), nullptr);
}

}  // namespace
}  // namespace qvn::test
