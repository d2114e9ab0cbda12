/*
 * Closes an unattended form as a window close would, puts mrCancel in place of a missing result,
 * and stops once the form is freed.
 */
#include "vcl/DialogHost.h"

#include "vcl/Form.h"

namespace qvn {

void TDialogHost::CloseUnattended(TCustomForm& form)
{
    const TControlLink alive = form.Link();
    form.Close();
    if (!alive) return;
    // A modal form's Close only sets mrCancel, so OnCloseQuery and OnClose run in CloseModal,
    // which may reset the result to mrNone when they refuse; the check after it puts mrCancel
    // back.
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    form.CloseModal();
    if (!alive) return;
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
}

}  // namespace qvn
