#pragma once
// The generic program form every program form of the suite descends from.
// It gives a form its identity (program ID, name, type), the login values of
// the shell, the option pages, keyboard conventions, the session with the
// server manager and the application server, the message service, and the
// packing of the job parameters into the array the application server
// receives. Descendants override the virtual template operations, call the
// inherited one first and answer true or false; one that answers false has
// recorded its message already.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "form/ControlRegistry.h"
#include "form/MessageHistory.h"
#include "form/SysParamCache.h"
#include "lang/QVForm.h"
#include "platform/FormatSettings.h"
#include "platform/Variant.h"
#include "vcl/Form.h"
#include "vcl/MessageDialog.h"

namespace qvn {

class TButton;
class TControl;
class TClientDataSet;
class TDBLabel;
class TExtPageControl;
class TF2Button;
class TImageList;
class TLabel;
class TListItem;
class TListView;
class TStringList;
struct TSchemeDates;
class TMenuItem;
class TPopupMenu;
class TToolBar;
class TToolButton;
class TMaskEdit;
class TPanel;
class TSelectPanel;
class TSimpleObjectBroker;
class TSocketConnection;
class TSplitter;
class TTabSheet;

class TfrmBaseGene : public TQVForm {
    QVN_CLASS_INFO()
public:
    explicit TfrmBaseGene(TComponent* owner);
    ~TfrmBaseGene() override;

    void AfterConstruction() override;
    // The component state says destroying only after OnDestroy has run; the
    // controller asks while OnDestroy runs.
    void Destroying() override;
    bool Going() const { return going_; }
    void FormCreate(TObject* sender) override;
    void FormShow(TObject* sender) override;

    // ---- Messages --------------------------------------------------------
    // Records one message code string ("E;000038") and shows it unless its
    // code is not above 0; an empty string empties both histories.
    void ShowMessageString(const std::string& codeString);
    // Records a free text (an exception's message) under "E;-1", unshown.
    void RecordFreeText(const std::string& text);
    // Shows one message at once, unrecorded. Buttons other than none replace
    // those of the type letter. The dialog's modal result (0 when not shown).
    TModalResult ShowMessageCode(const std::string& type, const std::string& code, const std::vector<Variant>& args,
                                 TMsgDlgButtons buttons = {});
    std::string GetMessageText(const std::string& type, const std::string& code) const;
    TModalResult ShowDialog(const AnsiString& text, TMsgDlgType kind, TMsgDlgButtons buttons);

    const std::string& MessageCodes() const { return history_.Codes(); }
    const std::string& MessageTexts() const { return history_.Texts(); }
    bool SuppressDialogs() const { return suppressDialogs_; }
    void SetSuppressDialogs(bool on) { suppressDialogs_ = on; }
    TWinControl* LastFocused() const { return lastFocused_; }

    // ---- Session ---------------------------------------------------------
    Variant& ServerManager() { return serverManager_; }
    const Variant& CounterService() const { return counterService_; }
    const Variant& ValidatorService() const { return validatorService_; }
    const Variant& F2Service() const { return f2Service_; }
    const Variant& RemoteServer() const { return remoteServer_; }
    bool LocalServer() const { return localServer_; }

    // Sets the connection's address and port from the client configuration's
    // server list; false (the reason recorded) when that fails or an earlier
    // message already stands in the history.
    bool ConnectServer(TSocketConnection* connection);
    // Obtains the remote server: created in this process through the class
    // registry when the address is the loopback address, else through the
    // connection. False with the reason recorded.
    bool CreateRemoteServer();
    // A cached system parameter (names in any case); an empty name reloads
    // the cache from the counter service and answers empty.
    std::string GetSysParam(std::string_view name);
    // A server-side setting through the counter service; Empty without one.
    Variant GetServerSetting(const std::string& name, Variant& params);
    // A master-data check (or, with queryMode, a query) through the
    // validator service; false without one or when the call fails.
    bool CheckMaster(const std::string& table, const std::string& keyKind, const Variant& keys, Variant& result,
                     bool queryMode);
    // The same check, raising when the validator cannot answer (none, or its call fails).
    bool AskValidator(const std::string& table, const std::string& keyKind, const Variant& keys, Variant& result,
                      bool queryMode);
    // Takes the user's rights from the rights answer. A malformed answer, or
    // one without a data restriction, is refused: the reason is recorded, the
    // rights stay denied, and the answer is false, so the form refuses to run.
    bool ApplyPower(const Variant& answer);
    // A start that is refused says why before the form goes: the latest
    // recorded reason in an error box.
    void ShowStartRefusal();

