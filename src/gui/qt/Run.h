#pragma once
// Forms in windows for the time a `TQtWindows` lives: it makes the Qt
// application when the process has none and the backend, whose text metrics
// the model lays out with from then on. A form built after it is measured
// in the faces Qt draws with; one built before keeps the headless widths,
// and its captions may be clipped on screen. So a shell makes it before it
// starts a program, and hands the program `Dialogs()` for what the program
// says while it starts.
//
// `Run` shows a form and lets the person work on it until it is closed
// (hidden or freed), with the Qt dialog host in place; the dialog host the
// application had before comes back afterwards.

#include <memory>

namespace qvn {
class TCustomForm;
class TDialogHost;
}  // namespace qvn

namespace qvn::qt {

class TQtWindows {
public:
    TQtWindows();
    ~TQtWindows();
    TQtWindows(const TQtWindows&) = delete;
    TQtWindows& operator=(const TQtWindows&) = delete;

    TDialogHost& Dialogs();
    void Run(TCustomForm& form);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// One form, start to end: a `TQtWindows` made for it.
void RunFormInQt(TCustomForm& form);

}  // namespace qvn::qt
