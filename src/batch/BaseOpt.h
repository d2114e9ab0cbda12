#pragma once
// The options form: the layer between the generic program form and the batch
// form that turns a program form into a job for the application server's work
// queue. It adds the run modes (queue, now, at a given time), the completion
// notice, the periodic mode with its page, the extended job header and the OK
// button that submits the job, with a menu that chooses whether the form
// closes after a successful submission.
//
// The periodic page and the dynamic date rules live in files of their own
// (BaseOptPeriod*.cpp, BaseOptDynamic*.cpp); the submission reaches them
// through the protected operations of the periodic section below.

#include <memory>
#include <string>
#include <vector>

#include "batch/DateRuleEditing.h"
#include "form/BaseGene.h"
#include "platform/DateTime.h"

namespace qvn {

class TBitBtn;
class TBitCheckBox;
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TGroupBox;
class TQvRadioButton;
class TQvSpinEdit;
class TSpeedButton;
class TStringList;

class TfrmBaseOpt : public TfrmBaseGene {
    QVN_CLASS_INFO()
public:
    explicit TfrmBaseOpt(TComponent* owner);
    ~TfrmBaseOpt() override;

    void FormCreate(TObject* sender) override;
    void FormShow(TObject* sender) override;
    bool InitForm(const Variant& params) override;
    bool PrepareJobParams() override;
    void SetRequiredFields(const std::string& list) override;

    // Asks the application server for the user's rights on this program and
    // takes them (ApplyPower); false when the answer is refused or the call fails.
    virtual bool LoadUserPower();

    // ---- Event handlers ------------------------------------------------
    void FormDestroy(TObject* sender);
    void btnOkClick(TObject* sender);
    void btnCancelClick(TObject* sender);
    void btnSpdClick(TObject* sender);
    void miOKExitClick(TObject* sender);
    void miOKNoExitClick(TObject* sender);
    void rdoQueueClick(TObject* sender);  // rdoQueue and rdoRealTime
    void rdoExceptTimeClick(TObject* sender);
    void edDateEnter(TObject* sender) { (void)sender; }
    void edDateExit(TObject* sender) { (void)sender; }
    void chkNotifyClick(TObject* sender);
    void btnNotifyClick(TObject* sender);
    // Saves the conditions as a scheme under the name the person gives.
    void btnInsertClick(TObject* sender) override;
    // Switches periodic mode on and off (the periodic page's files).
    virtual void btnPeriodClick(TObject* sender);
    // While periodic, a page change shows the first run on the system-options page.
    void pgOptionChange(TObject* sender) override;

    // ---- State ---------------------------------------------------------
    // The run mode the radio buttons choose: 0 queue, 1 now, 2 at a time.
    int RunMode() const;
    bool PeriodicMode() const;
    bool CloseAfterOk() const { return closeAfterOk_; }
    bool ShowOkMenu() const { return showOkMenu_; }
    const std::string& NotifyXml() const { return notifyXml_; }
    void SetNotifyXml(const std::string& xml) { notifyXml_ = xml; }
    // The property list stored with condition schemes: "name.prop;" entries.
    const std::string& SchemeProperties() const { return schemeProperties_; }
    const std::string& StartupPortal() const { return startupPortal_; }
    const std::string& PortalWsAddress() const { return portalWsAddress_; }
    const std::string& FirstRunDate() const { return firstRunDate_; }

    // ---- Components ----------------------------------------------------
    TGroupBox* grpGenTime = nullptr;
    TQvRadioButton* rdoRealTime = nullptr;
    TQvRadioButton* rdoQueue = nullptr;
    TQvRadioButton* rdoExceptTime = nullptr;
    TPanel* pnlTime = nullptr;
    TMaskEdit* edDate = nullptr;
    TF2Button* btnDate = nullptr;
    TQvSpinEdit* edHour = nullptr;
    TQvSpinEdit* edMin = nullptr;
    TQvSpinEdit* edSec = nullptr;
    TLabel* lblHour = nullptr;
    TLabel* lblMin = nullptr;
    TLabel* lblSec = nullptr;
    // The full edition's completion notice (nullptr in the basic edition).
    TBitCheckBox* chkNotify = nullptr;
    TF2Button* btnNotify = nullptr;
    // The basic edition's notification method; hidden and unread in the full one.
    TGroupBox* grpAlarm = nullptr;
    TBitCheckBox* chkAlarm = nullptr;
    TBitCheckBox* chkQvPager = nullptr;
    TSpeedButton* btnPeriod = nullptr;
    TSpeedButton* btnSpd = nullptr;
    TBitBtn* btnOK02 = nullptr;
    TPopupMenu* pmOKExit = nullptr;
    TMenuItem* miOKExit = nullptr;
    TMenuItem* miOKNoExit = nullptr;
    // The last page of pgOption: the periodic schedule.
    TTabSheet* tsPeriodOption = nullptr;

