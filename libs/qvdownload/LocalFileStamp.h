#pragma once
// The server's modification stamp of a program file against the local copy.

#include <string>
#include <string_view>

namespace qvn::download {

// A missing local file must be fetched; otherwise only a stamp (ParseFileStamp)
// later than the local file's modification time, to the second, calls for a
// new copy. An empty or malformed stamp keeps the file that is there.
bool LocalFileOutdated(std::string_view stamp, const std::string& localFile);

}  // namespace qvn::download
