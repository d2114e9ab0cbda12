/*
 * Narrows an SQLite database file and a state folder to owner-only permissions, raising Exception
 * when either cannot be made or changed.
 */
#include "OwnerOnlyFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "db/ConnectionString.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace fs = std::filesystem;

void MakeDatabaseFileOwnerOnly(const std::string& connectionString)
{
    const TConnectionTarget target = ParseConnectionString(connectionString);
    // A URI may name a memory database or options; a plain path is a file.
    if (target.Kind != TDbKind::SQLite || target.Location.empty() || target.Location.rfind("file:", 0) == 0 ||
        target.Location == ":memory:")
        return;
    // O_CREAT with 0600 makes a missing file owner-only from the start. Without O_TRUNC an
    // existing file keeps its content, and fchmod then narrows it.
    const int fd = ::open(target.Location.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw Exception("Cannot create the database file " + target.Location);
    const bool narrowed = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!narrowed) throw Exception("Cannot make the database file " + target.Location + " readable by its owner only");
}

void MakeOwnerOnlyFolder(const std::string& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    // The replace option sets exactly owner read, write and execute on the named folder. An
    // existing folder is no error for create_directories.
    if (!error) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) throw Exception("Cannot make the folder " + folder + " for its owner only: " + error.message());
}

}  // namespace qvn
