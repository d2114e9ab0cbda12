#pragma once
// The keys Qt reports, as the model's virtual keys and shift states.

#include <Qt>

#include "vcl/ControlTypes.h"

namespace qvn::qt {

// The virtual key of a Qt key (letters and digits are their upper-case
// ASCII codes); 0 for keys the model has no code for.
Word VirtualKeyOf(int qtKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

}  // namespace qvn::qt
