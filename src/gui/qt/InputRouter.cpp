#include "gui/qt/InputRouter.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include "gui/qt/Backend.h"
#include "gui/qt/KeyMap.h"
#include "gui/qt/Peer.h"
#include "gui/qt/QtText.h"
#include "vcl/Application.h"
#include "vcl/Edit.h"
#include "vcl/EditTyping.h"
#include "vcl/Form.h"
#include "vcl/Memo.h"
#include "vcl/KeyInput.h"
#include "vcl/Messages.h"

namespace qvn::qt {
namespace {

bool Reachable(const TControl& control)
{
    for (const TControl* c = &control; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool ReadOnly(const TControl& control)
{
    const auto* edit = dynamic_cast<const TCustomEdit*>(&control);
    return edit != nullptr && edit->ReadOnly();
}

// A one-line edit: its own window edits at the caret (a memo keeps the plain typing).
TCustomEdit* OneLineEdit(TWinControl& control)
{
    auto* edit = dynamic_cast<TCustomEdit*>(&control);
    return edit != nullptr && dynamic_cast<TCustomMemo*>(edit) == nullptr ? edit : nullptr;
}

// Ctrl+V and Shift+Insert type what the clipboard holds.
bool IsPaste(Word key, TShiftState shift)
{
    return (key == 'V' && shift == TShiftState{ssCtrl}) || (key == VK_INSERT && shift == TShiftState{ssShift});
}

// The text without its last character (a double-byte character is one).
AnsiString WithoutLastChar(const AnsiString& text)
{
    QString shown = ToQString(text);
    shown.chop(1);
    return FromQString(shown);
}

void SendMouse(TControl& control, UINT msg, WPARAM keys, TPoint at)
{
    const LPARAM pos = MakePointParam(at.X, at.Y);
    if (auto* w = dynamic_cast<TWinControl*>(&control)) {
        Application->SendMessage(w->Handle(), msg, keys, pos);
        return;
    }
    try {
        control.Perform(msg, keys, pos);
    } catch (...) {
        Application->HandleCurrentException(&control);
    }
}

}  // namespace

bool TQtInputRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::InputMethod:
    case QEvent::Close: break;
    case QEvent::MouseMove:
        // Only drags (a splitter, a selection): hovering changes nothing in the model.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) return false;
        break;
    default: return false;
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (receiver == nullptr) return false;
    backend_.FlushDeletes();
    TQtPeer* peer = backend_.PeerOf(receiver);
    if (peer == nullptr) return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that Qt's short-cuts leave the key to the model.
        event->accept();
        return true;
    case QEvent::KeyRelease: return true;  // the model's keystroke includes its key-up
    case QEvent::Close:
        // A form's window asked to close, by the window manager or by code
        // (QWidget::close): the form decides, or the window would go while
        // the form, and its modal loop, stay.
        if (receiver != peer->Widget() || dynamic_cast<TCustomForm*>(&peer->Control()) == nullptr) return false;
        event->ignore();
        break;
    default: break;
    }
    backend_.BeginInput();
    bool consumed = true;
    try {
        consumed = Route(*peer, receiver, event);
    } catch (...) {
        Application->HandleCurrentException(nullptr);
    }
    backend_.AfterInput();
    backend_.EndInput();
    return consumed;
}

bool TQtInputRouter::Route(TQtPeer& peer, QWidget* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: Key(peer, static_cast<QKeyEvent&>(*event)); return true;
    case QEvent::InputMethod:
        // What an input method composed arrives whole: typed as its characters.
        if (TWinControl* target = FocusTarget(peer)) Type(*target, static_cast<QInputMethodEvent&>(*event).commitString());
        return true;
    case QEvent::Close: Close(peer); return true;
    default: return Mouse(peer, receiver, static_cast<QMouseEvent&>(*event));
    }
}

TWinControl* TQtInputRouter::FocusTarget(TQtPeer& peer)
{
    TCustomForm* form = GetParentForm(&peer.Control());
    return form != nullptr ? form->ActiveControl() : nullptr;
}

