// The dynamic date rule editor of the periodic page: one rule per date
// condition, edited through one set of controls that shows the rule of the
// condition chosen in cbocondition.

#include "batch/BaseOpt.h"
#include "batch/DateRule.h"
#include "batch/DateRuleEditors.h"
#include "controls/SelectPnl.h"
#include "form/MakeComponent.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "util/Fields.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/GroupBox.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/Strings.h"

namespace qvn {

// Builds the dynamic date rule group on the periodic page. It holds the condition combo, one
// editor for a single date (pnEdit) and a from/to pair of editors (pnSp), then hands the combo and
// the editors to ruleEditing_, which handles every edit event from then on. BuildPeriodPage calls
// it before LayoutPeriodLines, which places these lines, and BuildRuleList later reads
// cbocondition and gbDynamicFields.
void TfrmBaseOpt::BuildDynamicFields()
{
    gbDynamicFields = new TGroupBox(this);
    gbDynamicFields->SetName("gbDynamicFields");
    gbDynamicFields->SetParent(tsPeriodOption);
    gbDynamicFields->SetCaption("变动字段");
    const ConditionLine condition =
        BuildConditionLine(this, gbDynamicFields, "cbocondition", "lblRuleCondition", "   条件:");
    cbocondition = condition.combo;
    lblRuleCondition = condition.label;
    // Choosing another condition makes ruleEditing_ show that condition's rule in the editors.
    cbocondition->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::cboconditionChange>(this);

    // The handlers must come in the order RuleEditorEvents lists them: check box, mode combo,
    // field change, field enter and spin exit. Each handler below only forwards to ruleEditing_.
    const RuleEditorEvents events{TNotifyEvent::Of<&TfrmBaseOpt::ruleCheckClick>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleModeChange>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldChange>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldEnter>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleSpinExit>(this)};
    // Each editor gets the names of its seven controls (check box, spin, two combos, spin, two
    // labels) and its caption, so language files reach the controls by those names.
    const RuleEditors editors =
        BuildRuleEditors(this, gbDynamicFields,
                         {{"edChangeDate", "seDay1", "cboDay1", "cboDay2", "seDay2", "lblDay1", "lblDay2"}, "变动日期",
                          {"spChangeDate_B", "seDay_B1", "cboDay_B1", "cboDay_B2", "seDay_B2", "lblDay_B1", "lblDay_B2"},
                          "变动起始日期",
                          {"spChangeDate_E", "seDay_E1", "cboDay_E1", "cboDay_E2", "seDay_E2", "lblDay_E1", "lblDay_E2"},
                          "变动截止日期"},
                         events);
    pnEdit = editors.singlePanel;
    pnSp = editors.rangePanel;
    // Publish fills these member pointers with the controls just built; until this point they are
    // nullptr.
    editors.single.Publish(edChangeDate, seDay1, cboDay1, cboDay2, seDay2);
    editors.from.Publish(spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2);
    editors.to.Publish(spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2);
    ruleEditing_.Attach(cbocondition, editors);
}

// The array has at least one element, so its bounds stay valid when ParamCount is 0.
// GetParamCaptions is asked only for the job's own parameters: with ParamCount 8 and
// BaseParamCount 5, that is 3. The result is Empty when there are no parameters or the call fails.
Variant TfrmBaseOpt::ParamCaptionArray()
{
    const int count = ParamCount();
    Variant captions = VarArrayCreate(1, std::max(1, count));
    if (count < 1 || !GetParamCaptions(captions, ParamCount() - BaseParamCount())) return Variant();
    return captions;
}

// Rebuilds everything from scratch: a new list, an emptied combo and reset editor combos. Each
// date field adds one combo item and one packed rule together, so item k of cbocondition and line
// k of ruleList_ stay paired, which DateRules and ruleEditing_ rely on.
void TfrmBaseOpt::BuildRuleList()
{
    ruleList_ = std::make_unique<TStringList>();
    cbocondition->Items()->Clear();
    ResetRuleCombos(ruleEditing_.Editors());
    const int own = ParamCount() - BaseParamCount();
    const Variant captions = ParamCaptionArray();

    auto addRules = [&](const std::string& list, char kind) {
        for (const std::string& name : ListNames(list)) {
            // Names that IsFrameworkDate accepts get no rule.
            if (IsFrameworkDate(name)) continue;
            DateRule rule;
            rule.Name = name;
            rule.Kind = kind;
            // Year-month rules count in months from the start.
            rule.From.Unit = rule.To.Unit = kind == 'M' ? 1 : 0;
            TComponent* component = FindComponent(name);
            // A select panel gives a range rule, listed under the panel's own caption.
            if (auto* panel = dynamic_cast<TSelectPanel*>(component); panel != nullptr) {
                rule.Range = true;
                cbocondition->Items()->Add(panel->Caption());
                ruleList_->Add(PackDateRule(rule));
            } else if (dynamic_cast<TCustomEdit*>(component) != nullptr && captions.IsArray()) {
                for (int j = 1; j <= own && j <= captions.HighBound(); ++j) {
                    if (!captions[j].IsArray() || captions[j][1].ToString() != name) continue;
                    cbocondition->Items()->Add(captions[j][0].ToString());
                    ruleList_->Add(PackDateRule(rule));
                }
            }
        }
    };
    addRules(DateFields(), 'D');
    addRules(YearMonthFields(), 'M');
    // With no conditions the whole group is disabled. Otherwise the first condition is selected
    // and its rule is loaded into the editors.
    const bool any = cbocondition->Items()->Count() > 0;
    gbDynamicFields->SetEnabled(any);
    if (!any) return;
    cbocondition->SetItemIndex(0);
    LoadSelectedRule();
}

// The rules in list order; empty when BuildRuleList has never run.
std::vector<std::string> TfrmBaseOpt::DateRules() const
{
    std::vector<std::string> rules;
    if (ruleList_ == nullptr) return rules;
    for (int i = 0; i < ruleList_->Count(); ++i) rules.push_back(ruleList_->Get(i));
    return rules;
}

// ruleEditing_ calls this virtual through the callback set in its initialiser, so a job form's
// override runs on each stored edit.
void TfrmBaseOpt::StoreDateRule() { ruleEditing_.StoreSelected(); }

void TfrmBaseOpt::cboconditionChange(TObject*) { ruleEditing_.ConditionChanged(); }

void TfrmBaseOpt::ruleCheckClick(TObject*) { ruleEditing_.CheckClicked(); }

void TfrmBaseOpt::ruleModeChange(TObject*) { ruleEditing_.ModeChanged(); }

void TfrmBaseOpt::ruleFieldChange(TObject*) { ruleEditing_.FieldChanged(); }

void TfrmBaseOpt::ruleFieldEnter(TObject*) { ruleEditing_.FieldEntered(); }

// The sender is passed on so that ruleEditing_ knows which spin was left.
void TfrmBaseOpt::ruleSpinExit(TObject* sender) { ruleEditing_.SpinLeft(sender); }

}  // namespace qvn