    bool RightsFlag7() const { return rightsFlag7_; }
    bool RightsFlag8() const { return rightsFlag8_; }
    const WideString& DataLimit() const { return dataLimit_; }
    int32_t ProductID() const { return productID_; }
    uint8_t OptionFlags() const { return optionFlags_; }
    // The bit of OptionFlags that asks for the F2 window service.
    static constexpr uint8_t kWantsF2Service = 4;

    // ---- Identity and start-up ------------------------------------------
    // Where the module was loaded from; a module that is not a library (an
    // executable build) initialises the form at once with test login values.
    void SetModuleFileName(const std::string& fileName);
    // The module is a library: ".so" here, ".dll" where the suite names it.
    bool IsLibraryBuild() const;
    const std::string& ModuleFileName() const { return moduleFileName_; }
    // Initialises the form from the host parameter array [user, company,
    // database, shell window, shell value]. Template operation; false when
    // refused (the message is recorded and the form closes itself).
    virtual bool InitForm(const Variant& params);
    bool Initialised() const { return initialised_; }

    // ---- Job parameters ------------------------------------------------
    // Builds JobParams: [header, captions, values], captions and values in
    // the data code page. False with the message shown or recorded.
    virtual bool PrepareJobParams();
    // ParamCount := the form's own count + the base layers' count.
    void SetParamCount(int ownCount);
    // Stores a selection panel's value at index: [#4, begin, end] or [#5, row...].
    static void PutPanelValue(const TSelectPanel* panel, Variant& values, int index);
    const Variant& JobParams() const { return jobParams_; }
    int HeaderCount() const { return headerCount_; }
    int ParamCount() const { return paramCount_; }
    int BaseParamCount() const { return baseParamCount_; }
    bool CaptionsRequested() const { return captionsRequested_; }

    // ---- Server program ------------------------------------------------
    // Runs the job in this process through the program's server library
    // (docs/server-program.md): located in the server's work folders, brought
    // up to date, run, freed and unloaded. Records why a run failed, then the
    // library's result text; false when the job did not run or raised.
    virtual bool RunServerDLL(const std::string& ticket, const std::string& programID, const std::string& extra,
                              const std::string& companyCode, const std::string& userID,
                              const std::string& serverClassName, const std::string& programType,
                              const std::string& companyDB, const Variant& values, int mode,
                              const std::string& jobNumber);
    // Path := the first work folder's current copy, else the copy brought
    // into the first "S_PKG" folder (or the first folder). False, the reason
    // recorded, when none can be had; an empty list answers false.
    bool LocateServerDLL(const std::string& programID, const std::vector<std::string>& folders, std::string& path);

    // ---- Run parameters ------------------------------------------------
    // The run-parameter entry: element 1 is [mode, [by name, values]].
    void ApplyRunParams(const Variant& params);
    bool AutoRunPending() const { return autoRunPending_; }
    bool ShowSubmitNotice() const { return showSubmitNotice_; }

    // ---- Dates ---------------------------------------------------------
    // A date typed in the user's order as "yyyymmdd"; see the date helpers.
    std::string ToStorageDate(const std::string& text, bool useDefault, const std::string& defaultText) const;
    std::string ToStorageYearMonth(const std::string& text) const;
    int DateFormatKind() const { return dateFormatKind_; }
    const std::string& DateSeparator() const { return dateSeparator_; }

    // ---- Control registry ----------------------------------------------
    // Required fields are coloured and checked when a run button is clicked;
    // date and year-month fields are checked when the focus leaves them. The
    // form splices its checks in front of the controls' own handlers and
    // calls those when the check passes.
    static constexpr TColor kRequiredColor = 0x00AFFFFF;
    // Records the colours of the container's controls (the first record of a
    // name stays); restores them.
    void RecordColors(TWinControl* container);
    void RestoreColors(TWinControl* container);
    const TColorRecord& ControlColors() const { return controlColors_; }
    // "name;flag;part" entries separated by ",": restores the colours of the
    // previous list, colours the new one and hooks the run buttons.
    virtual void SetRequiredFields(const std::string& list);
    const std::string& RequiredFields() const { return requiredFields_; }
    // Shows "E;000037" for the first enforced entry that is blank, brings its
    // page forward and focuses it; true when one was found.
    bool RequiredMissing(const std::string& list);
    // Replace the lists (comma-separated control names), unhooking the
    // controls that leave them and hooking those that join. A date list
    // without "edPrintDate" is put in front of the current one.
    void SetDateFields(const std::string& list);
    void SetYearMonthFields(const std::string& list);
    const std::string& DateFields() const { return dateFields_; }
    const std::string& YearMonthFields() const { return yearMonthFields_; }
    // Entering sets the edit mask (an empty plain edit gets the blank text);
    // leaving shows "E;000005" and focuses the first edit holding no real
    // date. A control that is no selection panel or edit is refused.
    bool DateCheck(TWinControl* control, bool entering);
    bool YearMonthCheck(TWinControl* control, bool entering);
    // The text is empty or only the literals of its edit mask.
    bool IsBlankText(const TControl* control) const;
    bool CheckFailed() const { return checkFailed_; }

