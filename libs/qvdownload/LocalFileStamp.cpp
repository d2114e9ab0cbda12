/*
 * Decides whether a local file needs a new copy: a missing path or a non-regular file always does,
 * otherwise only a later parsed server stamp.
 */
#include "LocalFileStamp.h"

#include <sys/stat.h>

#include "util/FileStamp.h"

namespace qvn::download {

bool LocalFileOutdated(std::string_view stamp, const std::string& localFile)
{
    struct stat st {};
    if (::stat(localFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    const std::optional<std::time_t> serverTime = ParseFileStamp(stamp);
    return serverTime.has_value() && *serverTime > st.st_mtime;
}

}  // namespace qvn::download
