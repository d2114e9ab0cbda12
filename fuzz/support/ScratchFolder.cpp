/*
 * Makes one uniquely named folder under the system temp directory on first use, and removes it
 * with its contents when the process exits normally; WriteScratchFile puts files inside it.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace qvn::fuzz {
namespace {

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvn-fuzz-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of pattern in place, so pattern then holds the created
        // folder's name.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
        path_ = pattern + "/";
    }
    ~Folder()
    {
        // The error_code form keeps a failed removal from throwing out of a destructor run at
        // exit.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

const std::string& ScratchFolder()
{
    static const Folder folder;
    return folder.Path();
}

std::string WriteScratchFile(const std::string& relativePath, std::string_view bytes)
{
    const std::filesystem::path path = ScratchFolder() + relativePath;
    std::filesystem::create_directories(path.parent_path());
    // An existing file at that path is truncated first.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace qvn::fuzz
