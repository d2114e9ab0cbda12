#pragma once
// The program form of the shell tests' module: a form of the component model
// (it lives in the process's one application, screen and message queue),
// handed to the controller through the program form interface. Initialising
// it greets the user in a message dialog that names the edition; closing it
// frees it (the free action), so it goes when the shell drains the queue.

#include <string>

#include "host/ProgramForm.h"
#include "host/ProgramWindowState.h"
#include "vcl/Form.h"

namespace qvn::test {

class THostedForm : public TForm {
    QVN_CLASS_INFO()
public:
    explicit THostedForm(TComponent* owner);
    // The component state says destroying only after OnDestroy has run; the
    // controller must know it while OnDestroy runs.
    void Destroying() override;
    bool Going() const { return going_; }

    int32_t exitCode = 0;

protected:
    void DoClose(TCloseAction& action) override;

private:
    bool going_ = false;
};

// The program form interface over a hosted form. Owned by the form, so it
// goes with it whichever way the form is freed.
class THostedProgramForm : public TComponent, public IProgramForm {
    QVN_CLASS_INFO()
public:
    // The form class the test module binds.
    static IProgramForm* Create();

    void SetModuleFileName(const std::string& fileName) override { moduleFileName_ = fileName; }
    Variant& ServerManager() override { return serverManager_; }
    bool InitForm(const Variant& params) override;
    void ApplyRunParams(const Variant&) override {}
    AnsiString VersionText() const override { return "5.8.0"; }
    AnsiString UserID() const override { return userID_; }
    AnsiString CompanyCode() const override { return companyCode_; }
    AnsiString ProgramID() const override;
    AnsiString ProgramName() const override { return "Batch job"; }
    int32_t ExitCode() const override { return form_->exitCode; }
    Variant ResultData() const override { return Variant(); }
    bool Visible() const override { return form_->Visible(); }
    void SetVisible(bool value) override { form_->SetVisible(value); }
    TProgramWindowState WindowState() const override { return ProgramWindowStateOf(form_->WindowState()); }
    void SetWindowState(TProgramWindowState state) override { form_->SetWindowState(WindowStateOf(state)); }
    WindowHandle Handle() override { return static_cast<WindowHandle>(form_->Handle()); }
    void BringToForeground() override {}
    int ShowModal() override { return form_->ShowModal(); }
    TNotifyEvent& OnShow() override { return form_->OnShow; }
    TNotifyEvent& OnHide() override { return form_->OnHide; }
    TNotifyEvent& OnDestroy() override { return form_->OnDestroy; }
    bool IsDestroying() const override { return form_->Going(); }
    void Destroy() override { FreeComponent(form_); }

private:
    explicit THostedProgramForm(THostedForm* form) : TComponent(form), form_(form) {}

    THostedForm* form_;
    std::string moduleFileName_;
    Variant serverManager_;
    AnsiString userID_;
    AnsiString companyCode_;
};

}  // namespace qvn::test
