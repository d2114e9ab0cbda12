// Submitting the job: the header items of the options form, the schedule of a
// periodic job, the Request call and the ticket it answers, and the OK menu
// that chooses whether the form closes afterwards.

#include <exception>

#include "batch/BaseOpt.h"
#include "batch/JobTicket.h"
#include "controls/BitCheckBox.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "platform/AsciiText.h"
#include "platform/Dispatch.h"
#include "platform/Edition.h"
#include "util/CodePageText.h"
#include "util/DateText.h"
#include "vcl/Button.h"
#include "vcl/MaskEdit.h"
#include "vcl/Menus.h"
#include "vcl/SpeedButton.h"

namespace qvn {
namespace {

constexpr int kJobCodePage = 936;

// A spin edit's text as a whole number within 0..max; nothing half typed.
bool ReadTimePart(const TQvSpinEdit* spin, int max, int& value)
{
    const std::string text = TrimText(spin->Text());
    if (text.empty() || text.size() > 2) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return value <= max;
}

std::string LowerCaseAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The basic edition's notification method: 1 none, 2 message, 3 pager, 4 both.
int AlarmCode(bool message, bool pager) { return 1 + (message ? 1 : 0) + (pager ? 2 : 0); }

}  // namespace

bool TfrmBaseOpt::GetJobHeader(Variant& header, int count)
{
    if (!TfrmBaseGene::GetJobHeader(header, count)) return false;
    if (PeriodicMode()) header[9] = Variant(LowerCaseAscii(programType_));
    header[11] = Variant(Now());
    const int mode = RunMode();
    header[10] = Variant(mode);
    if (mode == 2) {
        TDateTime start;
        if (!(PeriodicMode() ? PeriodicRunStart(start) : ExceptTimeStart(start))) return false;
        header[11] = Variant(start);
    }
    header[12] = NotifyItem();
    return true;
}

bool TfrmBaseOpt::ExceptTimeStart(TDateTime& start)
{
    // The date must be a real calendar date: a date read leniently would turn
    // 30 February into 1 March, or text into the zero date, and send it.
    const std::string date = ToStorageDate(TrimText(edDate->Text()), false, "");
    int hour = 0, minute = 0, second = 0;
    TDateTime time;
    if (!IsValidYmd8(date) || !ReadTimePart(edHour, 23, hour) || !ReadTimePart(edMin, 59, minute) ||
        !ReadTimePart(edSec, 59, second) || !TryEncodeTime(hour, minute, second, 0, time)) {
        ShowMessageString("E;000005;" + GetMessageText("I", "000009") + GetMessageText("I", "000010"));
        return false;
    }
    start = Ymd8ToDate(date) + time.Value;
    return true;
}

Variant TfrmBaseOpt::NotifyItem() const
{
    if constexpr (kBasicEdition) return Variant(AlarmCode(chkAlarm->Checked(), chkQvPager->Checked()));
    return Variant(chkNotify != nullptr && chkNotify->Checked() ? notifyXml_ : std::string());
}

bool TfrmBaseOpt::PrepareJobParams()
{
    if (!TfrmBaseGene::PrepareJobParams()) return false;
    if (!PeriodicMode()) return true;
    try {
        return AppendPeriodParams();
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

void TfrmBaseOpt::btnOkClick(TObject*)
{
    if (!PrepareJobParams()) return;
    SubmitJob();
}

void TfrmBaseOpt::SubmitJob()
{
    std::string ticket;
    std::string failure;
    DispatchPtr server;
    try {
        jobParams_ = VarFromCodePage(jobParams_, kJobCodePage);
        server = remoteServer_.IsEmpty() || remoteServer_.IsNull() ? nullptr : remoteServer_.ToDispatch();
        if (server == nullptr) throw Exception("No application server");
        ticket = server->Call("Request", {jobParams_}).ToString();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty() || !IsAcceptedTicket(ticket)) {
        ShowMessageString("E;000013;" + RefusalReason(server, failure));
        return;
    }
    ShowMessageString((showSubmitNotice_ ? "I;000004;" : "I;-000004;") + ticket);
    exitCode_ = 1;
    resultData_ = Variant(ticket);
    if (closeAfterOk_) Close();
}

void TfrmBaseOpt::btnCancelClick(TObject* sender)
{
    TfrmBaseGene::btnCancelClick(sender);
    exitCode_ = 2;
}

void TfrmBaseOpt::btnSpdClick(TObject*)
{
    const TPoint corner = btnOk->ClientToScreen(TPoint{0, btnOk->Height()});
    pmOKExit->Popup(corner.X, corner.Y);
}

void TfrmBaseOpt::miOKExitClick(TObject*) { ChooseCloseAfterOk(true); }

void TfrmBaseOpt::miOKNoExitClick(TObject*) { ChooseCloseAfterOk(false); }

void TfrmBaseOpt::ChooseCloseAfterOk(bool close)
{
    closeAfterOk_ = close;
    // As a click on the button would: the field being edited is left first,
    // so its check runs before anything is sent.
    checkFailed_ = false;
    if (btnOk->CanFocus()) btnOk->SetFocus();
    if (checkFailed_) return;
    btnOk->Click();
}

}  // namespace qvn
