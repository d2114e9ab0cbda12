#include "ServerProgramFolder.h"

#include <cctype>
#include <filesystem>
#include <sys/stat.h>

#include "platform/AsciiText.h"
#include "platform/OsUtils.h"
#include "util/FileStamp.h"

namespace fs = std::filesystem;

namespace qvn {
namespace {

constexpr std::string_view kProgramSuffix = "S.so";
constexpr size_t kMaxProgramID = 32;

}  // namespace

bool IsServerProgramFileName(std::string_view fileName)
{
    if (fileName.size() <= kProgramSuffix.size() || fileName.size() > kMaxProgramID + kProgramSuffix.size())
        return false;
    const std::string_view programID = fileName.substr(0, fileName.size() - kProgramSuffix.size());
    for (char c : programID)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
    return SameTextAscii(fileName.substr(programID.size()), kProgramSuffix);
}

std::string TServerProgramFolder::Describe(std::string_view fileName) const
{
    if (folder_.empty() || !IsServerProgramFileName(fileName)) return {};
    std::error_code error;
    const fs::path folder = fs::canonical(folder_, error);
    if (error) return {};
    // Clients ask in lower case; the programs are spelled as built.
    const std::string found = EntryIgnoringCase(folder.string() + "/", std::string(fileName), TEntryKind::File);
    if (found.empty()) return {};
    const fs::path file = found;
    // A link is followed only as far as the folder: what it leads to must be
    // a program file of this folder as well.
    const fs::path target = fs::canonical(file, error);
    struct stat st {};
    if (error || target.parent_path() != folder || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const std::string path = file.string();
    // The parser cuts the path at the first closing tag.
    if (path.find("</Path>") != std::string::npos) return {};
    return "<Modify>" + FormatFileStamp(st.st_mtime) + "</Modify><Path>" + path + "</Path>";
}

}  // namespace qvn
