#include "batch/GeneConditionCF.h"

#include <exception>
#include <optional>

#include "batch/BaseOpt.h"
#include "controls/BitCheckBox.h"
#include "controls/DBLabel.h"
#include "controls/QvSpinEdit.h"
#include "controls/SelectPnl.h"
#include "form/MakeComponent.h"
#include "platform/AsciiText.h"
#include "platform/ScopeExit.h"
#include "vcl/BitBtn.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/GroupBox.h"
#include "vcl/MessageDialog.h"
#include "vcl/Panel.h"
#include "vcl/PropAccess.h"
#include "vcl/Strings.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmGeneCondition, TQVForm)

namespace {

constexpr TColor kRequiredColor = static_cast<TColor>(0xAFFFFF);
// The date group is at least this wide, and as wide as a range rule's line needs.
constexpr int kGroupLeft = 8;
constexpr int kMinGroupWidth = 440;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

TBitBtn* MakeButton(TForm* form, const char* name, const char* caption, TModalResult result, int left, int top)
{
    auto* button = MakeComponent<TBitBtn>(form, form, name);
    button->SetBounds(left, top, kButtonWidth, kButtonHeight);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
}

}  // namespace

TfrmGeneCondition::TfrmGeneCondition(TfrmBaseOpt& form) : TQVForm(&form), form_(form)
{
    SetName("frmGeneCondition");
    SetBorderIcons({});
    SetKeyPreview(true);

    edConName = MakeComponent<TEdit>(this, this, "edConName");
    edConName->SetBounds(88, 12, 160, 21);
    edConName->SetMaxLength(kNameLength);
    edConName->SetColor(kRequiredColor);
    lblCondition = MakeComponent<TDBLabel>(this, this, "lblCondition");
    lblCondition->SetCaption("         方案名");
    lblCondition->SetFocusControl(edConName);
    // The caption's leading blanks only pad it: it ends right before the name.
    lblCondition->SetAutoSize(false);
    lblCondition->SetAlignment(taRightJustify);
    lblCondition->SetBounds(kGroupLeft, 16, edConName->Left() - 4 - kGroupLeft, lblCondition->Height());

    BuildDateGroup();
    SetClientWidth(kGroupLeft + gbDateFields->Width() + 8);
    const int buttonTop = gbDateFields->Top() + gbDateFields->Height() + 8;
    const int cancelLeft = kGroupLeft + gbDateFields->Width() - kButtonWidth;
    btnOk = MakeButton(this, "btnOk", "确定", mrNone, cancelLeft - kButtonWidth - 13, buttonTop);
    btnOk->SetDefault(true);
    btnOk->OnClick = TNotifyEvent::Of<&TfrmGeneCondition::btnOkClick>(this);
    btnCancel = MakeButton(this, "btnCancel", "取消", mrCancel, cancelLeft, buttonTop);
    SetClientHeight(buttonTop + kButtonHeight + 8);
    btnCancel->SetCancel(true);
    OnKeyPress = TKeyPressEvent::Of<&TfrmGeneCondition::FormKeyPress>(this);
}

void TfrmGeneCondition::BuildDateGroup()
{
    gbDateFields = MakeComponent<TGroupBox>(this, this, "gbDateFields");
    gbDateFields->SetBounds(kGroupLeft, 40, kMinGroupWidth, 128);
    gbDateFields->SetCaption("日期字段");
    cbodatecondition = BuildConditionLine(this, gbDateFields, "cbodatecondition", "lbldatecondition", "      条件").combo;
    cbodatecondition->OnChange = TNotifyEvent::Of<&TfrmGeneCondition::cbodateconditionChange>(this);

    const RuleEditorEvents events{TNotifyEvent::Of<&TfrmGeneCondition::edSetDateClick>(this),
                                  TNotifyEvent::Of<&TfrmGeneCondition::cboSetDay2Change>(this),
                                  TNotifyEvent::Of<&TfrmGeneCondition::seSetDay1Change>(this),
                                  TNotifyEvent::Of<&TfrmGeneCondition::seSetDay1Enter>(this),
                                  TNotifyEvent::Of<&TfrmGeneCondition::seSetDay1Exit>(this)};
    const RuleEditors editors =
        BuildRuleEditors(this, gbDateFields,
                         {{"edSetDate", "seSetDay1", "cboSetDay1", "cboSetDay2", "seSetDay2", "lblSetDay1", "lblSetDay2"},
                          "变动日期",
                          {"spDate_B", "seSetDay_B1", "cboSetDay_B1", "cboSetDay_B2", "seSetDay_B2", "lblSetDay_B1",
                           "lblSetDay_B2"},
                          "起始日期",
                          {"spDate_E", "seSetDay_E1", "cboSetDay_E1", "cboSetDay_E2", "seSetDay_E2", "lblSetDay_E1",
                           "lblSetDay_E2"},
                          "截止日期"},
                         events);
    pnEdit = editors.singlePanel;
    pnSp = editors.rangePanel;
    editors.single.Publish(edSetDate, seSetDay1, cboSetDay1, cboSetDay2, seSetDay2);
    editors.from.Publish(spDate_B, seSetDay_B1, cboSetDay_B1, cboSetDay_B2, seSetDay_B2);
    editors.to.Publish(spDate_E, seSetDay_E1, cboSetDay_E1, cboSetDay_E2, seSetDay_E2);
    ruleEditing_.Attach(cbodatecondition, editors);
    PlaceRulePanels(editors, kMinGroupWidth);
    // Nothing is editable until a rule is shown.
    for (TBitCheckBox* check : {edSetDate, spDate_B, spDate_E}) check->SetEnabled(false);
}

