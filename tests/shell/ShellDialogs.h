#pragma once
// The shell's own dialog host: what a shell installs in the process's one
// application so that every module's message dialogs and modal forms reach
// it. Records what it was shown and answers OK; installed for the life of
// the object, the previous host restored when it goes.

#include <string>
#include <vector>

#include "vcl/Application.h"
#include "vcl/DialogHost.h"
#include "vcl/Form.h"
#include "vcl/MessageDialog.h"

namespace qvn::test {

class ShellDialogs : public TDialogHost {
public:
    struct Shown {
        TMsgDlgType type;
        std::string text;
    };

    ShellDialogs() : previous_(&Application->DialogHost()) { Application->SetDialogHost(this); }
    ~ShellDialogs() override { Application->SetDialogHost(previous_); }
    ShellDialogs(const ShellDialogs&) = delete;
    ShellDialogs& operator=(const ShellDialogs&) = delete;

    TModalResult ShowMessageDialog(TMessageDialog& dialog) override
    {
        shown.push_back({dialog.DlgType, dialog.Text});
        return mrOk;
    }
    void RunModal(TCustomForm& form) override
    {
        form.SetModalResult(mrOk);
        form.CloseModal();
    }

    std::vector<Shown> shown;

private:
    TDialogHost* previous_;
};

}  // namespace qvn::test
