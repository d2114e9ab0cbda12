/*
 * Base for buttons: it takes a tab stop, presses on a space key released with no modifiers, and
 * handles an accelerator character by focusing first and pressing only if the focus arrived. A
 * flag marks a left-button release while it is dispatched.
 */
#include "vcl/ButtonControl.h"

#include "platform/ScopeExit.h"
#include "vcl/AccelText.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TButtonControl, TWinControl)

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }

void TButtonControl::KeyUp(Word& key, TShiftState shift)
{
    TWinControl::KeyUp(key, shift);
    if (key == VK_SPACE && shift.Empty()) SpacePressed();
}

bool TButtonControl::DialogChar(char key)
{
    if (!IsAccel(key, Caption()) || !CanFocus()) return false;
    const TControlLink self = Link();
    SetFocus();
    // A failed exit check elsewhere keeps the focus there: then nothing is pressed.
    if (self && Focused()) AcceleratorPressed();
    return true;
}

void TButtonControl::Dispatch(TMessage& m)
{
    if (m.Msg != WM_LBUTTONUP) {
        TWinControl::Dispatch(m);
        return;
    }
    const TControlLink self = Link();
    mouseClicking_ = true;
    // The handler may free the control, so the flag is cleared only if the link shows it still
    // exists.
    const ScopeExit restore([&] { if (self) mouseClicking_ = false; });
    TWinControl::Dispatch(m);
}

}  // namespace qvn
