#pragma once
// A small form holding one of each kind of control that language files and
// property paths reach, named as a designer would name them (frmFuzz with
// edt01, mmo01, grd01, pgc01/tsh01/tsh02, pnl01, qed01, rgp01, cbo01,
// lvw01, msk01, spn01, chk01, lbl01, btn01, tvw01, bck01, rdo01).
#include "vcl/Form.h"

namespace qvn::fuzz {

// Creates the form, shown, with its controls; the caller frees it with FreeComponent.
TForm* NewSmallForm();

}  // namespace qvn::fuzz
