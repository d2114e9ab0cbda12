/*
 * Builds the date picker form in code and runs it modally. The edit holds a yyyymmdd date, and Up
 * and Down step it by a day. ShowInputDayWindow answers the valid date after OK, or an empty text
 * otherwise.
 */
#include "InputDayWindow.h"

#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "platform/ScopeExit.h"
#include "util/DateText.h"
#include "WindowButton.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Messages.h"
#include "vcl/PropTable.h"

namespace qvn {

// Publishes the three controls by name through their accessors, using the same names the
// constructor gives them.
QVN_DEFINE_CLASS_INFO(TfrmInputDay, TForm, [](TPropTable& t) {
    AddObjectProp<TfrmInputDay, &TfrmInputDay::edDate>(t, "edDate", "TEdit");
    AddObjectProp<TfrmInputDay, &TfrmInputDay::btnOK>(t, "btnOK", "TButton");
    AddObjectProp<TfrmInputDay, &TfrmInputDay::btnCancel>(t, "btnCancel", "TButton");
})

TfrmInputDay::TfrmInputDay(TComponent* owner) : TForm(owner)
{
    SetName("frmInputDay");
    SetCaption("日期选择");
    SetClientWidth(184);
    SetClientHeight(78);
    edDate_ = new TEdit(this);
    edDate_->SetName("edDate");
    edDate_->SetParent(this);
    edDate_->SetBounds(8, 12, 168, 21);
    edDate_->SetMaxLength(8);
    edDate_->OnKeyDown = TKeyEvent::Of<&TfrmInputDay::edDateKeyDown>(this);
    btnOK_ = NewWindowButton(this, "btnOK", "确定", mrOk, 8, 44);
    btnOK_->SetDefault(true);
    btnCancel_ = NewWindowButton(this, "btnCancel", "取消", mrCancel, 96, 44);
    btnCancel_->SetCancel(true);
    SetActiveControl(edDate_);
}

std::string TfrmInputDay::Date() const
{
    const std::string text = TrimText(edDate_->Text());
    return IsValidYmd8(text) ? text : std::string();
}

void TfrmInputDay::edDateKeyDown(TObject*, Word& key, TShiftState shift)
{
    // A modified arrow, or a text that is no valid date, leaves the key to the edit.
    if (!shift.Empty()) return;
    const std::string date = Date();
    if (date.empty()) return;
    TDateTime moved = Ymd8ToDate(date);
    switch (key) {
    case VK_UP: moved = moved - 1; break;
    case VK_DOWN: moved = moved + 1; break;
    default: return;
    }
    edDate_->SetText(DateToYmd8(moved));
    // Clearing the key keeps the edit from also treating the arrow as a cursor move.
    key = 0;
}

std::string ShowInputDayWindow(const std::string& initial)
{
    auto* window = NewForm<TfrmInputDay>(nullptr);
    // Frees the form on every way out, including a raised exception.
    const ScopeExit free([window] { FreeComponent(window); });
    // The initial text is trimmed here just as Date trims the edit, so spaces around an otherwise
    // valid date are accepted.
    window->edDate()->SetText(IsValidYmd8(TrimText(initial)) ? TrimText(initial) : DateToYmd8(Today()));
    if (window->ShowModal() != mrOk) return {};
    return window->Date();
}

}  // namespace qvn
