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
#include <string>
#include <string_view>
#include <vector>

#include "form/MessageHistory.h"
#include "form/SysParamCache.h"
#include "lang/QVForm.h"
#include "platform/FormatSettings.h"
#include "platform/Variant.h"
#include "vcl/MessageDialog.h"

namespace qvn {

class TButton;
class TClientDataSet;
class TDBLabel;
class TExtPageControl;
class TF2Button;
class TLabel;
class TListView;
class TMaskEdit;
class TPanel;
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
    // Takes the user's rights from the rights answer. A malformed answer, or
    // one without a data restriction, is refused: the reason is recorded, the
    // rights stay denied, and the answer is false, so the form refuses to run.
    bool ApplyPower(const Variant& answer);

    bool RightsFlag7() const { return rightsFlag7_; }
    bool RightsFlag8() const { return rightsFlag8_; }
    const WideString& DataLimit() const { return dataLimit_; }
    int32_t ProductID() const { return productID_; }
    uint8_t OptionFlags() const { return optionFlags_; }
    // The bit of OptionFlags that asks for the F2 window service.
    static constexpr uint8_t kWantsF2Service = 4;

    // ---- Identity and login values -------------------------------------
    const std::string& UserID() const { return userID_; }
    const std::string& CompanyCode() const { return companyCode_; }
    const std::string& CompanyDB() const { return companyDB_; }
    const std::string& VersionText() const { return versionText_; }
    const std::string& ProgramID() const { return programID_; }
    const std::string& ProgramName() const { return programName_; }
    const std::string& CompanyName() const { return companyName_; }
    int32_t ExitCode() const { return exitCode_; }
    const Variant& ResultData() const { return resultData_; }
    // The date settings of this form; the process settings stay as they are.
    const FormatSettings& FormSettings() const { return formSettings_; }

    // Components.
    TSocketConnection* MainMidas = nullptr;
    TSimpleObjectBroker* ObjBroker = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancel = nullptr;

protected:
    // Template operations, in the order descendants see them.
    virtual void ConvertDataSetFields();
    virtual void AfterLoadPower() {}
    virtual void ConfigureConnection(TSocketConnection* connection) { (void)connection; }
    // Dynamic operations.
    virtual void InitComServices();
    virtual void InitF2Window();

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
    std::string versionText_;
    std::string programID_, programName_, companyName_;
    int32_t exitCode_ = 0;
    Variant resultData_;
    FormatSettings formSettings_;

    void FocusChanged(TWinControl* focused) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void BuildLayout();
    // The user is leaving the form: messages are neither recorded nor shown.
    bool LeavingThroughCancel() const;
};

}  // namespace qvn
