#include "host/ProgramFormAdapter.h"

#include "vcl/Screen.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TProgramFormAdapter, TComponent)

TProgramWindowState TProgramFormAdapter::WindowState() const
{
    switch (form_->WindowState()) {
    case wsMinimized: return TProgramWindowState::Minimized;
    case wsMaximized: return TProgramWindowState::Maximized;
    default: return TProgramWindowState::Normal;
    }
}

void TProgramFormAdapter::SetWindowState(TProgramWindowState state)
{
    form_->SetWindowState(state == TProgramWindowState::Minimized   ? wsMinimized
                          : state == TProgramWindowState::Maximized ? wsMaximized
                                                                    : wsNormal);
}

void TProgramFormAdapter::BringToForeground()
{
    Screen->BringToFront(form_);
}

}  // namespace qvn
