/*
 * Turns the options form into a batch form. It adds a log checkbox and a direct-processing button
 * placed left of OK, relabels OK as background processing, and rebinds OK, the hidden second OK
 * and Cancel to handlers that ignore clicks while running_ is set. The direct button is enabled
 * only on a local server, outside periodic mode and without the program master's lock. That lock
 * is re-read on InitForm and after each period toggle. The log option is appended at index last +
 * 1 of the captions and values arrays the base fills.
 */
#include "batch/BaseBatch.h"

#include <exception>

#include "controls/BitCheckBox.h"
#include "controls/DBLabel.h"
#include "form/MakeComponent.h"
#include "platform/AsciiText.h"
#include "platform/Edition.h"
#include "vcl/BitBtn.h"
#include "vcl/Button.h"
#include "vcl/GroupBox.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmBaseBatch, TfrmBaseOpt)

TfrmBaseBatch::TfrmBaseBatch(TComponent* owner) : TfrmBaseOpt(owner)
{
    SetName("frmBaseBatch");
    chkLog = MakeComponent<TBitCheckBox>(this, tsOption2, "chkLog");
    chkLog->SetCaption("生成Log文档");
    chkLog->SetBounds(8, 210, 97, 17);
    chkLog->SetChecked(false);

    btnQuery = MakeComponent<TBitBtn>(this, Panel1, "btnQuery");
    btnQuery->SetCaption("直接处理");
    btnQuery->SetHint("直接处理");
    // The button sits 69 pixels left of OK, with OK's top and size.
    btnQuery->SetBounds(btnOk->Left() - 69, btnOk->Top(), btnOk->Width(), btnOk->Height());
    btnQuery->OnClick = TNotifyEvent::Of<&TfrmBaseBatch::btnQueryClick>(this);

    btnOk->SetCaption("后台处理");
    btnOk->SetHint("后台处理");
    // These bindings replace the base form's, so the clicks pass through the running_ guards
    // below.
    btnOk->OnClick = TNotifyEvent::Of<&TfrmBaseBatch::btnOkClick>(this);
    btnOK02->OnClick = TNotifyEvent::Of<&TfrmBaseBatch::btnOkClick>(this);
    btnCancel->OnClick = TNotifyEvent::Of<&TfrmBaseBatch::btnCancelClick>(this);
    lblToday->SetCaption("作业日期");
    grpGenTime->SetCaption("运行方式");
}

void TfrmBaseBatch::InitProgram()
{
    TfrmBaseOpt::InitProgram();
    // assign(count, char): g++ 12 misreads the one-character literal copy as
    // an overlapping memcpy (-Wrestrict) once it is inlined here.
    programType_.assign(1, 'B');
    baseParamCount_ = 2;  // the log option and the print date
    showDoneMessage_ = true;
}

bool TfrmBaseBatch::GetParamCaptions(Variant& captions, int last)
{
    const bool ok = TfrmBaseOpt::GetParamCaptions(captions, last);
    // Each caption entry pairs the visible caption with the control's name.
    captions[last + 1] = VarArrayOf({Variant(chkLog->Caption()), Variant("chkLog")});
    return ok;
}

bool TfrmBaseBatch::GetParamValues(Variant& values, int last)
{
    const bool ok = TfrmBaseOpt::GetParamValues(values, last);
    values[last + 1] = Variant(chkLog->Checked() ? "Y" : "N");
    return ok;
}

bool TfrmBaseBatch::InitForm(const Variant& params)
{
    const bool ok = TfrmBaseOpt::InitForm(params);
    directRunLocked_ = ReadDirectRunLock();
    ApplyDirectRunState();
    return ok;
}

bool TfrmBaseBatch::ReadDirectRunLock()
{
    if constexpr (kBasicEdition) return false;
    try {
        Variant answer;
        // A refusal or an exception leaves the program unlocked.
        if (!CheckMaster("ADMMB", "11", VarArrayOf({Variant(UpperCaseAscii(programID_))}), answer, false)) return false;
        if (!answer.IsArray() || answer.DimCount() != 1) return false;
        // The flag is the fourth element from the low bound: with bounds 0..5 it is answer[3]. A
        // shorter array means no lock.
        const int third = answer.LowBound() + 3;
        return answer.HighBound() >= third && answer[third].ToString() == "Y";
    } catch (const std::exception&) {
        // An answer that cannot be read locks nothing.
        return false;
    }
}

void TfrmBaseBatch::ApplyDirectRunState()
{
    btnQuery->SetEnabled(LocalServer() && !PeriodicMode() && !directRunLocked_);
}

void TfrmBaseBatch::btnPeriodClick(TObject* sender)
{
    TfrmBaseOpt::btnPeriodClick(sender);
    // Toggling the period button changes PeriodicMode, so the lock and the button state are worked
    // out again.
    directRunLocked_ = ReadDirectRunLock();
    ApplyDirectRunState();
}

bool TfrmBaseBatch::AutoRun(int mode)
{
    const bool ok = TfrmBaseOpt::AutoRun(mode);
    // A programmatic click runs the job even where the button is disabled:
    // the shell asked for it.
    if (mode == 5) btnQuery->Click();
    Close();
    return ok;
}

void TfrmBaseBatch::btnOkClick(TObject* sender)
{
    if (running_) return;
    TfrmBaseOpt::btnOkClick(sender);
}

void TfrmBaseBatch::btnCancelClick(TObject* sender)
{
    // Cancelling would overwrite the exit code of the job being run.
    if (running_) return;
    TfrmBaseOpt::btnCancelClick(sender);
}

bool TfrmBaseBatch::CloseQuery()
{
    if (running_) {
        // Remembered so that btnQueryClick closes the form once the run ends.
        closeRequested_ = true;
        return false;
    }
    return TfrmBaseOpt::CloseQuery();
}

}  // namespace qvn
