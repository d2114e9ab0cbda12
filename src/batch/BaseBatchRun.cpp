// Direct processing: the job is registered with the application server, run
// at once (here through the program's server library, or on the server), and
// its outcome shown and reported to the server with this run's messages.
//
// A run that did not succeed (the library missing or refusing, the job
// raising, the server refusing the run) takes the failure path: no notices,
// no completion message and no status report. Only a successful run is
// reported; the server itself records a registered job that is never
// reported as failed once it can no longer be running. A registration the
// server refused is reported under the ticket text "ERROR".

#include <exception>

#include "batch/BaseBatch.h"
#include "batch/JobTicket.h"
#include "platform/ServerJob.h"
#include "lang/CodeConverter.h"
#include "platform/DateTime.h"
#include "platform/Edition.h"
#include "platform/Dispatch.h"
#include "platform/OsUtils.h"
#include "platform/ScopeExit.h"
#include "remote/SocketConnection.h"
#include "util/CodePageText.h"
#include "util/TextUtils.h"
#include "vcl/BitBtn.h"

namespace qvn {
namespace {

constexpr int kJobCodePage = 936;
// The ticket a refused registration is reported under.
constexpr char kRefusedTicket[] = "ERROR";
constexpr std::string_view kLangClass = "TfrmBaseBatch";

std::string ComputerNameOrUnknown()
{
    const std::string name = ComputerName();
    return name.empty() ? std::string("Unknown") : name;
}

DispatchPtr ServerOf(const Variant& server)
{
    return server.IsEmpty() || server.IsNull() ? nullptr : server.ToDispatch();
}

}  // namespace

void TfrmBaseBatch::btnQueryClick(TObject*)
{
    if (running_) return;
    running_ = true;
    closeRequested_ = false;
    history_.BeginRun();
    btnQuery->SetEnabled(false);
    // The form takes no input until the run is over; a close asked for in
    // the meantime waits for it.
    const bool wasEnabled = Enabled();
    SetEnabled(false);
    const ScopeExit done([this, wasEnabled] {
        history_.EndRun();
        running_ = false;
        SetEnabled(wasEnabled);
        ApplyDirectRunState();
        if (closeRequested_) {
            closeRequested_ = false;
            Close();
        }
    });
    RunDirectly();
}

void TfrmBaseBatch::RunDirectly()
{
    if (!PrepareJobParams()) return;
    const std::string ticket = RegisterJob();
    if (ticket.empty()) {
        ReportStatus(kRefusedTicket);
        return;
    }
    exitCode_ = 1;
    resultData_ = Variant(ticket);
    if (!ExecuteJob(ticket)) {
        const std::string text = LangMsg(kLangClass, "sReason", "有问题! 原因: ") + "\r" +
                                 QvConverter()->DesignToUI(Variant(RunMessages())).ToString();
        ShowDialog(text, mtError, {mbOK});
        return;
    }
    if constexpr (!kBasicEdition) WriteCompletionNotices();
    if (showDoneMessage_) {
        const std::string text = LangMsg(kLangClass, "sOver", "处理完毕! ") +
                                 QvConverter()->DesignToUI(Variant(RunMessages())).ToString();
        ShowDialog(text, mtInformation, {mbOK});
    }
    ReportStatus(ticket);
}

std::string TfrmBaseBatch::RegisterJob()
{
    std::string ticket;
    std::string failure;
    DispatchPtr server;
    try {
        jobParams_ = VarFromCodePage(jobParams_, kJobCodePage);
        server = ServerOf(remoteServer_);
        if (server == nullptr) throw Exception("No application server");
        ticket = server->Call("Request1", {jobParams_, Variant(ComputerNameOrUnknown())}).ToString();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty() && IsAcceptedTicket(ticket)) return ticket;
    ShowMessageString(QvConverter()->DesignToUI(Variant("E;000013;" + RefusalReason(server, failure))).ToString());
    return {};
}

bool TfrmBaseBatch::ExecuteJob(const std::string& ticket)
{
    try {
        jobParams_ = VarToCodePage(jobParams_, kJobCodePage);
        Variant values = jobParams_[jobParams_.LowBound() + 2];
        if (IsLoopbackAddress(MainMidas->Address())) return RunLocally(ticket, values);
        std::string ticketRef = ticket;
        return RunRemotely(ticketRef, values);
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

bool TfrmBaseBatch::RunLocally(const std::string& ticket, const Variant& values)
{
    return RunServerDLL(ticket, programID_, "", companyCode_, userID_, serverClassName_, programType_, companyDB_,
                        values, 1, ServerJobNumber(ticket));
}

bool TfrmBaseBatch::RunRemotely(std::string& ticket, Variant& values)
{
    DispatchPtr server = ServerOf(remoteServer_);
    if (server == nullptr) throw Exception("No application server");
    Variant args[] = {Variant(ticket),          Variant(programID_),       Variant(""),
                      Variant(companyCode_),    Variant(userID_),          Variant(serverClassName_),
                      Variant(programType_),    Variant(companyDB_),       values,
                      Variant(1),               Variant(ServerJobNumber(ticket)), Variant(ProductID())};
    server->Invoke("ExecSvrDLL", CallKind::Method, args);
    return true;
}

void TfrmBaseBatch::ReportStatus(const std::string& ticket)
{
    try {
        DispatchPtr server = ServerOf(remoteServer_);
        if (server == nullptr) return;
        Variant args[] = {Variant(ticket), QvConverter()->UIToData(Variant(RunMessages())), Variant(Now())};
        server->Invoke("UpdateStatus1", CallKind::Method, args);
    } catch (const std::exception&) {
        // The run is over whatever the server says to its status.
    }
}

std::string TfrmBaseBatch::RunMessages() const { return history_.RunTexts(); }

}  // namespace qvn
