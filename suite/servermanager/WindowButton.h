#pragma once
// The OK and Cancel buttons of the server manager's windows.

#include "vcl/Button.h"
#include "vcl/Form.h"

namespace qvn {

// A button of the form at (left, top), closing it with result when clicked.
TButton* NewWindowButton(TForm* form, const char* name, const AnsiString& caption, TModalResult result, int left,
                         int top);

}  // namespace qvn
