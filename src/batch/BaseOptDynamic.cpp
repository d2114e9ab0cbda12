// The dynamic date rule editor of the periodic page: one rule per date
// condition, edited through one set of controls that shows the rule of the
// condition chosen in cbocondition.

#include <optional>

#include "batch/BaseOpt.h"
#include "batch/DateRule.h"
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

namespace {

// Rule editors start disabled: the enabling rules decide once a rule is shown.
template <typename T>
T* Make(TComponent* owner, TWinControl* parent, const char* name)
{
    T* c = MakeComponent<T>(owner, parent, name);
    c->SetEnabled(false);
    return c;
}

// The editors of one side of a rule.
struct SideEditors {
    TBitCheckBox* check;
    TQvSpinEdit* offset;
    TComboBox* unit;
    TComboBox* mode;
    TQvSpinEdit* days;
};

DateRuleSide ReadSide(const SideEditors& e)
{
    return DateRuleSide{e.check->Checked(), e.offset->Text(), std::max(0, e.unit->ItemIndex()),
                        std::max(0, e.mode->ItemIndex()), e.days->Text()};
}

void ShowSide(const SideEditors& e, const DateRuleSide& side)
{
    e.check->SetChecked(side.Active);
    e.offset->SetText(side.Offset);
    e.unit->SetItemIndex(side.Unit);
    e.mode->SetItemIndex(side.Mode);
    e.days->SetText(side.Days);
}

void EnableSide(const SideEditors& e, char kind, bool toSide)
{
    const bool on = e.check->Checked();
    e.offset->SetEnabled(on);
    if (kind == 'M') {
        e.unit->SetEnabled(false);
        e.mode->SetEnabled(false);
        e.days->SetEnabled(false);
        if (toSide) e.unit->SetItemIndex(1);
        return;
    }
    e.unit->SetEnabled(on);
    e.mode->SetEnabled(on);
    e.days->SetEnabled(on && e.mode->ItemIndex() == 0);
}

bool IsFrameworkDate(const std::string& name)
{
    for (const char* own : {"edPrintDate", "edDate", "meStartDate", "meEndDate"})
        if (name == own) return true;
    return false;
}

std::vector<std::string> Names(const std::string& list)
{
    std::vector<std::string> names;
    const int n = CountFields(list, ",");
    for (int i = 1; i <= n; ++i) {
        const std::string name = TrimText(GetField(list, ",", i));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

}  // namespace

void TfrmBaseOpt::BuildDynamicFields()
{
    gbDynamicFields = new TGroupBox(this);
    gbDynamicFields->SetName("gbDynamicFields");
    gbDynamicFields->SetParent(tsPeriodOption);
    gbDynamicFields->SetCaption("变动字段");
    auto* label = new TLabel(this);
    label->SetParent(gbDynamicFields);
    label->SetCaption("   条件:");
    cbocondition = Make<TComboBox>(this, gbDynamicFields, "cbocondition");
    cbocondition->SetStyle(csDropDownList);
    cbocondition->SetEnabled(true);
    cbocondition->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::cboconditionChange>(this);

    auto makeSide = [this](TWinControl* parent, const char* check, const char* caption, const char* offset,
                           const char* unit, const char* mode, const char* days) {
        SideEditors e;
        e.check = Make<TBitCheckBox>(this, parent, check);
        e.check->SetEnabled(true);  // the group box decides whether the rules can be edited
        e.check->SetCaption(caption);
        auto* runDay = new TLabel(this);
        runDay->SetParent(parent);
        runDay->SetCaption("=预定运行日");
        e.offset = Make<TQvSpinEdit>(this, parent, offset);
        e.offset->SetMinValue(-kRuleOffsetLimit);
        e.offset->SetMaxValue(kRuleOffsetLimit);
        e.offset->SetMaxLength(3);
        e.offset->SetText("0");
        e.unit = Make<TComboBox>(this, parent, unit);
        e.unit->SetStyle(csDropDownList);
        for (const char* item : {"周", "月"}) e.unit->Items()->Add(item);
        e.mode = Make<TComboBox>(this, parent, mode);
        e.mode->SetStyle(csDropDownList);
        for (const char* item : {"加/减", "第一天", "最后一天"}) e.mode->Items()->Add(item);
        e.days = Make<TQvSpinEdit>(this, parent, days);
        e.days->SetMinValue(-kRuleDaysLimit);
        e.days->SetMaxValue(kRuleDaysLimit);
        e.days->SetMaxLength(4);
        e.days->SetText("0");
        auto* dayLabel = new TLabel(this);
        dayLabel->SetParent(parent);
        dayLabel->SetCaption("天");
        e.check->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::ruleCheckClick>(this);
        e.mode->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::ruleModeChange>(this);
        for (TWinControl* c : std::initializer_list<TWinControl*>{e.offset, e.unit, e.mode, e.days})
            c->OnEnter = TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldEnter>(this);
        e.offset->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldChange>(this);
        e.days->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldChange>(this);
        e.unit->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::ruleFieldChange>(this);
        e.offset->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::ruleSpinExit>(this);
        e.days->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::ruleSpinExit>(this);
        return e;
    };
    pnEdit = Make<TPanel>(this, gbDynamicFields, "pnEdit");
    pnEdit->SetEnabled(true);
    const SideEditors single = makeSide(pnEdit, "edChangeDate", "变动日期", "seDay1", "cboDay1", "cboDay2", "seDay2");
    pnSp = Make<TPanel>(this, gbDynamicFields, "pnSp");
    pnSp->SetEnabled(true);
    pnSp->SetVisible(false);
    const SideEditors from =
        makeSide(pnSp, "spChangeDate_B", "变动起始日期", "seDay_B1", "cboDay_B1", "cboDay_B2", "seDay_B2");
    const SideEditors to =
        makeSide(pnSp, "spChangeDate_E", "变动截止日期", "seDay_E1", "cboDay_E1", "cboDay_E2", "seDay_E2");
    std::tie(edChangeDate, seDay1, cboDay1, cboDay2, seDay2) =
        std::tie(single.check, single.offset, single.unit, single.mode, single.days);
    std::tie(spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2) =
        std::tie(from.check, from.offset, from.unit, from.mode, from.days);
    std::tie(spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2) =
        std::tie(to.check, to.offset, to.unit, to.mode, to.days);
}

void TfrmBaseOpt::BuildRuleList()
{
    ruleList_ = std::make_unique<TStringList>();
    cbocondition->Items()->Clear();
    for (TComboBox* combo : {cboDay1, cboDay2, cboDay_B1, cboDay_B2, cboDay_E1, cboDay_E2}) combo->SetItemIndex(0);
    const int count = ParamCount();
    const int own = ParamCount() - BaseParamCount();
    Variant captions = VarArrayCreate(1, std::max(1, count));
    if (count < 1 || !GetParamCaptions(captions, own)) captions = Variant();

    auto addRules = [&](const std::string& list, char kind) {
        for (const std::string& name : Names(list)) {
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

void TfrmBaseOpt::LoadSelectedRule()
{
    const int k = cbocondition->ItemIndex();
    if (ruleList_ == nullptr || k < 0 || k >= ruleList_->Count()) return;
    const auto rule = ParseDateRule(ruleList_->Get(k));
    if (!rule) return;  // the controls keep what they show
    loadingRule_ = true;
    if (rule->Range) {
        ShowSide({spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2}, rule->From);
        ShowSide({spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2}, rule->To);
    } else {
        ShowSide({edChangeDate, seDay1, cboDay1, cboDay2, seDay2}, rule->From);
    }
    pnSp->SetVisible(rule->Range);
    pnEdit->SetVisible(!rule->Range);
    loadingRule_ = false;
    ApplyRuleEnabling();
    StoreDateRule();
}

void TfrmBaseOpt::ApplyRuleEnabling()
{
    const int k = cbocondition->ItemIndex();
    if (ruleList_ == nullptr || k < 0 || k >= ruleList_->Count()) return;
    const auto rule = ParseDateRule(ruleList_->Get(k));
    const char kind = rule ? rule->Kind : 'D';
    EnableSide({edChangeDate, seDay1, cboDay1, cboDay2, seDay2}, kind, false);
    EnableSide({spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2}, kind, false);
    EnableSide({spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2}, kind, true);
}

void TfrmBaseOpt::StoreDateRule()
{
    const int k = cbocondition->ItemIndex();
    if (ruleList_ == nullptr || k < 0 || k >= ruleList_->Count()) return;
    const auto stored = ParseDateRule(ruleList_->Get(k));
    if (!stored) return;
    DateRule rule = *stored;
    if (rule.Range) {
        rule.From = ReadSide({spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2});
        rule.To = ReadSide({spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2});
    } else {
        rule.From = ReadSide({edChangeDate, seDay1, cboDay1, cboDay2, seDay2});
    }
    ruleList_->Put(k, PackDateRule(rule));
    pnSp->SetVisible(rule.Range);
    pnEdit->SetVisible(!rule.Range);
}

void TfrmBaseOpt::cboconditionChange(TObject*)
{
    ruleEditing_ = false;
    LoadSelectedRule();
}

void TfrmBaseOpt::ruleCheckClick(TObject*)
{
    ApplyRuleEnabling();
    if (!loadingRule_) StoreDateRule();
}

void TfrmBaseOpt::ruleModeChange(TObject*)
{
    ApplyRuleEnabling();
    if (ruleEditing_ && !loadingRule_) StoreDateRule();
}

void TfrmBaseOpt::ruleFieldChange(TObject*)
{
    if (ruleEditing_ && !loadingRule_) StoreDateRule();
}

void TfrmBaseOpt::ruleFieldEnter(TObject*) { ruleEditing_ = true; }

void TfrmBaseOpt::ruleSpinExit(TObject* sender)
{
    auto* spin = dynamic_cast<TQvSpinEdit*>(sender);
    int n = 0;
    if (spin != nullptr && (!TryStrToInt(TrimText(spin->Text()), n) || n == 0)) spin->SetText("0");
}

}  // namespace qvn