    // ---- Periodic page (BaseOptPeriod*.cpp) ------------------------------
    TQvSpinEdit* sePeriodHour = nullptr;
    TQvSpinEdit* sePeriodMin = nullptr;
    TGroupBox* gbCycleStyle = nullptr;
    TQvRadioButton* rdoEveryday = nullptr;
    TQvRadioButton* rdoEveryWeek = nullptr;
    TQvRadioButton* rdoEveryMonth = nullptr;
    TQvRadioButton* rbEveryHour = nullptr;  // nullptr in the basic edition
    TPanel* pnDay = nullptr;
    TQvSpinEdit* meDay = nullptr;
    TPanel* pnWeek = nullptr;
    TQvSpinEdit* meWeek = nullptr;
    TComboBox* cboDayofWeek = nullptr;
    TPanel* pnMonth = nullptr;
    TQvRadioButton* rdomonth_1 = nullptr;
    TQvSpinEdit* meMonth_M1 = nullptr;
    TQvSpinEdit* meMonth_D = nullptr;
    TQvRadioButton* rdomonth_2 = nullptr;
    TQvSpinEdit* meMonth_M2 = nullptr;
    TComboBox* cbo1Month_M2 = nullptr;
    TComboBox* cbo2Month_M2 = nullptr;
    TPanel* pnEveryHour = nullptr;  // nullptr in the basic edition
    TEdit* edEveryHour = nullptr;
    TGroupBox* gbCycleRang = nullptr;
    TLabel* lblStartDate = nullptr;
    TMaskEdit* meStartDate = nullptr;
    TF2Button* btnStartDate = nullptr;
    TQvRadioButton* rbCycleRang_1 = nullptr;
    TQvRadioButton* rbCycleRang_2 = nullptr;
    TQvSpinEdit* meCycleRang_2 = nullptr;
    TQvRadioButton* rbCycleRang_3 = nullptr;
    TMaskEdit* meEndDate = nullptr;
    TF2Button* btnEndDate = nullptr;
    TButton* btnPreview = nullptr;
    // The words between the page's fields: named, so that language files reach them.
    TLabel* lblPeriodTime = nullptr;
    TLabel* lblPeriodHour = nullptr;
    TLabel* lblPeriodMin = nullptr;
    TLabel* lblDayEvery = nullptr;
    TLabel* lblDayUnit = nullptr;
    TLabel* lblWeekEvery = nullptr;
    TLabel* lblWeekOn = nullptr;
    TLabel* lblMonthOf1 = nullptr;
    TLabel* lblMonthDay = nullptr;
    TLabel* lblMonthOf2 = nullptr;
    TLabel* lblHourEvery = nullptr;  // nullptr in the basic edition
    TLabel* lblHourUnit = nullptr;   // nullptr in the basic edition
    TLabel* lblCycleTimes = nullptr;

    void tsPeriodOptionShow(TObject* sender);
    void rdoEverydayClick(TObject* sender);
    void rdoEveryWeekClick(TObject* sender);
    void rdoEveryMonthClick(TObject* sender);
    void rbEveryHourClick(TObject* sender);
    void rdomonth_1Click(TObject* sender);
    void rdomonth_2Click(TObject* sender);
    void rbCycleRang_1Click(TObject* sender);
    void rbCycleRang_2Click(TObject* sender);
    void rbCycleRang_3Click(TObject* sender);
    void meCycleRang_2Change(TObject* sender);
    void meEndDateChange(TObject* sender);
    void meEndDateExit(TObject* sender);
    void meDayExit(TObject* sender);
    void meMonth_DExit(TObject* sender);
    void sePeriodHourExit(TObject* sender);
    void edEveryHourExit(TObject* sender);
    void edEveryHourKeyPress(TObject* sender, char& key);
    void btnPreviewClick(TObject* sender);
    // The schedule P as the page shows it (after BuildCyclePattern).
    Variant PeriodArray() const;
    const Variant& CyclePattern() const { return cyclePattern_; }

    // ---- Dynamic date rules (BaseOptDynamic*.cpp) ------------------------
    TGroupBox* gbDynamicFields = nullptr;
    TComboBox* cbocondition = nullptr;
    TLabel* lblRuleCondition = nullptr;
    TPanel* pnEdit = nullptr;
    TBitCheckBox* edChangeDate = nullptr;
    TQvSpinEdit* seDay1 = nullptr;
    TComboBox* cboDay1 = nullptr;
    TComboBox* cboDay2 = nullptr;
    TQvSpinEdit* seDay2 = nullptr;
    TPanel* pnSp = nullptr;
    TBitCheckBox* spChangeDate_B = nullptr;
    TQvSpinEdit* seDay_B1 = nullptr;
    TComboBox* cboDay_B1 = nullptr;
    TComboBox* cboDay_B2 = nullptr;
    TQvSpinEdit* seDay_B2 = nullptr;
    TBitCheckBox* spChangeDate_E = nullptr;
    TQvSpinEdit* seDay_E1 = nullptr;
    TComboBox* cboDay_E1 = nullptr;
    TComboBox* cboDay_E2 = nullptr;
    TQvSpinEdit* seDay_E2 = nullptr;

