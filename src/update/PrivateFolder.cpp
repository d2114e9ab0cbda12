/*
 * mkdtemp creates the folder with mode 0700 under a unique name; an empty parent or a failure
 * leaves the path empty, and removal ignores errors.
 */
#include "update/PrivateFolder.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/OsUtils.h"

namespace qvn {

TPrivateFolder::TPrivateFolder(const std::string& parent)
{
    if (parent.empty()) return;
    std::string pattern = IncludeTrailingPathDelimiter(parent) + "QVDownLoad.XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
}

TPrivateFolder::~TPrivateFolder()
{
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace qvn
