#pragma once
// The form's window state as the controller names it, and back.

#include "host/ProgramForm.h"
#include "vcl/Form.h"

namespace qvn {

constexpr TProgramWindowState ProgramWindowStateOf(TWindowState state)
{
    switch (state) {
    case wsMinimized: return TProgramWindowState::Minimized;
    case wsMaximized: return TProgramWindowState::Maximized;
    default: return TProgramWindowState::Normal;
    }
}

constexpr TWindowState WindowStateOf(TProgramWindowState state)
{
    switch (state) {
    case TProgramWindowState::Minimized: return wsMinimized;
    case TProgramWindowState::Maximized: return wsMaximized;
    default: return wsNormal;
    }
}

}  // namespace qvn
