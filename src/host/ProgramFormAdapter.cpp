/*
 * Brings the adapted form to the front through the global Screen object.
 */
#include "host/ProgramFormAdapter.h"

#include "vcl/Screen.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TProgramFormAdapter, TComponent)

void TProgramFormAdapter::BringToForeground()
{
    Screen->BringToFront(form_);
}

}  // namespace qvn
