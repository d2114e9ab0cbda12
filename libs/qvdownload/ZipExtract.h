#pragma once
// Unpacking of a zip archive with minizip: hostile entry names refuse the
// whole archive before anything is written, and each file goes to a
// temporary name beside its place, renamed into place when whole and sound.

#include <string>
#include <string_view>

namespace qvn::download {

struct ExtractResult {
    bool Ok = false;
    int Files = 0;        // files written
    std::string Message;  // why not, when not Ok
};

// False for a name that is empty, absolute ('/' or '\' first), has a drive
// ("c:"), or holds a ".." folder; both '/' and '\' separate folders.
bool IsSafeEntryName(std::string_view name);

ExtractResult ExtractZip(const std::string& zipFile, const std::string& destFolder);

}  // namespace qvn::download
