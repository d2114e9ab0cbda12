/*
 * Builds a fixed 75 by 25 dialog button that its form owns and parents, and that closes the modal
 * form with its result.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/DialogButton.h"

namespace qvn {

TBitBtn* NewDialogButton(TForm* form, const char* name, const char* caption, TModalResult result, int left, int top)
{
    auto* button = new TBitBtn(form);
    button->SetName(name);
    button->SetParent(form);
    button->SetBounds(left, top, 75, 25);
    button->SetCaption(caption);
    button->SetModalResult(result);
    button->SetTabStop(true);
    return button;
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
