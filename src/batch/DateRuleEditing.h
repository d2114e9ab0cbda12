#pragma once
// The editing of a list of dynamic date rules through one set of rule
// editors: the condition combo chooses rule k of the list, the editors show
// it, and what is typed goes back into rule k. The periodic page and the
// scheme save dialog edit their rules this way; their published handlers
// forward here.
//
// Two flags keep the stored rule right: while a rule is being shown, the
// editors' change events store nothing (they would write a half-shown rule);
// and changes store only once a rule field has been entered, so that a combo
// filled by code does not count as an edit.

#include <functional>

#include "batch/DateRuleEditors.h"

namespace qvn {

class TComboBox;
class TObject;
class TStringList;

class DateRuleEditing {
public:
    // The rule list, null while there is none yet.
    using RuleList = std::function<TStringList*()>;
    // How an edit is stored; the periodic page's store is a virtual operation
    // of its form.
    using StoreAction = std::function<void()>;

    // store empty: StoreSelected.
    explicit DateRuleEditing(RuleList rules, StoreAction store = {});

    // The condition combo and the editors, once they are built.
    void Attach(TComboBox* condition, const RuleEditors& editors);
    const RuleEditors& Editors() const { return editors_; }

    // Nothing has been typed into the rule shown.
    void EndEditing() { editing_ = false; }
    // Shows the chosen rule, applies the enabling rules and stores it back.
    // A rule that cannot be read leaves the editors as they are.
    void LoadSelected();
    // The chosen rule with the sides the editors show, back into the list.
    void StoreSelected();

    // ---- What the editors' events do ------------------------------------
    void ConditionChanged();
    void CheckClicked();
    void ModeChanged();
    void FieldChanged();
    void FieldEntered() { editing_ = true; }
    void SpinLeft(TObject* sender) { CheckRuleSpin(sender); }

private:
    // Index of the chosen rule; -1 when the combo chooses none of the list.
    int Selected() const;
    void ApplyEnabling();
    void Store();

    RuleList rules_;
    StoreAction store_;
    TComboBox* condition_ = nullptr;
    RuleEditors editors_;
    bool editing_ = false;
    bool loading_ = false;
};

}  // namespace qvn
