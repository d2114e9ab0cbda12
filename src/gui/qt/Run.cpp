#include "gui/qt/Run.h"

#include <QApplication>

#include "gui/qt/Backend.h"
#include "gui/qt/DialogHost.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

namespace qvn::qt {
namespace {

// Qt keeps the arguments it is given for the application's whole life.
struct ApplicationArguments {
    int argc = 1;
    char name[4] = "qvn";
    char* argv[2] = {name, nullptr};
};

}  // namespace

// Members in the order they must go: the dialog host before the backend it
// shows with, the backend before the application it needs.
struct TQtWindows::Parts {
    ApplicationArguments arguments;
    std::unique_ptr<QApplication> ownApplication;
    std::unique_ptr<TQtBackend> backend;
    std::unique_ptr<TQtDialogHost> dialogs;
};

TQtWindows::TQtWindows() : parts_(std::make_unique<Parts>())
{
    if (QApplication::instance() == nullptr)
        parts_->ownApplication = std::make_unique<QApplication>(parts_->arguments.argc, parts_->arguments.argv);
    parts_->backend = std::make_unique<TQtBackend>();
    parts_->dialogs = std::make_unique<TQtDialogHost>(*parts_->backend);
}

TQtWindows::~TQtWindows()
{
    parts_->dialogs.reset();
    parts_->backend.reset();
    parts_->ownApplication.reset();
}

TDialogHost& TQtWindows::Dialogs() { return *parts_->dialogs; }

void TQtWindows::Run(TCustomForm& form)
{
    TQtBackend& backend = *parts_->backend;
    TDialogHost* previous = &Application->DialogHost();
    Application->SetDialogHost(parts_->dialogs.get());
    const TControlLink alive = form.Link();
    backend.Attach(form);
    form.Show();
    backend.AfterInput();
    while (alive && form.Visible()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        backend.FlushDeletes();
        if (alive) backend.AfterInput();
    }
    Application->SetDialogHost(previous);
}

void RunFormInQt(TCustomForm& form)
{
    TQtWindows windows;
    windows.Run(form);
}

}  // namespace qvn::qt
