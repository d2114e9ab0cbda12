/*
 * Exercises DateRuleEditing, which keeps one condition combo, the single, from and to side
 * editors, and a list of packed date rules in step. The fixture builds a form and wires the
 * combo's OnChange and each editor event to the editing object. It hands the editing a callback
 * returning the rule list, so a test can replace or drop the list under it. Offer appends a rule
 * to the list and its name to the combo at the same index. Choose fires OnChange itself after
 * setting the index, so loading and ending an edit follow the choice the way a user's choice does.
 */
#include "batch/DateRuleEditing.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "batch/DateRule.h"
#include "controls/BitCheckBox.h"
#include "controls/QvSpinEdit.h"
#include "vcl/ComboBox.h"
#include "vcl/Form.h"
#include "vcl/Panel.h"
#include "vcl/Strings.h"

namespace qvn::test {
namespace {

// Both sides left at their defaults; tests compare stored rules against this to show nothing was
// written.
DateRule Inactive(const std::string& name, bool range, char kind = 'D')
{
    DateRule rule;
    rule.Name = name;
    rule.Range = range;
    rule.Kind = kind;
    return rule;
}

// A form with one condition combo, the rule editors wired to the editing as
// the forms wire them, and the rule list the combo's items go with.
class DateRuleEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = NewForm<TForm>(nullptr);
        condition = MakeComponent<TComboBox>(form, form, "cbocondition");
        condition->SetStyle(csDropDownList);
        condition->OnChange = TNotifyEvent::From([this](TObject*) { editing.ConditionChanged(); });
        const RuleEditorEvents events{TNotifyEvent::From([this](TObject*) { editing.CheckClicked(); }),
                                      TNotifyEvent::From([this](TObject*) { editing.ModeChanged(); }),
                                      TNotifyEvent::From([this](TObject*) { editing.FieldChanged(); }),
                                      TNotifyEvent::From([this](TObject*) { editing.FieldEntered(); }),
                                      TNotifyEvent::From([this](TObject* s) { editing.SpinLeft(s); })};
        RuleEditors editors;
        editors.singlePanel = MakeComponent<TPanel>(form, form, "pnEdit");
        editors.rangePanel = MakeComponent<TPanel>(form, form, "pnSp");
        editors.single =
            BuildSideEditors(form, editors.singlePanel, {"c1", "o1", "u1", "m1", "d1", "l1", "n1"}, "single", events, 0);
        editors.from = BuildSideEditors(form, editors.rangePanel, {"c2", "o2", "u2", "m2", "d2", "l2", "n2"}, "from", events, 0);
        editors.to = BuildSideEditors(form, editors.rangePanel, {"c3", "o3", "u3", "m3", "d3", "l3", "n3"}, "to", events, 30);
        editing.Attach(condition, editors);
    }

    void TearDown() override { FreeComponent(form); }

    void Offer(const DateRule& rule)
    {
        rules->Add(PackDateRule(rule));
        condition->Items()->Add(rule.Name);
    }

    void Choose(int k)
    {
        condition->SetItemIndex(k);
        condition->OnChange(condition);
    }

    // A rule text that cannot be parsed reads as a default DateRule.
    DateRule Rule(int k) const { return ParseDateRule(rules->Get(k)).value_or(DateRule{}); }
    const RuleEditors& Editors() const { return editing.Editors(); }

    std::unique_ptr<TStringList> rules = std::make_unique<TStringList>();
    // The list is fetched through the callback on each use, so after rules.reset the editing sees
    // no list.
    DateRuleEditing editing{[this] { return rules.get(); }};
    TForm* form = nullptr;
    TComboBox* condition = nullptr;
};

