// The message service of the program form: texts by type letter and code from
// the server manager, the two histories, and the dialogs.

#include <exception>

#include "form/BaseGene.h"
#include "form/MessageCode.h"
#include "platform/AsciiText.h"
#include "platform/Dispatch.h"
#include "platform/Format.h"
#include "util/TextUtils.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Messages.h"

namespace qvn {
namespace {

constexpr char kNoMessageText[] = "Can not Get Message\rType= %s, ID= %s ";

}  // namespace

bool TfrmBaseGene::LeavingThroughCancel() const { return btnCancel != nullptr && ActiveControl() == btnCancel; }

void TfrmBaseGene::ShowMessageString(const std::string& codeString)
{
    if (LeavingThroughCancel()) return;
    if (codeString.empty()) {
        history_.Clear();
        return;
    }
    history_.AddCode(codeString);
    const TMessageCode message = ParseMessageCode(codeString);
    std::vector<Variant> args(message.Args.begin(), message.Args.end());
    const std::string text = FormatMessageText(GetMessageText(message.Type, message.Code), args);
    history_.AddText(text);
    if (message.Show) ShowDialog(text, MessageDialogKind(message.Type), {mbOK});
}

void TfrmBaseGene::RecordFreeText(const std::string& text)
{
    if (LeavingThroughCancel()) return;
    const std::string trimmed = TrimText(text);
    if (trimmed.empty()) {
        history_.Clear();
        return;
    }
    history_.AddCode("E;-1");
    history_.AddText(trimmed);
}

TModalResult TfrmBaseGene::ShowMessageCode(const std::string& type, const std::string& code,
                                           const std::vector<Variant>& args, TMsgDlgButtons buttons)
{
    const std::string text = FormatMessageText(GetMessageText(type, code), args);
    return ShowDialog(text, MessageDialogKind(type), buttons.Empty() ? MessageDialogButtons(type) : buttons);
}

std::string TfrmBaseGene::GetMessageText(const std::string& type, const std::string& code) const
{
    const std::string fallback = Format(kNoMessageText, {type, code});
    std::string text = fallback;
    if (!serverManager_.IsEmpty()) {
        // The server's answer may be of any shape; without a text there is nothing better than the fallback.
        try {
            DispatchPtr manager = serverManager_.ToDispatch();
            if (manager != nullptr) text = manager->Call("GetMessage", {Variant(type), Variant(code)}).ToString();
        } catch (const std::exception&) {
            text = fallback;
        }
        // A Null or empty answer would show an empty dialog that names nothing.
        if (text.empty()) text = fallback;
    }
    try {
        return QvConverter()->DataToUI(Variant(text)).ToString();
    } catch (const std::exception&) {
        return text;
    }
}

TModalResult TfrmBaseGene::ShowDialog(const AnsiString& text, TMsgDlgType kind, TMsgDlgButtons buttons)
{
    if (suppressDialogs_ && kind != mtError) return mrNone;
    TMessageDialog dialog(text, kind, buttons);
    dialog.Caption = Caption();
    if (GetUICodePage() != "437")
        for (TDialogButton& button : dialog.Buttons)
            button.Caption = QvConverter()->DesignToUI(Variant(DialogButtonCaption(button.Name))).ToString();
    TCodeConverter::ApplyUIFont(GetUIConversion(), dialog.Font());
    const TModalResult result = dialog.ShowModal();
    // A mouse capture started before the dialog must end.
    if (TWinControl* active = ActiveControl(); active != nullptr)
        Application->PostMessage(active->Handle(), WM_LBUTTONUP, 0, 0);
    if (kind == mtError && lastFocused_ != nullptr && lastFocused_->CanFocus()) lastFocused_->SetFocus();
    return result;
}

}  // namespace qvn