void TfrmGeneCondition::FormCreate(TObject* sender)
{
    TQVForm::FormCreate(sender);
    ConvertForm();
    SetCaption(form_.Caption());
}

TStringList* TfrmGeneCondition::Rules() const { return form_.SchemeDateRules(); }

void TfrmGeneCondition::Open(const std::string& dateFields)
{
    dateFields_ = dateFields;
    replace_ = false;
    SetDateEnv();
}

void TfrmGeneCondition::AddRule(const std::string& caption, const std::string& name, bool range)
{
    DateRule rule;
    rule.Name = name;
    rule.Range = range;
    // Combo item k and rule k go together, or not at all.
    Rules()->Add(PackDateRule(rule));
    cbodatecondition->Items()->Add(caption);
}

std::string TfrmGeneCondition::EditCaption(TWinControl* edit) const
{
    if (HasPropByName(edit, "Caption")) return GetStrPropByName(edit, "Caption");
    for (int i = 0; i < form_.ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TDBLabel*>(form_.Components(i)); label != nullptr && label->FocusControl() == edit)
            return label->Caption();
    return edit->Name();
}

void TfrmGeneCondition::SetDateEnv()
{
    ruleEditing_.EndEditing();
    ResetRuleCombos(ruleEditing_.Editors());
    cbodatecondition->Items()->Clear();
    Rules()->Clear();
    try {
        const Variant captions = form_.ParamCaptionArray();
        const int own = form_.ParamCount() - form_.BaseParamCount();
        for (const std::string& name : ListNames(dateFields_)) {
            if (IsFrameworkDate(name)) continue;
            TComponent* component = form_.FindComponent(name);
            if (auto* panel = dynamic_cast<TSelectPanel*>(component); panel != nullptr) {
                AddRule(panel->Caption(), name, true);
                continue;
            }
            auto* edit = dynamic_cast<TCustomEdit*>(component);
            if (edit == nullptr) continue;
            bool asParameter = false;
            for (int j = 1; captions.IsArray() && j <= own && j <= captions.HighBound(); ++j) {
                if (!captions[j].IsArray() || captions[j][1].ToString() != name) continue;
                AddRule(captions[j][0].ToString(), name, false);
                asParameter = true;
            }
            if (!asParameter) AddRule(EditCaption(edit), name, false);
        }
    } catch (const std::exception&) {
        // The rules built so far are offered.
    }
    const bool any = cbodatecondition->Items()->Count() > 0;
    gbDateFields->SetEnabled(any);
    if (!any) return;
    cbodatecondition->SetItemIndex(0);
    for (TBitCheckBox* check : {edSetDate, spDate_B, spDate_E}) check->SetEnabled(true);
    ruleEditing_.LoadSelected();
}

void TfrmGeneCondition::cbodateconditionChange(TObject*) { ruleEditing_.ConditionChanged(); }

void TfrmGeneCondition::edSetDateClick(TObject*) { ruleEditing_.CheckClicked(); }

void TfrmGeneCondition::cboSetDay2Change(TObject*) { ruleEditing_.ModeChanged(); }

void TfrmGeneCondition::seSetDay1Change(TObject*) { ruleEditing_.FieldChanged(); }

void TfrmGeneCondition::seSetDay1Enter(TObject*) { ruleEditing_.FieldEntered(); }

void TfrmGeneCondition::seSetDay1Exit(TObject* sender) { ruleEditing_.SpinLeft(sender); }

void TfrmGeneCondition::FormKeyPress(TObject*, char& key)
{
    if (key != '\r') return;
    key = 0;
    SelectNext(ActiveControl(), true, true);
}

void TfrmGeneCondition::btnOkClick(TObject*)
{
    const std::string name = edConName->Text();
    if (TrimText(name).empty()) {
        ShowMessageDlg(LangMsg("TfrmGeneCondition", "sEmptyProjName", "方案名不可空白!"), mtError, {mbOK});
        edConName->SetFocus();
        return;
    }
    // The name is looked up as typed: the scheme is saved under it.
    if (form_.SchemeNameExists(name)) {
        const std::string question =
            LangMsg("TfrmGeneCondition", "sReplaceProj", "此方案名已存在！是否将原来的方案替换为此方案?");
        if (ShowMessageDlg(question, mtConfirmation, mbOKCancel) != mrOk) {
            edConName->SetFocus();
            return;
        }
        replace_ = true;
    }
    SetModalResult(mrOk);
}

Variant TfrmGeneCondition::Answer() const
{
    if (ModalResult() != mrOk) return VarArrayOf({Variant(""), Variant(""), Variant("")});
    return VarArrayOf({Variant(edConName->Text()), Variant(dateFields_), Variant(replace_)});
}

Variant AskSchemeName(TfrmBaseOpt& form)
{
    auto* dialog = NewForm<TfrmGeneCondition>(form);
    const ScopeExit free([dialog] { FreeComponent(dialog); });
    dialog->Open(form.DateFields());
    dialog->ShowModal();
    return dialog->Answer();
}

}  // namespace qvn
