#pragma once
// One program started in this process the way the shell starts it: the user
// logged in on the transport every connection of the process uses (and on
// the server object the form creates by class name, as the server runs on
// this computer), the module loaded, the server manager in the controller's Server, the form
// initialised. Everything is put back when the session goes: the form and
// controller freed, the module unloaded, the transport and dialog host of
// the process restored.

#include <memory>
#include <string>
#include <vector>

#include "ProgramModule.h"
#include "ShellInstallation.h"
#include "vcl/DialogHost.h"

namespace qvn {

class IRemoteTransport;
class TCustomForm;

// The dialog host the session installs: it hands every box to the shell's
// host and keeps the texts of the errors and warnings, so a failed start or
// submission can say why in its one line.
class TRecordingDialogs : public TDialogHost {
public:
    explicit TRecordingDialogs(TDialogHost& shown) : shown_(shown) {}
    TModalResult ShowMessageDialog(TMessageDialog& dialog) override;
    void RunModal(TCustomForm& form) override { shown_.RunModal(form); }
    // The errors and warnings shown, joined by "; ".
    std::string Problems() const;

private:
    TDialogHost& shown_;
    std::vector<std::string> problems_;
};

class TProgramSession {
public:
    // Raises Exception naming what is wrong: no installation, no server,
    // a refused login, no such program, a module that does not start.
    TProgramSession(const TShellInstallation& installation, const std::string& programID, TDialogHost& dialogs);
    ~TProgramSession();
    TProgramSession(const TProgramSession&) = delete;
    TProgramSession& operator=(const TProgramSession&) = delete;

    Controller& Program() { return *controller_; }
    const TShellLogin& Login() const { return login_; }
    TRecordingDialogs& Dialogs() { return dialogs_; }
    // The program's form, while it is there.
    TCustomForm* Form() const;

private:
    void Release();

    TShellLogin login_;
    std::shared_ptr<IRemoteTransport> previousTransport_;
    bool transportSelected_ = false;
    bool serverClassRegistered_ = false;
    TRecordingDialogs dialogs_;
    TDialogHost* previousHost_ = nullptr;
    std::unique_ptr<TProgramModule> module_;
    std::unique_ptr<Controller> controller_;
};

}  // namespace qvn
