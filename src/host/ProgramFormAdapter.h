#pragma once
// The controller's view of a program form of the form framework: the form
// chain stays free of the host layer, and this adapter, owned by the form
// (so it goes with it however the form is freed), answers for it.

#include "form/BaseGene.h"
#include "host/ProgramForm.h"
#include "host/ProgramWindowState.h"

namespace qvn {

class TProgramFormAdapter : public TComponent, public IProgramForm {
    QVN_CLASS_INFO()
public:
    // The form class reference of a module: a form of class F, created with
    // no owner, behind its adapter.
    template <typename F>
    static IProgramForm* Create()
    {
        return new TProgramFormAdapter(NewForm<F>(nullptr));
    }

    TfrmBaseGene* Form() const { return form_; }

    void SetModuleFileName(const std::string& fileName) override { form_->SetModuleFileName(fileName); }
    Variant& ServerManager() override { return form_->ServerManager(); }
    bool InitForm(const Variant& params) override { return form_->InitForm(params); }
    void ApplyRunParams(const Variant& params) override { form_->ApplyRunParams(params); }
    AnsiString VersionText() const override { return form_->VersionText(); }
    AnsiString UserID() const override { return form_->UserID(); }
    AnsiString CompanyCode() const override { return form_->CompanyCode(); }
    AnsiString ProgramID() const override { return form_->ProgramID(); }
    AnsiString ProgramName() const override { return form_->ProgramName(); }
    int32_t ExitCode() const override { return form_->ExitCode(); }
    Variant ResultData() const override { return form_->ResultData(); }
    bool Visible() const override { return form_->Visible(); }
    void SetVisible(bool value) override { form_->SetVisible(value); }
    TProgramWindowState WindowState() const override { return ProgramWindowStateOf(form_->WindowState()); }
    void SetWindowState(TProgramWindowState state) override { form_->SetWindowState(WindowStateOf(state)); }
    WindowHandle Handle() override { return static_cast<WindowHandle>(form_->Handle()); }
    void BringToForeground() override;
    int ShowModal() override { return form_->ShowModal(); }
    TNotifyEvent& OnShow() override { return form_->OnShow; }
    TNotifyEvent& OnHide() override { return form_->OnHide; }
    TNotifyEvent& OnDestroy() override { return form_->OnDestroy; }
    bool IsDestroying() const override { return form_->Going(); }
    void Destroy() override { FreeComponent(form_); }

protected:
    explicit TProgramFormAdapter(TfrmBaseGene* form) : TComponent(form), form_(form) {}

private:
    TfrmBaseGene* form_;
};

}  // namespace qvn
