#pragma once
// The shell's dialog host when no window system is there: a message box is
// written to the terminal with its buttons, and the person answers by the
// button's number or caption; an empty answer takes the default button. A
// box with one button is only told.
// When nobody can answer (input is no terminal, or it ended), the default
// button is taken and said on the error output, so a scheduled run never
// waits for a person. Texts cross the edge in the terminal's encoding.

#include <iosfwd>

#include "TerminalText.h"
#include "vcl/DialogHost.h"

namespace qvn {

class TTerminalDialogHost : public TDialogHost {
public:
    // interactive: whether a person types on `in`.
    TTerminalDialogHost(std::istream& in, std::ostream& out, std::ostream& err, bool interactive, TTerminalText text);

    TModalResult ShowMessageDialog(TMessageDialog& dialog) override;
    // A form cannot be worked on the terminal: it is cancelled, and said so.
    void RunModal(TCustomForm& form) override;

private:
    TModalResult AskPerson(const TMessageDialog& dialog);
    TModalResult TakeDefault(const TMessageDialog& dialog, const char* why);

    std::istream& in_;
    std::ostream& out_;
    std::ostream& err_;
    bool interactive_;
    TTerminalText text_;
};

}  // namespace qvn
