/*
 * Looks up three functions of the download library once, at construction, and wraps each in a
 * method that checks its pointer first, passes strings as C text and turns the library's 256-byte
 * message buffer into a string.
 */
#include "update/QVDownLoad.h"

#include <array>

namespace qvn {
namespace {

constexpr char kAppName[] = "PRAVIK";
constexpr char kTimeoutSeconds[] = "60";

using MessageBuffer = std::array<char, 256>;

std::string TextOf(MessageBuffer& buffer)
{
    // The library may fill the whole buffer without a terminator; zeroing the last byte keeps the
    // string inside it.
    buffer.back() = '\0';
    return std::string(buffer.data());
}

}  // namespace

TQVDownLoad::TQVDownLoad()
{
    // When the library cannot be opened every pointer stays null, and each method then fails on
    // its own.
    if (!library_.Open(kDownloadLibraryName)) return;
    downLoadFileEx_ = library_.Function<DownLoadFileExFn>("QVDownLoadFileEx");
    unZipFilesOrDir_ = library_.Function<UnZipFilesOrDirFn>("UnZipFilesOrDir");
    compareFileToDown_ = library_.Function<CompareFileToDownFn>("CompareFileToDown");
}

bool TQVDownLoad::CompareFileToDown(std::string_view stamp, const std::string& localFile) const
{
    if (compareFileToDown_ == nullptr) return false;
    // Copied because a string_view need not end in a NUL.
    const std::string stampText(stamp);
    return compareFileToDown_(stampText.c_str(), localFile.c_str()) != 0;
}

bool TQVDownLoad::DownLoadFile(const std::string& remoteFile, const std::string& localFile, std::string& message) const
{
    if (downLoadFileEx_ == nullptr) {
        message = "function QvDownLoad.QVDownLoadFile not found!";
        return false;
    }
    MessageBuffer buffer{};
    std::int32_t status = 0;
    std::int32_t bytes = 0;
    const bool ok = downLoadFileEx_(0, server_.c_str(), kAppName, kTimeoutSeconds, remoteFile.c_str(), localFile.c_str(),
                                    &status, buffer.data(), &bytes, 0) != 0;
    message = TextOf(buffer);
    return ok;
}

bool TQVDownLoad::UnZip(const std::string& zipFile, const std::string& destFolder, std::string& message) const
{
    if (unZipFilesOrDir_ == nullptr) {
        message = "function QvDownLoad.UnZipFilesOrDir not found!";
        return false;
    }
    MessageBuffer buffer{};
    std::int32_t files = 0;
    const bool ok = unZipFilesOrDir_(zipFile.c_str(), destFolder.c_str(), buffer.data(), &files) != 0;
    message = TextOf(buffer);
    return ok;
}

}  // namespace qvn
