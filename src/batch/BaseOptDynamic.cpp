// The dynamic date rule editor of the periodic page: one rule per date
// condition, edited through one set of controls that shows the rule of the
// condition chosen in cbocondition.

#include <optional>

#include "batch/BaseOpt.h"
#include "batch/ControlRow.h"
#include "batch/DateRule.h"
#include "batch/DateRuleEditors.h"
#include "controls/BitCheckBox.h"
#include "controls/QvSpinEdit.h"
#include "controls/SelectPnl.h"
#include "form/MakeComponent.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "util/Fields.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/Strings.h"

namespace qvn {

void TfrmBaseOpt::BuildDynamicFields()
{
    gbDynamicFields = new TGroupBox(this);
    gbDynamicFields->SetName("gbDynamicFields");
    gbDynamicFields->SetParent(tsPeriodOption);
    gbDynamicFields->SetCaption("变动字段");
    auto* label = new TLabel(this);
    label->SetParent(gbDynamicFields);
    label->SetCaption("   条件:");
    cbocondition = MakeDisabled<TComboBox>(this, gbDynamicFields, "cbocondition");
    cbocondition->SetStyle(csDropDownList);
    cbocondition->SetEnabled(true);
    cbocondition->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::cboconditionChange>(this);
    ControlRow(8, 16).Add(label).Add(cbocondition, 200);

    const RuleEditorEvents events{TNotifyEvent::Of<&TfrmBaseOpt::ruleCheckClick>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleModeChange>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldChange>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldEnter>(this),
                                  TNotifyEvent::Of<&TfrmBaseOpt::ruleSpinExit>(this)};
    pnEdit = MakeDisabled<TPanel>(this, gbDynamicFields, "pnEdit");
    pnEdit->SetEnabled(true);
    const SideEditors single =
        BuildSideEditors(this, pnEdit, {"edChangeDate", "seDay1", "cboDay1", "cboDay2", "seDay2"}, "变动日期", events, 0);
    pnSp = MakeDisabled<TPanel>(this, gbDynamicFields, "pnSp");
    pnSp->SetEnabled(true);
    pnSp->SetVisible(false);
    const SideEditors from =
        BuildSideEditors(this, pnSp, {"spChangeDate_B", "seDay_B1", "cboDay_B1", "cboDay_B2", "seDay_B2"},
                         "变动起始日期", events, 0);
    const SideEditors to =
        BuildSideEditors(this, pnSp, {"spChangeDate_E", "seDay_E1", "cboDay_E1", "cboDay_E2", "seDay_E2"},
                         "变动截止日期", events, ControlRow::kPitch);
    std::tie(edChangeDate, seDay1, cboDay1, cboDay2, seDay2) =
        std::tie(single.check, single.offset, single.unit, single.mode, single.days);
    std::tie(spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2) =
        std::tie(from.check, from.offset, from.unit, from.mode, from.days);
    std::tie(spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2) =
        std::tie(to.check, to.offset, to.unit, to.mode, to.days);
    ruleEditing_.Attach(cbocondition, RuleEditors{pnEdit, pnSp, single, from, to});
}

Variant TfrmBaseOpt::ParamCaptionArray()
{
    const int count = ParamCount();
    Variant captions = VarArrayCreate(1, std::max(1, count));
    if (count < 1 || !GetParamCaptions(captions, ParamCount() - BaseParamCount())) return Variant();
    return captions;
}

void TfrmBaseOpt::BuildRuleList()
{
    ruleList_ = std::make_unique<TStringList>();
    cbocondition->Items()->Clear();
    ResetRuleCombos(ruleEditing_.Editors());
    const int own = ParamCount() - BaseParamCount();
    const Variant captions = ParamCaptionArray();

    auto addRules = [&](const std::string& list, char kind) {
        for (const std::string& name : ListNames(list)) {
            if (IsFrameworkDate(name)) continue;
            DateRule rule;
            rule.Name = name;
            rule.Kind = kind;
            // Year-month rules count in months from the start.
            rule.From.Unit = rule.To.Unit = kind == 'M' ? 1 : 0;
            TComponent* component = FindComponent(name);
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
    const bool any = cbocondition->Items()->Count() > 0;
    gbDynamicFields->SetEnabled(any);
    if (!any) return;
    cbocondition->SetItemIndex(0);
    LoadSelectedRule();
}

std::vector<std::string> TfrmBaseOpt::DateRules() const
{
    std::vector<std::string> rules;
    if (ruleList_ == nullptr) return rules;
    for (int i = 0; i < ruleList_->Count(); ++i) rules.push_back(ruleList_->Get(i));
    return rules;
}

void TfrmBaseOpt::StoreDateRule() { ruleEditing_.StoreSelected(); }

void TfrmBaseOpt::cboconditionChange(TObject*) { ruleEditing_.ConditionChanged(); }

void TfrmBaseOpt::ruleCheckClick(TObject*) { ruleEditing_.CheckClicked(); }

void TfrmBaseOpt::ruleModeChange(TObject*) { ruleEditing_.ModeChanged(); }

void TfrmBaseOpt::ruleFieldChange(TObject*) { ruleEditing_.FieldChanged(); }

void TfrmBaseOpt::ruleFieldEnter(TObject*) { ruleEditing_.FieldEntered(); }

void TfrmBaseOpt::ruleSpinExit(TObject* sender) { ruleEditing_.SpinLeft(sender); }

}  // namespace qvn
