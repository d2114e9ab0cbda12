#pragma once
// TfrmGeneCondition: the dialog that names a condition scheme before it is
// saved. Each full-date condition of the job may get a rule relative to the
// run day (the same rules the periodic page edits); the rules go into the
// program form's scheme date-rule list. OK checks the name with the
// validator and asks before a scheme of the same name is replaced.

#include <string>

#include "batch/DateRuleEditing.h"
#include "lang/QVForm.h"

namespace qvn {

class TBitBtn;
class TComboBox;
class TDBLabel;
class TEdit;
class TGroupBox;
class TStringList;
class TfrmBaseOpt;

class TfrmGeneCondition : public TQVForm {
    QVN_CLASS_INFO()
public:
    static constexpr int kNameLength = 20;

    // Owned by form, whose date fields, captions and scheme store it uses.
    explicit TfrmGeneCondition(TfrmBaseOpt& form);

    void FormCreate(TObject* sender) override;

    // Readies the dialog for the date fields given (a comma-separated list of
    // control names; the framework's own date editors get no rule).
    void Open(const std::string& dateFields);
    // [name as typed, the date fields, Replace] after OK; three empty
    // strings otherwise.
    Variant Answer() const;
    bool Replace() const { return replace_; }

    // ---- Event handlers ------------------------------------------------
    void btnOkClick(TObject* sender);
    void FormKeyPress(TObject* sender, char& key);
    void cbodateconditionChange(TObject* sender);
    void edSetDateClick(TObject* sender);     // the three rule check boxes
    void cboSetDay2Change(TObject* sender);   // the three mode combos
    void seSetDay1Change(TObject* sender);    // spin edits and unit combos
    void seSetDay1Enter(TObject* sender);     // any rule field
    void seSetDay1Exit(TObject* sender);      // every rule spin edit

    // ---- Components ----------------------------------------------------
    TDBLabel* lblCondition = nullptr;
    TEdit* edConName = nullptr;
    TGroupBox* gbDateFields = nullptr;
    TComboBox* cbodatecondition = nullptr;
    TPanel* pnEdit = nullptr;
    TBitCheckBox* edSetDate = nullptr;
    TQvSpinEdit* seSetDay1 = nullptr;
    TComboBox* cboSetDay1 = nullptr;
    TComboBox* cboSetDay2 = nullptr;
    TQvSpinEdit* seSetDay2 = nullptr;
    TPanel* pnSp = nullptr;
    TBitCheckBox* spDate_B = nullptr;
    TQvSpinEdit* seSetDay_B1 = nullptr;
    TComboBox* cboSetDay_B1 = nullptr;
    TComboBox* cboSetDay_B2 = nullptr;
    TQvSpinEdit* seSetDay_B2 = nullptr;
    TBitCheckBox* spDate_E = nullptr;
    TQvSpinEdit* seSetDay_E1 = nullptr;
    TComboBox* cboSetDay_E1 = nullptr;
    TComboBox* cboSetDay_E2 = nullptr;
    TQvSpinEdit* seSetDay_E2 = nullptr;
    TBitBtn* btnOk = nullptr;
    TBitBtn* btnCancel = nullptr;

private:
    void BuildDateGroup();
    // Fills the combo and the scheme date-rule list from the date fields.
    void SetDateEnv();
    // The combo text of a full-date edit that is no job parameter.
    std::string EditCaption(TWinControl* edit) const;
    void AddRule(const std::string& caption, const std::string& name, bool range);
    TStringList* Rules() const;

    TfrmBaseOpt& form_;
    std::string dateFields_;
    bool replace_ = false;
    DateRuleEditing ruleEditing_{[this] { return Rules(); }};
};

// Opens the dialog for form and answers as Answer does; the dialog is freed
// before this returns.
Variant AskSchemeName(TfrmBaseOpt& form);

}  // namespace qvn
