/*
 * Makes a named 80 by 25 button on a form at a given position; clicking it closes the form with
 * the given modal result.
 */
#include "WindowButton.h"

namespace qvn {

TButton* NewWindowButton(TForm* form, const char* name, const AnsiString& caption, TModalResult result, int left,
                         int top)
{
    auto* button = new TButton(form);
    button->SetName(name);
    button->SetParent(form);
    button->SetBounds(left, top, 80, 25);
    button->SetCaption(caption);
    button->SetModalResult(result);
    return button;
}

}  // namespace qvn