    // The handlers spliced into the controls (published).
    TNotifyEvent OnRequiredExit = TNotifyEvent::Of<&TfrmBaseGene::RequiredExitClick>(this);
    TNotifyEvent OnDateFieldEnter = TNotifyEvent::Of<&TfrmBaseGene::DateFieldEnter>(this);
    TNotifyEvent OnDateFieldExit = TNotifyEvent::Of<&TfrmBaseGene::DateFieldExit>(this);
    void RequiredExitClick(TObject* sender);
    void DateFieldEnter(TObject* sender);
    void DateFieldExit(TObject* sender);

    // ---- Lookups ---------------------------------------------------------
    // Asks the F2 window service for a lookup over a master table; Answer is
    // Unassigned without the service, else what it sent (in the interface's
    // code page once the form is converted).
    void RequestF2Data(const std::string& table, const std::string& keyKind, const Variant& params,
                       const std::string& currentText, bool multi, Variant& answer);
    // A lookup into a part of a selection panel: rows into its item list, the
    // first column (or the joined columns) into its begin or end edit. Answers
    // of any shape are taken by their real bounds.
    void LookupIntoPanel(TWinControl* control, const std::string& table, const std::string& keyKind,
                         const Variant& params, const std::string& currentText, bool allColumns);
    // The calendar: the picked date (or year-month) in the user's format, or
    // the text unchanged when nothing was picked or there is no calendar.
    std::string PickDate(const std::string& text, bool dateKind);
    void PickPhrase(TWinControl* control);

    // ---- Condition schemes ---------------------------------------------
    // Saves the values of the controls named by Props ("ed01.text;...") as
    // the scheme Name; false with the server's reason shown.
    virtual bool SaveCondition(const std::string& props, const std::string& name, bool overwrite);
    // Writes the value lines into the controls named by Props; false when
    // an entry could not be applied (the others are applied all the same).
    virtual bool LoadCondition(const std::string& props, const std::string& values);
    // Fills the scheme list from the server; false (the reason shown, the
    // list as it was styled) without a server or when it refuses.
    virtual bool RefreshConditionList();
    // The dynamic date rules of the date fields, filled by the save dialog.
    TStringList* SchemeDateRules() const { return schemeDateRules_.get(); }
    // Whether the user has a scheme of this name for this program (the
    // validator's check "GENES" "01"). False when the validator cannot tell
    // (the reason recorded): the save then goes on as a new name, and the
    // server itself refuses a name it already holds unless told to replace it.
    bool SchemeNameExists(const std::string& name);
    // The name the server keeps for an item of the scheme list.
    const std::string* StoredSchemeName(const TListItem* item) const;

    // The base moves the focus to the scheme panel, so the focused field's
    // checks run; descendants ask for the name and save when it is ready.
    virtual void btnInsertClick(TObject* sender);
    void btnOpenClick(TObject* sender);
    void btnDeleteClick(TObject* sender);
    void lstConditionEdited(TObject* sender, TListItem* item, AnsiString& s);
    void lstConditionKeyDown(TObject* sender, Word& key, TShiftState shift);