TEST_F(DateRuleEditingTest, ChangesReachTheChosenRuleOnlyOnceAFieldWasEntered)
{
    Offer(Inactive("ed02", false));
    Offer(Inactive("sp01", true));
    Choose(0);
    const SideEditors& single = Editors().single;

    single.check->Click();  // a click stores at once
    single.offset->SetText("3");     // set by code: no edit yet
    EXPECT_TRUE(Rule(0).From.Active);
    EXPECT_EQ(Rule(0).From.Offset, "0");

    // Entering the field starts the editing; only after it do changes reach the rule.
    single.offset->OnEnter(single.offset);
    single.offset->SetText("3");
    single.mode->SetItemIndex(2);
    single.mode->OnChange(single.mode);
    // The side now reads active, offset "3", unit 0, mode 2, days "0".
    EXPECT_EQ(Rule(0).From, (DateRuleSide{true, "3", 0, 2, "0"}));
    EXPECT_FALSE(single.days->Enabled()) << "days count only for mode 0";

    // Another condition and back: its editors, then the rule as it was left.
    Choose(1);
    EXPECT_TRUE(Editors().rangePanel->Visible());
    EXPECT_FALSE(Editors().singlePanel->Visible());
    EXPECT_FALSE(Editors().from.check->Checked());
    Choose(0);
    EXPECT_TRUE(Editors().singlePanel->Visible());
    EXPECT_TRUE(single.check->Checked());
    EXPECT_EQ(single.offset->Text(), "3");
    // The range rule was only shown, never edited, so it is stored as offered.
    EXPECT_EQ(Rule(1), Inactive("sp01", true));

    // Choosing ends the editing: a change by code is not stored.
    single.offset->SetText("7");
    EXPECT_EQ(Rule(0).From.Offset, "3");
}

TEST_F(DateRuleEditingTest, AYearMonthRuleCountsInMonthsWithTheOffsetOnly)
{
    // Kind 'M' counts in months: only the offset stays editable, and the to-side is stored with
    // unit 1.
    Offer(Inactive("sp01", true, 'M'));
    Choose(0);
    Editors().from.check->Click();
    Editors().to.check->Click();
    for (const SideEditors* side : {&Editors().from, &Editors().to}) {
        EXPECT_TRUE(side->offset->Enabled());
        EXPECT_FALSE(side->unit->Enabled());
        EXPECT_FALSE(side->mode->Enabled());
        EXPECT_FALSE(side->days->Enabled());
    }
    EXPECT_EQ(Rule(0).To.Unit, 1);
    EXPECT_EQ(Rule(0).Kind, 'M');
}

TEST_F(DateRuleEditingTest, WhatIsNoRuleOfTheListIsLeftAlone)
{
    Offer(Inactive("ed02", false));
    Choose(0);
    Editors().single.offset->OnEnter(Editors().single.offset);
    Editors().single.offset->SetText("4");

    // A rule text that cannot be read: the editors keep what they show.
    rules->Put(0, "garbage");
    Choose(0);
    Editors().single.check->Click();
    EXPECT_EQ(rules->Get(0), "garbage");
    EXPECT_EQ(Editors().single.offset->Text(), "4");

    // A combo item without a rule, and no list at all: nothing to store.
    condition->Items()->Add("extra");
    // Index 1 has a combo item but no rule, so the list keeps its one entry.
    Choose(1);
    Editors().single.check->Click();
    EXPECT_EQ(rules->Count(), 1);
    // With the list gone, the choice, the click and a direct store must all pass without touching
    // anything.
    rules.reset();
    Choose(0);
    Editors().single.check->Click();
    editing.StoreSelected();
}

TEST_F(DateRuleEditingTest, TheStoreGivenRunsInPlaceOfTheListWrite)
{
    int stores = 0;
    // The second argument runs instead of the list write; LoadSelected and CheckClicked each call
    // it once, hence two.
    DateRuleEditing counted([this] { return rules.get(); }, [&stores] { ++stores; });
    // These are the fixture's editors, already attached to the fixture's own editing as well.
    counted.Attach(condition, Editors());
    Offer(Inactive("ed02", false));
    condition->SetItemIndex(0);
    counted.LoadSelected();
    counted.CheckClicked();
    EXPECT_EQ(stores, 2);
    EXPECT_EQ(Rule(0), Inactive("ed02", false)) << "only the store given writes";
}

}  // namespace
}  // namespace qvn::test
