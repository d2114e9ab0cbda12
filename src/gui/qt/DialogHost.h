#pragma once
// The dialog host for people at a screen: message dialogs as Qt message
// boxes with the dialog's own caption, text and button captions (in the
// dialog's order, its default and cancel buttons as such), and modal forms
// worked on in a Qt event loop until the form accepts its modal result.
// A box without a cancel button cannot be closed without pressing a button.

#include <Qt>

#include "vcl/DialogHost.h"

namespace qvn::qt {

class TQtBackend;

class TQtDialogHost : public TDialogHost {
public:
    explicit TQtDialogHost(TQtBackend& backend) : backend_(backend) {}

    TModalResult ShowMessageDialog(TMessageDialog& dialog) override;
    void RunModal(TCustomForm& form) override;

private:
    void SetModality(TCustomForm& form, Qt::WindowModality modality);

    TQtBackend& backend_;
};

}  // namespace qvn::qt
