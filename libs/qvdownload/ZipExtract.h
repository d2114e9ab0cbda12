#pragma once
// Unpacking of a zip archive with minizip: hostile entry names, too many
// entries or declared sizes beyond the bound refuse the whole archive before
// anything is written, and each file goes to a temporary name beside its
// place, renamed into place when whole and sound. The bytes actually
// unpacked are counted too, so an entry that inflates to more than its
// header declares cannot get past the bound either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvn::download {

// A program package is a handful of files of some MiB; these bounds leave it
// ample room while a small hostile archive cannot fill the disk.
inline constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{256} << 20;  // all entries together
inline constexpr std::size_t kMaxZipEntries = 10'000;                         // folders included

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
