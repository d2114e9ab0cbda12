/*
 * Runs message dialogs and modal forms without a person, taking answers and actions from two
 * first-in, first-out queues. Each dialog or modal form uses at most one entry from the front of
 * its queue. Every dialog and every form is appended to a record in the order it was shown,
 * whether it was scripted or not. The error watch is the only state that Reset keeps.
 */
#include "vcl/HeadlessDialogHost.h"

#include <utility>

#include "vcl/Application.h"
#include "vcl/Form.h"

namespace qvn {

void THeadlessDialogHost::AnswerNext(TModalResult result)
{
    // Wraps the fixed result in an answer that ignores the dialog, so fixed and computed answers
    // share one queue and keep their order.
    answers_.push_back([result](const TMessageDialog&) { return result; });
}

void THeadlessDialogHost::AnswerNextWith(DialogAnswer answer)
{
    // An empty function is dropped rather than queued, so it takes no dialog's turn.
    if (answer) answers_.push_back(std::move(answer));
}

void THeadlessDialogHost::ActOnNextModal(ModalAction action)
{
    // A null action becomes a no-op, so it still uses up a form's turn and marks it Scripted; the
    // form then closes unattended unless its ModalResult was already set.
    actions_.push_back(action ? std::move(action) : ModalAction([](TCustomForm&) {}));
}

void THeadlessDialogHost::Reset()
{
    answers_.clear();
    actions_.clear();
    dialogs_.clear();
    modalForms_.clear();
}

THeadlessDialogHost::ErrorWatch THeadlessDialogHost::WatchUnscriptedErrors(ErrorWatch watch)
{
    std::swap(watch, errorWatch_);
    return watch;
}

TModalResult THeadlessDialogHost::ShowMessageDialog(TMessageDialog& dialog)
{
    TShownDialog shown;
    shown.DlgType = dialog.DlgType;
    shown.Caption = dialog.Caption;
    shown.Text = dialog.Text;
    shown.Buttons = dialog.ButtonSet();
    for (const TDialogButton& b : dialog.Buttons) {
        shown.ButtonNames.push_back(b.Name);
        shown.ButtonCaptions.push_back(b.Caption);
    }
    if (const TDialogButton* def = dialog.DefaultButton()) shown.DefaultButton = def->Name;
    shown.FontName = dialog.Font()->Name();
    shown.FontHeight = dialog.Font()->Height();
    shown.FontCharset = dialog.Font()->Charset();
    shown.HelpContext = dialog.HelpContext;

    // With no answer queued, the result is the default button's, or mrNone when the dialog has
    // none. The watch sees the dialog only after it is in the record.
    if (answers_.empty()) {
        const TDialogButton* def = dialog.DefaultButton();
        shown.Result = def != nullptr ? def->Result : mrNone;
        dialogs_.push_back(shown);
        if (shown.DlgType == mtError && errorWatch_) errorWatch_(shown);
        return shown.Result;
    }
    DialogAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    shown.Scripted = true;
    shown.Result = answer(dialog);
    // The dialog is recorded before the check, so the record holds the wrong answer even when the
    // exception is raised.
    dialogs_.push_back(shown);
    if (!dialog.HasResult(shown.Result))
        throw EInvalidOperation("The scripted answer " + std::to_string(shown.Result) + " is not a button of the dialog \"" +
                                dialog.Text + "\"");
    return shown.Result;
}

void THeadlessDialogHost::RunModal(TCustomForm& form)
{
    // The form's entry is kept by index, not by reference: nested modal runs during
    // ProcessMessages or the action can grow the vector and move its entries.
    const size_t index = modalForms_.size();
    modalForms_.push_back(TShownModalForm{form.ClassName(), form.Name(), form.Caption(), mrNone, false});
    const TControlLink alive = form.Link();
    auto finish = [&] { modalForms_[index].Result = form.ModalResult(); };

    Application->ProcessMessages();
    // The form may be destroyed by any step. From then on it is no longer touched, and its record
    // keeps the Result mrNone.
    if (!alive) return;
    if (!actions_.empty()) {
        ModalAction action = std::move(actions_.front());
        actions_.pop_front();
        modalForms_[index].Scripted = true;
        action(form);
        if (!alive) return;
        Application->ProcessMessages();
        if (!alive) return;
    }
    // Set by the action, or already while the form was showing (OnShow).
    if (form.ModalResult() != mrNone) {
        form.CloseModal();
        if (!alive) return;
        // CloseModal can put ModalResult back to mrNone when the close is refused; the form then
        // falls through to the unattended close.
        if (form.ModalResult() != mrNone) return finish();
    }
    // Nobody is left to work on the form.
    CloseUnattended(form);
    if (alive) finish();
}

THeadlessDialogHost& HeadlessDialogHost()
{
    // Created on the first call and never deleted, so every caller gets the same host for the rest
    // of the process.
    static THeadlessDialogHost* host = new THeadlessDialogHost();
    return *host;
}

}  // namespace qvn
