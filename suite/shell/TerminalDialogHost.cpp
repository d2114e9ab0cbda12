/*
 * Shows message dialogs on a terminal. A box with one button is printed and its result returned.
 * When a person can type, AskPerson lists numbered captions and reads lines until one names a
 * button, while an empty line takes the default. When nobody can answer, TakeDefault writes the
 * box and the chosen default to the error stream. Forms are always cancelled, and every text
 * passes through TTerminalText on its way out or in.
 */
#include "TerminalDialogHost.h"

#include <istream>
#include <ostream>
#include <string>

#include "platform/AsciiText.h"
#include "vcl/Form.h"
#include "vcl/MessageDialog.h"

namespace qvn {

namespace {

// "&Yes" reads "Yes"; "&&" is a plain ampersand.
std::string PlainCaption(const std::string& caption)
{
    std::string plain;
    for (size_t i = 0; i < caption.size(); ++i) {
        // A lone trailing ampersand is kept: the skip needs a character after it, and the
        // last-character test then adds it.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        if (caption[i] != '&' || i + 1 == caption.size()) plain += caption[i];
    }
    return plain;
}

// The button a typed answer names: its number from 1, or its caption.
const TDialogButton* ButtonOfAnswer(const TMessageDialog& dialog, const std::string& answer)
{
    // The number must match exactly as decimal, so "01" names no button. Captions lose their
    // ampersands and compare without ASCII case, and the first button in order that matches wins.
    const std::string typed = TrimText(answer);
    for (size_t i = 0; i < dialog.Buttons.size(); ++i) {
        const TDialogButton& button = dialog.Buttons[i];
        if (typed == std::to_string(i + 1) || SameTextAscii(typed, PlainCaption(button.Caption)) ||
            SameTextAscii(typed, button.Name))
            return &button;
    }
    return nullptr;
}

// A box without buttons that answer (only Help) is closed as cancelled.
TModalResult ResultOf(const TDialogButton* button) { return button != nullptr ? button->Result : mrCancel; }

}  // namespace

TTerminalDialogHost::TTerminalDialogHost(std::istream& in, std::ostream& out, std::ostream& err, bool interactive,
                                         TTerminalText text)
    : in_(in), out_(out), err_(err), interactive_(interactive), text_(text)
{
}

TModalResult TTerminalDialogHost::ShowMessageDialog(TMessageDialog& dialog)
{
    // A box with one button asks nothing: it is told, to a person or a log alike.
    if (dialog.Buttons.size() == 1) {
        // This goes to out_ even without a terminal, since nothing is asked.
        out_ << text_.Out("[" + dialog.Caption + "] " + dialog.Text) << '\n';
        return dialog.Buttons[0].Result;
    }
    if (!interactive_) return TakeDefault(dialog, "no terminal to ask on");
    return AskPerson(dialog);
}

TModalResult TTerminalDialogHost::AskPerson(const TMessageDialog& dialog)
{
    out_ << text_.Out("[" + dialog.Caption + "] " + dialog.Text) << '\n';
    const TDialogButton* preset = dialog.DefaultButton();
    // Each wrong answer prints the hint and then the whole button list again.
    for (;;) {
        for (size_t i = 0; i < dialog.Buttons.size(); ++i)
            out_ << "  " << (i + 1) << ") " << text_.Out(PlainCaption(dialog.Buttons[i].Caption));
        if (preset != nullptr) out_ << "  [" << text_.Out(PlainCaption(preset->Caption)) << "]";
        out_ << " > " << std::flush;
        std::string answer;
        // End of input or a read error ends the asking with the default answer.
        if (!std::getline(in_, answer)) return TakeDefault(dialog, "the input ended");
        // With no default button, ResultOf turns this into mrCancel.
        if (TrimText(answer).empty()) return ResultOf(preset);
        // The answer is converted to the process code page first, because captions are compared in
        // that encoding.
        if (const TDialogButton* chosen = ButtonOfAnswer(dialog, text_.In(answer)); chosen != nullptr)
            return chosen->Result;
        out_ << "Answer with a button's number or caption.\n";
    }
}

TModalResult TTerminalDialogHost::TakeDefault(const TMessageDialog& dialog, const char* why)
{
    const TDialogButton* preset = dialog.DefaultButton();
    err_ << text_.Out("[" + dialog.Caption + "] " + dialog.Text) << '\n'
         << "  (" << why << ": answered "
         << (preset != nullptr ? text_.Out(PlainCaption(preset->Caption)) : std::string("Cancel")) << ")\n";
    return ResultOf(preset);
}

void TTerminalDialogHost::RunModal(TCustomForm& form)
{
    err_ << text_.Out("[" + form.Caption() + "]") << " cannot be shown on the terminal: cancelled (use qvshell open)\n";
    // The result is set before CloseModal, so the form closes as cancelled.
    form.SetModalResult(mrCancel);
    form.CloseModal();
}

}  // namespace qvn
