/*
 * Shows the model's message dialogs as Qt message boxes and runs modal forms in a Qt event loop.
 * ShowMessageDialog adds the box's buttons in the dialog's order and maps the pressed one back by
 * index to that dialog button's result. RunModal attaches the form, makes its window
 * application-modal and pumps events until the form's modal result survives CloseModal, the form
 * is hidden, or it is freed. SetModality switches a window's modality while the window is hidden.
 */
#include "gui/qt/DialogHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "gui/qt/Backend.h"
#include "gui/qt/QtText.h"
#include "platform/ScopeExit.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/MessageDialog.h"

namespace qvn::qt {
namespace {

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

TModalResult TQtDialogHost::ShowMessageDialog(TMessageDialog& dialog)
{
    QMessageBox box(IconOf(dialog.DlgType), ToQString(dialog.Caption), ToQString(dialog.Text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setFont(backend_.Fonts().Map(*dialog.Font()));
    // buttons[i] pairs with dialog.Buttons[i]; this index is the only way a clicked Qt button
    // leads back to its dialog button.
    std::vector<QPushButton*> buttons;
    for (const TDialogButton& b : dialog.Buttons) {
        QPushButton* button = box.addButton(ToQString(b.Caption), QMessageBox::ActionRole);
        button->setObjectName(QString::fromStdString(b.Name));
        buttons.push_back(button);
    }
    const TDialogButton* def = dialog.DefaultButton();
    const TDialogButton* cancel = dialog.CancelButton();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Buttons are matched by address, so a default or cancel button counts only if it points
        // into dialog.Buttons itself; a null one matches nothing.
        if (&dialog.Buttons[i] == def) box.setDefaultButton(buttons[i]);
        if (&dialog.Buttons[i] == cancel) box.setEscapeButton(buttons[i]);
    }
    // With no cancel button, a box closed without a pressed button is shown again, so every answer
    // comes from a pressed button.
    for (;;) {
        box.exec();
        for (size_t i = 0; i < buttons.size(); ++i)
            if (box.clickedButton() == buttons[i]) return dialog.Buttons[i].Result;
        // Closed by the window: the cancel button's answer, when there is one.
        if (cancel != nullptr) return cancel->Result;
    }
}

void TQtDialogHost::RunModal(TCustomForm& form)
{
    // The link goes false once the form is freed; every step after a call into the model checks it
    // before touching the form.
    const TControlLink alive = form.Link();
    backend_.Attach(form);
    SetModality(form, Qt::ApplicationModal);
    // Once the loop is over the form may be shown again without one.
    const ScopeExit plain([&] {
        if (alive) SetModality(form, Qt::NonModal);
    });
    backend_.AfterInput();
    while (alive) {
        if (form.ModalResult() != mrNone) {
            form.CloseModal();
            // CloseModal may clear the modal result (a handler refused) and the loop goes on, or
            // it may free the form.
            if (!alive || form.ModalResult() != mrNone) return;
        }
        // Hidden by the program: nobody can work on it any more.
        if (!form.Visible()) return CloseUnattended(form);
        // Blocks until an event arrives; FlushDeletes may then free the form, hence the check that
        // follows.
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        backend_.FlushDeletes();
        if (!alive) return;
        backend_.AfterInput();
    }
}

void TQtDialogHost::SetModality(TCustomForm& form, Qt::WindowModality modality)
{
    QWidget* window = backend_.WidgetOf(&form);
    if (window == nullptr || window->windowModality() == modality) return;
    // Qt takes the change only while the window is hidden.
    const bool shown = window->isVisible();
    window->hide();
    window->setWindowModality(modality);
    // Going back to NonModal leaves the window hidden; only a window that was visible gets shown
    // again with the new modality.
    if (shown && modality != Qt::NonModal) window->show();
}

}  // namespace qvn::qt
