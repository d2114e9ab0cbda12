/*
 * Keeps one rule of a list and a set of rule editors in step. LoadSelected parses rule k and shows
 * it, and the event methods call Store, which runs the given store action or else StoreSelected.
 * StoreSelected reads the editors over the stored rule and writes it back packed.
 */
#include "batch/DateRuleEditing.h"

#include <utility>

#include "platform/ScopeExit.h"
#include "vcl/ComboBox.h"
#include "vcl/Strings.h"

namespace qvn {

DateRuleEditing::DateRuleEditing(RuleList rules, StoreAction store)
    : rules_(std::move(rules)), store_(std::move(store))
{
}

void DateRuleEditing::Attach(TComboBox* condition, const RuleEditors& editors)
{
    condition_ = condition;
    editors_ = editors;
}

int DateRuleEditing::Selected() const
{
    const TStringList* rules = rules_();
    if (rules == nullptr || condition_ == nullptr) return -1;
    const int k = condition_->ItemIndex();
    // An ItemIndex of -1 and one past the list's count both give -1, so every caller returns
    // early.
    return k >= 0 && k < rules->Count() ? k : -1;
}

void DateRuleEditing::LoadSelected()
{
    const int k = Selected();
    if (k < 0) return;
    const auto rule = ParseDateRule(rules_()->Get(k));
    if (!rule) return;
    {
        loading_ = true;
        // The flag is cleared even if showing throws, so later edits are still stored.
        const ScopeExit done([this] { loading_ = false; });
        ShowRule(editors_, *rule);
    }
    ApplyEnabling();
    Store();
}

void DateRuleEditing::StoreSelected()
{
    const int k = Selected();
    if (k < 0) return;
    TStringList* rules = rules_();
    const auto stored = ParseDateRule(rules->Get(k));
    // A stored rule that cannot be read is left untouched; Range, Name and Kind come from the
    // stored text, not from the editors.
    if (!stored) return;
    const DateRule rule = ReadRule(editors_, *stored);
    rules->Put(k, PackDateRule(rule));
    ShowRulePanel(editors_, rule.Range);
}

void DateRuleEditing::ApplyEnabling()
{
    const int k = Selected();
    if (k < 0) return;
    const auto rule = ParseDateRule(rules_()->Get(k));
    EnableRule(editors_, rule ? rule->Kind : 'D');
}

void DateRuleEditing::Store()
{
    if (store_)
        store_();
    else
        StoreSelected();
}

void DateRuleEditing::ConditionChanged()
{
    editing_ = false;
    LoadSelected();
}

void DateRuleEditing::CheckClicked()
{
    ApplyEnabling();
    if (!loading_) Store();
}

void DateRuleEditing::ModeChanged()
{
    ApplyEnabling();
    if (editing_ && !loading_) Store();
}

void DateRuleEditing::FieldChanged()
{
    if (editing_ && !loading_) Store();
}

}  // namespace qvn
