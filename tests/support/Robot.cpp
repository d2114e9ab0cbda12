/*
 * Drives controls with the same messages and calls real input would send, while a headless dialog
 * host answers any dialog they open. The constructor swaps that host into the application and the
 * destructor brings the earlier host back, so a Robot spans one test. Clicks and menu choices
 * first check that the target can be reached, and answer false instead of acting when it cannot. A
 * control destroyed by its own handlers is noticed through its link, and the remaining steps are
 * skipped.
 */
#include "support/Robot.h"

#include <gtest/gtest.h>

#include "vcl/Menus.h"
#include "vcl/PropAccess.h"

namespace qvn::test {
namespace {

// Reachable only when the control and every parent up the chain are visible and enabled, and it
// sits on a form.
bool Reachable(const TControl* control)
{
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return GetParentForm(control) != nullptr;
}

}  // namespace

Robot::Robot() : host_(HeadlessDialogHost()), previous_(&Application->DialogHost())
{
    host_.Reset();
    Application->SetDialogHost(&host_);
}

Robot::~Robot()
{
    host_.Reset();
    // When the earlier host was this same headless host, the application is left with no host
    // rather than pointing at it again.
    Application->SetDialogHost(previous_ == &host_ ? nullptr : previous_);
}

void Robot::ExpectErrorDialog(const AnsiString& text)
{
    // The answer checks the dialog type and, when text was given, the exact text, then presses the
    // default button, or OK when there is none.
    host_.AnswerNextWith([text](const TMessageDialog& dialog) {
        EXPECT_EQ(dialog.DlgType, mtError) << "expected an error box, got \"" << dialog.Text << "\"";
        if (!text.empty()) {
            EXPECT_EQ(dialog.Text, text);
        }
        const TDialogButton* button = dialog.DefaultButton();
        return button != nullptr ? button->Result : mrOk;
    });
}

void Robot::Focus(TWinControl* control)
{
    if (control == nullptr) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    control->SetFocus();
}

void Robot::Type(TWinControl* control, const AnsiString& text)
{
    Focus(control);
    const TControlLink alive = control->Link();
    AnsiString kept;
    for (char ch : text) {
        // SendCharStroke gives the character the key handlers let through, or 0 when they
        // swallowed it; typing "a1b" with a handler that drops digits keeps "ab".
        const char left = SendCharStroke(control, ch);
        // A handler may destroy the control; the link is false then and typing stops without
        // touching the text.
        if (!alive) return;
        if (left != 0) kept += left;
    }
    // A read-only control refuses typing: its text stays as it was. So does
    // a control that refused every character (a record it cannot edit).
    if (HasPropByName(control, "ReadOnly") && GetOrdPropByName(control, "ReadOnly") != 0) return;
    if (kept.empty() && !text.empty()) return;
    control->SetText(kept);
}

bool Robot::Click(TControl* control)
{
    if (control == nullptr) return false;
    const TRect r = control->ClientRect();
    // For a client rect of 0,0,100,20 the click lands at (50,10).
    return ClickAt(control, Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
}

bool Robot::ClickAt(TControl* control, TPoint at)
{
    if (control == nullptr || !Reachable(control)) return false;
    const TControlLink alive = control->Link();
    if (auto* w = dynamic_cast<TWinControl*>(control); w != nullptr && w->TakesFocusOnClick()) {
        w->SetFocus();
        // No click follows when the focus change destroyed the control or left the focus
        // elsewhere.
        if (!alive || !w->Focused()) return false;
    }
    const TRect r = control->ClientRect();
    if (r.Width() <= 0 || r.Height() <= 0) {
        control->Click();
        return true;
    }
    SendMouse(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    // The button-up goes only to a control that survived the button-down handlers.
    if (alive) SendMouse(control, WM_LBUTTONUP, 0, at);
    return true;
}

bool Robot::RightClick(TControl* control)
{
    if (control == nullptr || !Reachable(control)) return false;
    const TControlLink alive = control->Link();
    SendMouse(control, WM_RBUTTONDOWN, MK_RBUTTON);
    if (alive) SendMouse(control, WM_RBUTTONUP, 0);
    return true;
}

void Robot::SendMouse(TControl* control, UINT msg, WPARAM keys)
{
    const TRect r = control->ClientRect();
    SendMouse(control, msg, keys, Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
}

void Robot::SendMouse(TControl* control, UINT msg, WPARAM keys, TPoint point)
{
    const LPARAM at = MakePointParam(point.X, point.Y);
    // A windowed control gets the message through its handle; a non-windowed one through Perform,
    // with what it raises passed to the application's exception handling instead of into the test.
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        Application->SendMessage(w->Handle(), msg, keys, at);
        return;
    }
    try {
        control->Perform(msg, keys, at);
    } catch (...) {
        Application->HandleCurrentException(control);
    }
}

bool Robot::ChooseMenuItem(TMenuItem* item)
{
    if (item == nullptr) return false;
    TMenu* menu = item->GetParentMenu();
    if (menu == nullptr) return false;
    if (auto* popup = dynamic_cast<TPopupMenu*>(menu); popup != nullptr && !popup->IsOpen()) return false;
    // The walk stops at the item with no parent, so the item and its ancestors below that root are
    // checked, the root itself not.
    for (const TMenuItem* i = item; i->Parent() != nullptr; i = i->Parent())
        if (!i->Visible() || !i->Enabled()) return false;
    try {
        item->Click();
    } catch (...) {
        Application->HandleCurrentException(item);
    }
    // True even when the click handler raised: the item was chosen and the exception went to the
    // application.
    return true;
}

bool Robot::ChooseMenuItem(TMenu* menu, const AnsiString& caption)
{
    return menu != nullptr && ChooseMenuItem(menu->Items()->Find(caption));
}

// Without a control the keystroke goes to whichever control has the focus now.
void Robot::PressKey(Word key, TShiftState shift) { SendKeyStroke(key, shift); }

void Robot::PressKey(TWinControl* control, Word key, TShiftState shift)
{
    Focus(control);
    SendKeyStrokeTo(control, key, shift);
}

}  // namespace qvn::test