    void cboconditionChange(TObject* sender);
    void ruleCheckClick(TObject* sender);  // the three check boxes
    void ruleModeChange(TObject* sender);  // the three mode combos
    void ruleFieldChange(TObject* sender);  // spin edits and unit combos
    void ruleFieldEnter(TObject* sender);
    void ruleSpinExit(TObject* sender);
    // The job parameters' [caption, control name] pairs (bounds 1 to
    // ParamCount, the job's own filled); Empty when there are none.
    Variant ParamCaptionArray();
    // The rule strings, item k of cbocondition with rule k.
    std::vector<std::string> DateRules() const;

protected:
    void ArrangeSystemOptions() override;
    void InitProgram() override;
    bool GetJobHeader(Variant& header, int count) override;
    void AfterLoadPower() override;
    void ConfigureConnection(TSocketConnection* connection) override;
    void F2Lookup(Word key, TWinControl* control) override;

    // Appends the savable properties of the job's own pages to the scheme
    // property list.
    virtual void CollectSchemeFields();
    // Opens the receivers dialog of the completion notice; the answer (the
    // receivers XML) replaces the current one when the dialog was confirmed.
    virtual void EditReceivers();

    // Asks for the scheme's name: the answer [name, full-date rules, replace]
    // (the rules go into SchemeDateRules before it answers); nothing is saved
    // when it is not an array or its name is empty. The scheme save dialog
    // overrides it.
    virtual Variant AskSchemeSave();

    // ---- Periodic mode -------------------------------------------------
    // Builds the periodic page's controls into tsPeriodOption (construction).
    void BuildPeriodPage();
    // Places the page's lines for the captions their controls show now: at
    // construction, and again when the page shows, after the language files
    // may have given other words.
    void LayoutPeriodLines();
    void FitPeriodGroups();
    // Prepares the periodic page each time periodic mode goes on.
    virtual void PreparePeriodPage();
    // cyclePattern_ from the page.
    virtual void BuildCyclePattern();
    // edDate, edHour and edMin show when the periodic job will first run:
    // the pattern's first date from the start date at the run time, or today
    // and now for every N hours.
    void ShowFirstRun();
    // Writes the edited dynamic date rule back into the rule list.
    virtual void StoreDateRule();
    // The first run of a periodic job: its date ("yyyymmdd", kept in
    // firstRunDate_) and time. False with the message shown: nothing is sent.
    virtual bool PeriodicRunStart(TDateTime& start);
    // Appends the schedule and the dynamic date rules to JobParams and
    // recomputes the values for the first run. False: nothing is sent (the
    // reason shown).
    virtual bool AppendPeriodParams();
    // The requirements that hold besides the job's own: the run time's, and in
    // periodic mode the cycle's and the range's.
    std::string RunRequirements() const;
    // Hands a list of framework requirements to SetRequiredFields (which keeps the job's).
    void SetFrameworkRequired(const std::string& list);

    // Shows the preview of the next runs (a list dialog).
    virtual void ShowRunPreview(const std::vector<std::string>& lines);
    // Builds the dynamic date rule editor into the periodic page.
    void BuildDynamicFields();
    // Fills the dynamic date rule list and its combo from the date fields.
    void BuildRuleList();
    void LoadSelectedRule() { ruleEditing_.LoadSelected(); }
    void ShowCyclePanel(TPanel* panel);
    void RestyleCycle();
    // The page's editors as their exit checks leave them.
    void NormalisePeriodEditors();
    // A message naming what the cycle pattern lacks; empty when complete.
    std::string IncompletePattern() const;

    std::unique_ptr<TStringList> ruleList_;
    std::string jobRequired_;
    std::string runTimeRequired_;
    std::string cycleRequired_;
    std::string rangeRequired_;
    Variant cyclePattern_;
    // The rule list edited through the page's editors; each edit is stored by
    // StoreDateRule, which a job form may refine.
    DateRuleEditing ruleEditing_{[this] { return ruleList_.get(); }, [this] { StoreDateRule(); }};
    bool settingRequired_ = false;
    bool firstPeriodOpen_ = false;
    std::string firstRunDate_;
    bool showOkMenu_ = true;
    bool closeAfterOk_ = true;
    std::string notifyXml_;
    std::string startupPortal_;
    std::string portalWsAddress_;
    std::string schemeProperties_;

private:
    void BuildRunModeGroup();
    void BuildNotifyControls();
    void BuildOkButtons();
    void BuildAlarmGroup();
    void ChooseCloseAfterOk(bool close);
#ifndef QVN_BASIC_EDITION
    // One column of the database's option table (a SimpleSQL server setting);
    // value stays as it is when the answer holds none.
    void ReadDatabaseOption(const char* statement, std::string& value);
#endif
    // The run date and time of run mode 2; false with the invalid-date message.
    bool ExceptTimeStart(TDateTime& start);
    void SubmitJob();
    // Header item 12: the receivers XML, or the basic edition's method code.
    Variant NotifyItem() const;
};

}  // namespace qvn
