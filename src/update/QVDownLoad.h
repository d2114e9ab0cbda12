#pragma once
// The binding to the suite's download library, loaded by name when
// constructed and unloaded when freed. A missing library or function is not
// an error until that function is needed: each call then fails with the
// library's own wording.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DynamicLibrary.h"

namespace qvn {

inline constexpr char kDownloadLibraryName[] = "QVDownLoad.dll";

class TQVDownLoad {
public:
    TQVDownLoad();
    ~TQVDownLoad() = default;
    TQVDownLoad(const TQVDownLoad&) = delete;
    TQVDownLoad& operator=(const TQVDownLoad&) = delete;

    bool HasCompareFileToDown() const { return compareFileToDown_ != nullptr; }
    // True when the local file must be replaced; false when the function is missing.
    bool CompareFileToDown(std::string_view stamp, const std::string& localFile) const;
    // Message: the library's text, or the missing function's.
    bool DownLoadFile(const std::string& remoteFile, const std::string& localFile, std::string& message) const;
    bool UnZip(const std::string& zipFile, const std::string& destFolder, std::string& message) const;

private:
    using DownLoadFileExFn = int (*)(int, const char*, const char*, const char*, const char*, const char*, std::int32_t*,
                                     char*, std::int32_t*, unsigned char);
    using UnZipFilesOrDirFn = int (*)(const char*, const char*, char*, std::int32_t*);
    using CompareFileToDownFn = int (*)(const char*, const char*);

    DynamicLibrary library_;
    DownLoadFileExFn downLoadFileEx_ = nullptr;
    UnZipFilesOrDirFn unZipFilesOrDir_ = nullptr;
    CompareFileToDownFn compareFileToDown_ = nullptr;
    std::string server_;  // the update server as the caller names it: none, the library's own setting decides
};

}  // namespace qvn
