/*
 * Swaps a newly unpacked file in for a target through a temporary file that is renamed over the
 * target only once it is copied and given its mode and, optionally, its time. FindUnpackedFile
 * supplies the source that ReplaceFileWith copies; any failure deletes the temporary file and
 * reports itself as text.
 */
#include "update/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/AsciiText.h"
#include "platform/OsUtils.h"

namespace fs = std::filesystem;

namespace qvn {

std::string FindUnpackedFile(const std::string& folder, const std::string& name)
{
    std::error_code ec;
    const fs::path exact = fs::path(folder) / name;
    // symlink_status does not follow links, so an exact name that is a link is passed over, as is
    // one whose status cannot be read.
    if (fs::is_regular_file(fs::symlink_status(exact, ec))) return exact.string();
    // An unreadable folder sets ec and yields no entries; among names equal but for case, the
    // first the iterator yields wins.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && !entry.is_symlink(typeError) &&
            SameTextAscii(entry.path().filename().string(), name))
            return entry.path().string();
    }
    return {};
}

bool ReplaceFileWith(const std::string& source, const std::string& target, std::optional<std::time_t> modified,
                     std::string& message)
{
    const std::string folder = ExtractFilePath(target);
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    std::string part = folder + "." + ExtractFileName(target) + ".XXXXXX";
    // mkostemp replaces the six X's with a unique suffix and creates the file, so copy_file must
    // overwrite it.
    const int fd = ::mkostemp(part.data(), O_CLOEXEC);
    if (fd < 0) {
        message = "cannot write in the folder " + folder;
        return false;
    }
    ::close(fd);
    bool ok = fs::copy_file(source, part, fs::copy_options::overwrite_existing, ec);
    if (ok) {
        const fs::file_status old = fs::status(target, ec);
        const fs::perms mode = fs::exists(old) ? old.permissions()
                                               : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                     fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(part, mode, ec);
        if (modified.has_value()) {
            const timespec times[2] = {{*modified, 0}, {*modified, 0}};
            ::utimensat(AT_FDCWD, part.c_str(), times, 0);
        }
        ok = ::rename(part.c_str(), target.c_str()) == 0;
        if (!ok) message = "cannot replace " + target;
    } else {
        message = "cannot write " + part;
    }
    if (!ok) ::unlink(part.c_str());
    return ok;
}

}  // namespace qvn
