#include "gui/qt/Run.h"

#include <QApplication>

#include <memory>

#include "gui/qt/Backend.h"
#include "gui/qt/DialogHost.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

namespace qvn::qt {

void RunFormInQt(TCustomForm& form)
{
    int argc = 1;
    char name[] = "qvn";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> own;
    if (QApplication::instance() == nullptr) own = std::make_unique<QApplication>(argc, argv);

    TDialogHost* previous = &Application->DialogHost();
    {
        TQtBackend backend;
        TQtDialogHost host(backend);
        Application->SetDialogHost(&host);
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
}

}  // namespace qvn::qt