    // ---- Keyboard, help, pages -----------------------------------------
    // F1: the help topic of the program through the server manager.
    bool ShowHelp();
    void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    void FormKeyPress(TObject* sender, char& key);
    // Focuses the first enabled control of the new page; the options form adds the first run.
    virtual void pgOptionChange(TObject* sender);
    void pgOptionChanging(TObject* sender, bool& allowChange);
    void tsOption2Show(TObject* sender);
    void btnOkClick(TObject* sender);
    void btnCancelClick(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    std::vector<TWinControl*>& PageEndControls() { return pageEndControls_; }

    // The scheme list's view: large icons, small icons, list, details.
    void ViewIconExecute(TObject* sender);
    void ViewSmallIconExecute(TObject* sender);
    void ViewListExecute(TObject* sender);
    void ViewReportExecute(TObject* sender);
    // Steps through the four views (the button's Tag names the next one).
    void ToolButton1Click(TObject* sender);

    // ---- Identity and login values -------------------------------------
    const std::string& UserID() const { return userID_; }
    const std::string& CompanyCode() const { return companyCode_; }
    const std::string& CompanyDB() const { return companyDB_; }
    const std::string& VersionText() const { return versionText_; }
    const std::string& ProgramID() const { return programID_; }
    const std::string& ProgramName() const { return programName_; }
    const std::string& CaptionBase() const { return captionBase_; }
    const std::string& ServerClassName() const { return serverClassName_; }
    const std::string& ProgramType() const { return programType_; }
    HWND HostWindow() const { return hostWindow_; }
    bool WantLog() const { return wantLog_; }
    const std::string& CompanyName() const { return companyName_; }
    int32_t ExitCode() const { return exitCode_; }
    const Variant& ResultData() const { return resultData_; }
    // The date settings of this form; the process settings stay as they are.
    const FormatSettings& FormSettings() const { return formSettings_; }

    // Components.
    TPanel* pnlCondition = nullptr;
    TLabel* lblCondition = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* btnInsert = nullptr;
    TToolButton* btnOpen = nullptr;
    TToolButton* btnDelete = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TListView* lstCondition = nullptr;
    TImageList* ImageList1 = nullptr;
    TImageList* ImageList2 = nullptr;
    TPopupMenu* muOperation = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TPopupMenu* mnList = nullptr;
    TMenuItem* N7 = nullptr;
    TMenuItem* N8 = nullptr;
    TMenuItem* N9 = nullptr;
    TMenuItem* N10 = nullptr;
    TSplitter* Splitter1 = nullptr;
    TExtPageControl* pgOption = nullptr;
    TTabSheet* tsOption1 = nullptr;
    TTabSheet* tsOption2 = nullptr;
    TDBLabel* lblToday = nullptr;
    TMaskEdit* edPrintDate = nullptr;
    TF2Button* btnPrintDate = nullptr;
    TPanel* Panel1 = nullptr;
    TSocketConnection* MainMidas = nullptr;
    TSimpleObjectBroker* ObjBroker = nullptr;
    TClientDataSet* ClientDataSet1 = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;

protected:
    // Template operations, in the order descendants see them.
    virtual void ArrangeSystemOptions();
    virtual void InitProgram();
    virtual void ConvertDataSetFields();
    virtual void InitEnvironment();
    // Values and captions: the form's own entries are 1..last; the base
    // layers' entries follow them.
    virtual bool GetParamValues(Variant& values, int last);
    virtual bool ApplyParamValues(const Variant& values);
    virtual bool GetJobHeader(Variant& header, int count);
    virtual bool GetParamCaptions(Variant& captions, int last);
    virtual void AfterLoadPower() {}
    virtual void ConfigureConnection(TSocketConnection* connection) { (void)connection; }
    virtual bool AfterLoadCondition() { return true; }
    virtual bool AutoRun(int mode);
    virtual void BeforeSetValue(TComponent* component, Variant& value) { (void)component, (void)value; }
    virtual void AfterSetValue(TComponent* component, Variant& value) { (void)component, (void)value; }
    // The focus is on the scheme panel and every field check passed.
    bool SchemeSaveReady();
    // Dynamic operations.
    virtual void F2Lookup(Word key, TWinControl* control);
    virtual void InitComServices();
    virtual void InitF2Window();

    // Run values by control name: every named control exists and can take
    // a value; they are then written into the controls. False with "W;000014".
    bool CheckRunValues(const Variant& runValues);
    // Asks the form's window to close once messages are processed.
    void PostClose();
    void Dispatch(TMessage& message) override;

    // Values the server sent, brought into the user interface's code page
    // (the form's texts are converted once, when it is shown; what arrives
    // before that is converted as it arrives).
    std::string ReceivedText(const Variant& value) const;

    // Where the form's own messages come from (class name of the language file).
    static constexpr std::string_view kLangClass = "TfrmBaseGene";

    TMessageHistory history_;
    bool suppressDialogs_ = false;
    TWinControl* lastFocused_ = nullptr;

    Variant serverManager_;
    Variant counterService_;
    Variant validatorService_;
    Variant f2Service_;
    Variant remoteServer_;
    bool localServer_ = false;
    TSysParamCache sysParams_;
    bool rightsFlag7_ = false;
    bool rightsFlag8_ = false;
    WideString dataLimit_;
    int32_t productID_ = 3;
    uint8_t optionFlags_ = 0;

    std::string userID_, companyCode_, companyDB_;
    HWND hostWindow_ = 0;
    std::string versionText_;
    std::string moduleFileName_;
    std::string programID_, serverClassName_, programName_, captionBase_, companyName_;
    std::string programType_ = "R";
    int headerCount_ = 0;
    int paramCount_ = 0;
    int baseParamCount_ = 0;
    std::vector<TWinControl*> pageEndControls_;
    Variant jobParams_;
    bool autoRunPending_ = false;
    bool showSubmitNotice_ = true;
    bool captionsRequested_ = false;
    bool wantLog_ = false;
    bool initialised_ = false;
    bool systemOptionsArranged_ = false;
    bool going_ = false;
    // Set by a failed field check; a page change waits until it passes.
    bool checkFailed_ = false;
    TColorRecord controlColors_;
    std::string requiredFields_;
    THandlerStore requiredHooks_;
    std::string yearMonthFields_;
    THandlerStore dateHooks_;
    int32_t exitCode_ = 0;
    Variant resultData_;
    std::string dateFields_;
    int dateFormatKind_ = 1;
    std::string dateSeparator_ = "/";
    FormatSettings formSettings_;
    std::unique_ptr<TStringList> schemeDateRules_;
    // The stored names of the scheme list's items (their Data points here).
    std::vector<std::unique_ptr<std::string>> schemeNames_;

    void FocusChanged(TWinControl* focused) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void BuildLayout();
    void BuildOptionPages();
    void BuildSchemePanel();
    void SetSchemeView(int view);
    void ResetForInit();
    void ReadLoginValues(const Variant& params);
    bool ModuleMatchesForm() const;
    bool ConnectApplicationServer();
    void ReadProgramMaster();
    void ReadDateSettings();
    void SetCaptionFromParts();
    // Calls one template operation that fills an array 1..count and checks
    // that every element is there; false with the count message shown.
    bool FillAndCheck(bool filled, const Variant& array, int count, std::string_view subjectKey,
                      const std::string& subjectDefault);
    void FocusFirstControlOf(TTabSheet* page);
    void MoveToPage(bool forward);
    bool IsPageEndControl(TWinControl* control) const;
    bool WriteRunValue(TComponent* control, const Variant& value);
    // Control registry.
    void WalkColors(TWinControl* container, bool restore);
    void ColourRequired(const TRequiredEntry& entry);
    void HookRunButtons();
    void ReplaceFieldList(std::string& list, const std::string& next, const std::string& other);
    void HookField(const std::string& name, bool dateField);
    void UnhookField(const std::string& name);
    bool FieldCheck(TWinControl* control, bool entering, bool yearMonth);
    void RunFieldCheck(TObject* sender, bool entering, const char* event);
    void CallSaved(const THandlerStore& store, const std::string& key, TObject* sender);
    void ReleasePeriodic(TComponent* period);
    // The form's control at a message's address; nullptr for any other address.
    TWinControl* OwnedControl(std::uintptr_t address);
    // The exit checks of the active control and the controls around it on its page.
    void RunExitChecks(TWinControl* active);
    // Condition schemes.
    TSchemeDates SchemeDates() const;
    void SetupSchemeColumns();
    void FillSchemeList();
    // Calls a scheme member of the remote server; its answer, when not empty, is raised.
    void CallSchemeServer(std::string_view member, std::span<Variant> args);
    Variant SchemeKey(const std::string& storedName) const;
    bool ApplySchemeEntry(const std::string& component, const std::string& property, const std::string& line);
    bool RenameScheme(TListItem* item, const std::string& newName);
    void ShowSchemeError(const std::string& text);
    // Why a scheme cannot have this name (blank, over 20 bytes in the data
    // code page), or empty.
    std::string SchemeNameFault(const std::string& name) const;
    // The user is leaving the form: messages are neither recorded nor shown.
    bool LeavingThroughCancel() const;
};

}  // namespace qvn
