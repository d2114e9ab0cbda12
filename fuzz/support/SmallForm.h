#pragma once
// A small form holding one of each kind of control that language files and
// property paths reach, named as a designer would name them (frmFuzz with
// edt01, mmo01, grd01, pgc01/tsh01/tsh02, pnl01, qed01, rgp01, cbo01,
// lvw01, msk01, spn01, chk01, lbl01, btn01, tvw01, bck01, rdo01).
#include "vcl/Form.h"

namespace qvn::fuzz {

// Creates the form, shown, with its controls; FreeSmallForm frees it.
TForm* NewSmallForm();

// Delivers what is queued, frees the form and forgets the dialogs shown, so
// that nothing builds up from one input to the next.
void FreeSmallForm(TForm* form);

}  // namespace qvn::fuzz
