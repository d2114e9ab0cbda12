#include "ServerProgramFolder.h"

#include <cctype>
#include <filesystem>
#include <sys/stat.h>

#include "platform/AsciiText.h"
#include "util/FileStamp.h"

namespace fs = std::filesystem;

namespace qvn {
namespace {

constexpr std::string_view kProgramSuffix = "S.so";
constexpr size_t kMaxProgramID = 32;

// The entry of `folder` named `fileName`, else the first in name order whose
// name differs only in ASCII case: clients ask in lower case, the programs
// are spelled as built.
std::string EntryNamed(const fs::path& folder, std::string_view fileName)
{
    std::error_code error;
    if (fs::exists(folder / fileName, error)) return std::string(fileName);
    std::string found;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (SameTextAscii(entry, fileName) && (found.empty() || entry < found)) found = entry;
    }
    return found;
}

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
    const std::string entry = EntryNamed(folder, fileName);
    if (entry.empty()) return {};
    const fs::path file = folder / entry;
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
