// The program form's in-process run of the job through the program's server
// library, and where that library is found.
//
// Pending window messages are not processed around the run: a queued close
// or a second click would free or re-enter the form while the job still uses
// it. The caller keeps the form's input refused until the run is over.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <span>

#include "config/ZentorIni.h"
#include "form/BaseGene.h"
#include "platform/ServerJob.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Dispatch.h"
#include "platform/ServerProgramLoader.h"
#include "update/UpdateDownloader.h"

namespace qvn {
namespace {

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The server manager's description of the file it holds; empty when there is
// no manager or it cannot say (the downloader then keeps what is there).
std::string ServerFileInfo(const Variant& manager, const std::string& fileName)
{
    try {
        if (manager.IsEmpty() || manager.IsNull()) return {};
        const DispatchPtr object = manager.ToDispatch();
        if (object == nullptr) return {};
        VarArray names(0, 0);
        names.Put(0, Variant(LowerCaseAscii(fileName)));
        Variant arg(std::move(names));
        const Variant answer = object->Invoke("GetFileList", CallKind::Method, std::span<Variant>(&arg, 1));
        if (answer.IsArray()) {
            const VarArray& list = answer.ArrayRef();
            return list.ElementCount() > 0 && list.DimCount() == 1 ? list.Get(list.LowBound()).ToString() : std::string();
        }
        return answer.ToString();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

bool TfrmBaseGene::LocateServerDLL(const std::string& programID, const std::vector<std::string>& folders,
                                   std::string& path)
{
    const std::string fileName = ServerProgramFileName(programID);
    std::string message;
    const std::string* fallback = nullptr;
    // Folders whose copy could not be brought up to date.
    std::vector<const std::string*> failed;
    for (const std::string& folder : folders) {
        // Plain concatenation: configured folders end with their separator.
        path = folder + fileName;
        if (IsFile(path)) {
            if (UpdateServerProgram(ServerFileInfo(ServerManager(), fileName), path, message, true)) return true;
            failed.push_back(&folder);
        }
        if (fallback == nullptr && UpperCaseAscii(folder).find("S_PKG") != std::string::npos) fallback = &folder;
    }
    if (folders.empty()) {
        path.clear();
        return false;
    }
    if (fallback == nullptr) fallback = &folders.front();
    path = *fallback + fileName;
    // A fallback whose update just failed is not fetched again: the person
    // gave it up (Abort) and would only be asked the same question twice.
    const bool alreadyFailed = std::find(failed.begin(), failed.end(), fallback) != failed.end();
    if (!alreadyFailed && UpdateServerProgram(ServerFileInfo(ServerManager(), fileName), path, message, true))
        return true;
    if (!message.empty()) RecordFreeText(message);
    return false;
}

bool TfrmBaseGene::RunServerDLL(const std::string& ticket, const std::string& programID, const std::string& extra,
                                const std::string& companyCode, const std::string& userID,
                                const std::string& serverClassName, const std::string& programType,
                                const std::string& companyDB, const Variant& values, int mode,
                                const std::string& jobNumber)
{
    // The server class is the remote run's business; the job number in the
    // array is derived from the ticket.
    (void)serverClassName;
    (void)jobNumber;
    try {
        std::vector<std::string> folders;
        TZentorIniS().GetWorkDLLPaths(folders);
        std::string path;
        if (!LocateServerDLL(programID, folders, path)) return false;

        ServerJobFields job = DirectRunFields(ticket, extra, companyCode, userID, programType, companyDB, values, mode);
        job.ProductID = ProductID();
        job.CaptionsRequested = CaptionsRequested();
        job.UICodePage = GetUICodePage();
        const ServerRunResult run = ServerProgramLoader::Run(path, BuildServerJob(job));
        if (!run.Succeeded() && !run.ErrorText.empty()) RecordFreeText(run.ErrorText);
        if (!run.ResultText.IsEmpty()) RecordFreeText(WideToAnsi(run.ResultText));
        return run.Succeeded();
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

}  // namespace qvn
