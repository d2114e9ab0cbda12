/*
 * UpdateServerProgram parses the server's description and hands its stamp and folder to
 * DownloadIfNewer, which consults the upgrade switch and runs Update inside a try. Update raises
 * EUpdateFailed at the first failure not retried, and DownloadIfNewer turns every outcome into a
 * boolean and a message, logging failures. The private folder holding the zip goes when Update
 * returns or raises.
 */
#include "update/UpdateDownloader.h"

#include <filesystem>
#include <functional>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/OsUtils.h"
#include "update/FileReplacement.h"
#include "update/PrivateFolder.h"
#include "update/QVDownLoad.h"
#include "update/ServerFileInfo.h"
#include "update/UpdateLog.h"
#include "update/UpgradeSwitch.h"
#include "util/FileStamp.h"
#include "util/SystemPaths.h"
#include "vcl/Edit.h"
#include "vcl/MessageDialog.h"

namespace qvn {
namespace {

// A failure that ends the update; its text becomes the caller's message.
class EUpdateFailed : public Exception {
public:
    using Exception::Exception;
};

bool IsNetworkFile(std::string_view fileName)
{
    // A double backslash anywhere in the name, or a leading "//", marks a file on a network share.
    return fileName.find("\\\\") != std::string_view::npos || fileName.starts_with("//");
}

// Runs Attempt until it succeeds; a failure ends the update at once, or, in
// interactive mode, when the person picks Abort instead of Retry.
void RepeatUntilDone(const std::function<bool(std::string&)>& attempt, const char* failureFormat,
                     const std::string& localFile, bool interactive)
{
    for (;;) {
        std::string message;
        if (attempt(message)) return;
        const std::string text = Format(failureFormat, {localFile, message});
        // Outside interactive mode the first failure ends the update; the text names the local
        // file and the attempt's own message.
        if (!interactive || MessageDlg(text, mtError, TMsgDlgButtons{mbAbort, mbRetry}) != mrRetry)
            throw EUpdateFailed(text);
    }
}

// Unpacks the archive below Folder and puts the entry named after the local
// file in place of it; other entries never reach the local folder.
bool UnpackInto(const TQVDownLoad& library, const std::string& zip, const std::string& folder,
                const std::string& localFile, std::optional<std::time_t> stamp, std::string& message)
{
    std::error_code ec;
    const std::string unpacked = folder + "unpacked/";
    // Cleared on each attempt so a retry never finds files left by an earlier, partial unpacking.
    std::filesystem::remove_all(unpacked, ec);
    if (!library.UnZip(zip, unpacked, message)) return false;
    const std::string name = ExtractFileName(localFile);
    const std::string file = FindUnpackedFile(unpacked, name);
    if (file.empty()) {
        message = "the archive holds no file " + name;
        return false;
    }
    return ReplaceFileWith(file, localFile, stamp, message);
}

void Update(std::string_view stamp, std::string_view remoteFolder, const std::string& localFile, bool interactive)
{
    const TQVDownLoad library;
    // Checked apart because CompareFileToDown answers false when the function is missing, which
    // would read as an up-to-date file and skip the update silently.
    if (!library.HasCompareFileToDown()) throw EUpdateFailed("function QvDownLoad.CompareFileToDown not found!");
    if (!library.CompareFileToDown(stamp, localFile)) return;
    // Only an outdated file is refused for lying on a network share; a current one has returned
    // above.
    if (IsNetworkFile(localFile)) throw EUpdateFailed(Format("Net File can't update![%s]", {localFile}));

    const std::string name = ExtractFileName(localFile);
    // For example, remote folder " srv/bin" and local file App.DLL give "srv/bin/app.dll", fetched
    // as "srv/bin/app.dll.zip".
    const std::string remote = AnsiLowerCaseText(NormalizeFolder(remoteFolder) + name);
    const TPrivateFolder folder(GetLongTempPath());
    if (!folder.Valid())
        throw EUpdateFailed(Format("DownLoad new file[%s] failed. %s", {localFile, "no private temporary folder"}));
    const std::string zip = folder.Path() + name + ".zip";

    RepeatUntilDone([&](std::string& message) { return library.DownLoadFile(remote + ".zip", zip, message); },
                    "DownLoad new file[%s] failed. %s", localFile, interactive);
    // When the stamp cannot be parsed, the new file keeps whatever time the copy gave it.
    const std::optional<std::time_t> stampTime = ParseFileStamp(stamp);
    const auto unpack = [&](std::string& message) {
        return UnpackInto(library, zip, folder.Path(), localFile, stampTime, message);
    };
    RepeatUntilDone(unpack, "Unzip new file[%s] failed. %s", localFile, interactive);
}

}  // namespace

std::string NormalizeFolder(std::string_view text)
{
    std::string folder = TrimText(text);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
    return folder;
}

bool DownloadIfNewer(std::string_view stamp, std::string_view remoteFolder, const std::string& localFile,
                     bool interactive, std::string& message)
{
    // IsUpgradeAllowed runs inside the try; a switched-off upgrade counts as success without
    // touching the file.
    try {
        if (!IsUpgradeAllowed()) return true;
        Update(stamp, remoteFolder, localFile, interactive);
        return true;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = Format("DownLoad new file[%s] failed. %s", {localFile, "unknown error"});
    }
    WriteUpdateAlert(message);
    return false;
}

bool UpdateServerProgram(std::string_view info, const std::string& localFile, std::string& message, bool interactive)
{
    try {
        // A stamp or path missing from the info arrives as an empty string and is passed on
        // unchanged.
        const TServerFileInfo file = ParseServerFileInfo(info);
        return DownloadIfNewer(file.Stamp, RemoteFolderOf(file.Path), localFile, interactive, message);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "update failed";
    }
    WriteUpdateAlert(message);
    return false;
}

}  // namespace qvn
