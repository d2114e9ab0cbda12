// Start-up of the options form: the program's settings, the connection's
// server object, the user's rights, the layout of the system-options page and
// the date pickers of its date editors.

#include <algorithm>
#include <exception>

#include "batch/BaseOpt.h"
#include "controls/BitCheckBox.h"
#include "controls/GSpeedButton.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "platform/AsciiText.h"
#include "platform/Dispatch.h"
#include "remote/SocketConnection.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"

namespace qvn {
namespace {

constexpr char kServerObject[] = "RazariDavuzevO.dmReportCounter";

}  // namespace

void TfrmBaseOpt::InitProgram()
{
    TfrmBaseGene::InitProgram();
    // Put in front of the list, so these and the print date stay its last four names.
    SetDateFields("edDate,meStartDate,meEndDate");
    headerCount_ = 12;
    optionFlags_ = kWantsF2Service;
}

void TfrmBaseOpt::ConfigureConnection(TSocketConnection* connection)
{
    TfrmBaseGene::ConfigureConnection(connection);
    connection->SetServerName(kServerObject);
}

bool TfrmBaseOpt::InitForm(const Variant& params)
{
    bool ok = TfrmBaseGene::InitForm(params);
    if (ok) {
        edDate->SetText("");
        // Without rights the form must not offer to run the job.
        if (!LoadUserPower()) {
            ShowStartRefusal();
            PostClose();
            ok = false;
        } else {
            if (!IsLibraryBuild()) SetVisible(true);
            tsPeriodOption->SetTabVisible(PeriodicMode());
            firstPeriodOpen_ = true;
        }
    }
    notifyXml_.clear();
    return ok;
}

bool TfrmBaseOpt::LoadUserPower()
{
    try {
        DispatchPtr server = remoteServer_.IsEmpty() || remoteServer_.IsNull() ? nullptr : remoteServer_.ToDispatch();
        if (server == nullptr) throw Exception("No application server");
        const Variant request = VarArrayOf({Variant(companyDB_), Variant(userID_), Variant(programID_), Variant("")});
        return ApplyPower(server->Call("GetPower", {request}));
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

void TfrmBaseOpt::AfterLoadPower()
{
    TfrmBaseGene::AfterLoadPower();
    CollectSchemeFields();
    if (TrimText(schemeProperties_).empty()) pnlCondition->SetVisible(false);
}

void TfrmBaseOpt::ArrangeSystemOptions()
{
    TfrmBaseGene::ArrangeSystemOptions();
    SetBounds(Left(), Top(), std::max(Width(), 340), std::max(Height(), 275));
    edPrintDate->SetTabOrder(0);
    grpGenTime->SetBounds(8, 41, 220, 115);
    grpGenTime->SetTabOrder(1);
    TQvRadioButton* const modes[] = {rdoRealTime, rdoQueue, rdoExceptTime};
    // Rows a radio button's height apart: a window system draws a row's
    // background over the bottom of the row above when they overlap.
    constexpr int kRowHeight = 17;
    for (int i = 0; i < 3; ++i) {
        modes[i]->SetBounds(5, 12 + i * kRowHeight, modes[i]->Width(), kRowHeight);
        modes[i]->SetTabOrder(i);
    }
    pnlTime->SetBounds(15, 12 + 3 * kRowHeight, 200, 50);
    pnlTime->SetTabOrder(3);
    TWinControl* const editors[] = {edDate, edHour, edMin, edSec};
    const int lefts[] = {1, 1, 64, 130};
    const int editorTops[] = {1, 27, 27, 27};
    for (int i = 0; i < 4; ++i) {
        editors[i]->SetBounds(lefts[i], editorTops[i], editors[i]->Width(), editors[i]->Height());
        editors[i]->SetTabOrder(i);
    }
    TLabel* const labels[] = {lblHour, lblMin, lblSec};
    const int labelLefts[] = {36, 100, 165};
    for (int i = 0; i < 3; ++i) labels[i]->SetBounds(labelLefts[i], 32, labels[i]->Width(), labels[i]->Height());
    if (chkNotify != nullptr) {
        chkNotify->SetBounds(10, 162, chkNotify->Width(), chkNotify->Height());
        chkNotify->SetTabOrder(2);
        // The English captions are wider.
        btnNotify->SetBounds(GetUICodePage() == "437" ? 160 : 108, 156, btnNotify->Width(), btnNotify->Height());
    }
}

void TfrmBaseOpt::F2Lookup(Word key, TWinControl* control)
{
    TfrmBaseGene::F2Lookup(key, control);
    if (control == nullptr) return;
    const std::string& name = control->Name();
    if (name != "edDate" && name != "meStartDate" && name != "meEndDate") return;
    if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit != nullptr) edit->SetText(PickDate(edit->Text(), true));
}

}  // namespace qvn