bool TQtInputRouter::TakesText(const TWinControl& target)
{
    const auto* peer = dynamic_cast<const TQtPeer*>(target.Peer());
    return peer != nullptr && peer->TakesText() && !ReadOnly(target);
}

void TQtInputRouter::Type(TWinControl& target, const QString& text)
{
    if (text.isEmpty()) return;
    const TControlLink alive = target.Link();
    AnsiString kept;
    for (char ch : FromQString(text)) {
        const char left = SendCharStroke(&target, ch);
        if (!alive) return;
        if (left != 0) kept += left;
    }
    if (kept.empty() || !TakesText(target)) return;
    // An edit takes the characters at its caret (a masked edit into its places).
    if (TCustomEdit* edit = OneLineEdit(target)) {
        backend_.TypingStarted();
        TypeAtCaret(*edit, kept);
        return;
    }
    const AnsiString base = backend_.TypingReplaces(&target) ? AnsiString() : target.Text();
    backend_.TypingStarted();
    target.SetText(base + kept);
}

void TQtInputRouter::Key(TQtPeer& peer, const QKeyEvent& event)
{
    TWinControl* target = FocusTarget(peer);
    if (target == nullptr) return;
    const TShiftState shift = ShiftStateOf(event.modifiers());
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint() && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt))
        return Type(*target, text);
    const Word key = VirtualKeyOf(event.key());
    if (key == 0) return;
    const TControlLink alive = target->Link();
    const bool kept = SendKeyStrokeTo(target, key, shift);
    if (!kept || !alive || !TakesText(*target)) return;
    if (IsPaste(key, shift)) return Type(*target, QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0));
    // What the edit's own window does with the key: caret, selection, deleting.
    if (TCustomEdit* edit = OneLineEdit(*target)) {
        if (ApplyEditKey(*edit, key, shift)) backend_.TypingStarted();
        return;
    }
    if (key == VK_BACK && shift.Empty()) {
        backend_.TypingStarted();
        target->SetText(WithoutLastChar(target->Text()));
    }
}

bool TQtInputRouter::Mouse(TQtPeer& peer, QWidget* receiver, const QMouseEvent& event)
{
    TControl& control = peer.Control();
    if (!Reachable(control)) return true;
    const TControlLink alive = control.Link();
    const TPoint at = peer.ModelPoint(receiver, event.position().toPoint());
    const WPARAM keys = ShiftStateToMouseKeys(ShiftStateOf(event.modifiers(), event.buttons()));
    if (event.type() == QEvent::MouseMove) {
        SendMouse(control, WM_MOUSEMOVE, keys, at);
        return !(alive && peer.SharesMouseWithQt());
    }
    const bool right = event.button() == Qt::RightButton;
    if (!right && event.button() != Qt::LeftButton) return true;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (auto* w = dynamic_cast<TWinControl*>(&control); w != nullptr && !right && w->TakesFocusOnClick()) {
            const bool hadFocus = w->Focused();
            w->SetFocus();
            if (!alive || !w->Focused()) return true;
            // A click into the edit being typed in puts the caret there; the
            // click that enters it leaves what entering selected.
            if (hadFocus) PlaceCaret(*w, receiver, event.position().toPoint());
        }
        SendMouse(control, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, keys, at);
        break;
    case QEvent::MouseButtonRelease: SendMouse(control, right ? WM_RBUTTONUP : WM_LBUTTONUP, keys, at); break;
    default: SendMouse(control, right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK, keys, at); break;
    }
    return !(alive && peer.SharesMouseWithQt());
}

void TQtInputRouter::PlaceCaret(TWinControl& control, QWidget* receiver, QPoint at)
{
    auto* edit = dynamic_cast<TCustomEdit*>(&control);
    auto* line = qobject_cast<QLineEdit*>(receiver);
    if (edit == nullptr || line == nullptr) return;
    const int chars = line->cursorPositionAt(at);
    PutCaret(*edit, static_cast<int>(FromQString(line->text().left(chars)).size()));
}

void TQtInputRouter::Close(TQtPeer& peer)
{
    if (auto* form = dynamic_cast<TCustomForm*>(&peer.Control())) form->Close();
}

}  // namespace qvn::qt
