#pragma once
// The OK and Cancel buttons the notification dialogs place at their foot.

#include "vcl/BitBtn.h"
#include "vcl/Form.h"

namespace qvn {

// A 75 × 25 button owned and parented by form at (left, top) that closes it with result.
TBitBtn* NewDialogButton(TForm* form, const char* name, const char* caption, TModalResult result, int left, int top);

}  // namespace qvn
