/*
 * Sets up and takes down everything one program needs in this process. The constructor checks the
 * installation and server and tests the login with a direct connect. It then loads the module,
 * makes the session's transport the process transport, registers the server object class and swaps
 * in the recording dialog host. Last it creates the controller, its server manager and the form.
 * Each step that changes process state sets a flag or pointer, so Release undoes only what was
 * done, whether called from the destructor or from a failed constructor.
 */
#include "ProgramSession.h"

#include "ServerProcess.h"
#include "platform/Dispatch.h"
#include "platform/Exceptions.h"
#include "remote/TcpTransport.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/MessageDialog.h"

namespace qvn {

namespace {

constexpr const char* kServerAddress = "127.0.0.1";
constexpr const char* kServerObject = "RazariDavuzevO.dmReportCounter";

// Logs in once before the module starts, so that a wrong password is said
// as such and not as a form that could not reach its server.
void CheckLogin(IRemoteTransport& transport, int port)
{
    // The connection made here only tests the login; its result is not kept.
    try {
        transport.Connect(TConnectTarget{kServerAddress, port, kServerObject});
    } catch (const std::exception& e) {
        const std::string why = e.what();
        // Not reached, or not trusted (its certificate): no login was looked at.
        if (why.rfind("Cannot connect to ", 0) == 0)
            throw Exception("The application server cannot be reached: " + why +
                            " (the installation's certificates are in tls/: `qvshell init` renews them)");
        throw Exception("The application server refused the login: " + why +
                        " (the installation's login.ini and login.pw hold the sample user's)");
    }
}

// The server manager answers from the application server, as the logged-in
// user of the process's transport.
Variant CreateServerManager(int port)
{
    DispatchPtr manager;
    try {
        manager = CreateOleObject(kServerManagerClass);
    } catch (const std::exception& e) {
        throw Exception(std::string("The server manager cannot be created: ") + e.what() +
                        ": run `qvshell init` again to register it");
    }
    // The manager is told the address and port of the installation's server.
    manager->Call("Connect", {Variant(kServerAddress), Variant(port)});
    return Variant(manager);
}

}  // namespace

TModalResult TRecordingDialogs::ShowMessageDialog(TMessageDialog& dialog)
{
    // Only the texts of errors and warnings are kept. Every box, whatever its type, is still shown
    // by the wrapped host, and that host's answer is returned.
    if (dialog.DlgType == mtError || dialog.DlgType == mtWarning) problems_.push_back(dialog.Text);
    return shown_.ShowMessageDialog(dialog);
}

std::string TRecordingDialogs::Problems() const
{
    std::string joined;
    // Texts are joined in the order shown; for example, "a" then "b" give "a; b".
    for (const std::string& text : problems_) joined += (joined.empty() ? "" : "; ") + text;
    return joined;
}

TProgramSession::TProgramSession(const TShellInstallation& installation, const std::string& programID,
                                 TDialogHost& dialogs)
    : dialogs_(dialogs)
{
    // These checks run before any process state changes, so their exceptions need no cleanup.
    installation.RequireSetUp();
    installation.UseInThisProcess();
    const TServerState server = RequireRunningServer(installation);
    login_ = installation.Login();
    auto transport = std::make_shared<TTcpTransport>(TTcpTimeouts{}, TTcpLogin{login_.CompanyCode, login_.User, login_.Password},
                                                     TTcpTrust{installation.ServerAuthorityFile()});
    // The login is tested before the module loads, so a bad password fails without loading any
    // library.
    CheckLogin(*transport, server.Port);
    module_ = std::make_unique<TProgramModule>(installation.ModuleFolder(), programID);
    // The previous transport is kept and the flag set at once, so Release restores it even if a
    // later step throws.
    previousTransport_ = SelectRemoteTransport(transport);
    transportSelected_ = true;
    // The installation's server runs on this computer: the form creates its
    // server object by class name, and this class reaches it as the user.
    const int port = server.Port;
    // The lambda captures the shared transport and the port by value, so the registered factory
    // keeps the transport alive until the class is unregistered.
    RegisterOleClass(kServerObject, [transport, port] {
        return transport->Connect(TConnectTarget{kServerAddress, port, kServerObject});
    });
    serverClassRegistered_ = true;
    previousHost_ = &Application->DialogHost();
    Application->SetDialogHost(&dialogs_);
    // From here on a failure goes through Release, since the destructor does not run when the
    // constructor throws.
    try {
        controller_ = module_->NewController();
        controller_->Server = CreateServerManager(server.Port);
        // The host array holds, in order, the user, the company code, the company database, a zero
        // and the name qvshell.
        const Variant host = VarArrayOf({Variant(login_.User), Variant(login_.CompanyCode), Variant(login_.CompanyDB),
                                         Variant(0), Variant("qvshell")});
        if (controller_->InitForm(host) != 0) {
            const std::string why = dialogs_.Problems();
            throw Exception("The program " + programID + " did not start" + (why.empty() ? "" : ": " + why));
        }
    } catch (...) {
        Release();
        throw;
    }
}

TProgramSession::~TProgramSession() { Release(); }

void TProgramSession::Release()
{
    // The form is freed and the controller destroyed before the module is unloaded, since their
    // code lives in the module's library.
    if (controller_ != nullptr) {
        controller_->FreeForm();
        controller_.reset();
    }
    // Messages left by freeing the form are handled while the module is still loaded.
    Application->ProcessMessages();
    module_.reset();
    if (previousHost_ != nullptr) {
        Application->SetDialogHost(previousHost_);
        previousHost_ = nullptr;
    }
    if (serverClassRegistered_) {
        UnregisterOleClass(kServerObject);
        serverClassRegistered_ = false;
    }
    if (transportSelected_) {
        SelectRemoteTransport(previousTransport_);
        transportSelected_ = false;
    }
}

TCustomForm* TProgramSession::Form() const
{
    // A controller that reports itself released has no form. Otherwise the form is found by the
    // window handle the controller gives, and anything that is not a TCustomForm yields null.
    if (controller_ == nullptr || controller_->IsReleased()) return nullptr;
    return dynamic_cast<TCustomForm*>(Application->FindControl(static_cast<HWND>(controller_->GetHandle())));
}

}  // namespace qvn
