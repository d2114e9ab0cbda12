#include "platform/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

namespace qvn {
namespace {

// The folders the object at that address names for its own dependencies
// (RUNPATH, else RPATH), $ORIGIN replaced by its folder. Entries with other
// loader variables are left out.
std::vector<std::filesystem::path> SearchPathOf(const void* addressInObject)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(addressInObject, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr ||
        info.dli_fname == nullptr)
        return {};
    const char* strings = nullptr;
    const ElfW(Dyn)* runPath = nullptr;
    const ElfW(Dyn)* rPath = nullptr;
    for (const ElfW(Dyn)* d = map->l_ld; d != nullptr && d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
        if (d->d_tag == DT_RUNPATH) runPath = d;
        if (d->d_tag == DT_RPATH) rPath = d;
    }
    const ElfW(Dyn)* path = runPath != nullptr ? runPath : rPath;
    if (strings == nullptr || path == nullptr) return {};
    const std::string list = strings + path->d_un.d_val;
    // The program itself has no name in its link map entry.
    std::error_code ec;
    const std::filesystem::path self = map->l_name != nullptr && map->l_name[0] != '\0'
                                           ? std::filesystem::absolute(map->l_name, ec)
                                           : std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path origin = self.parent_path();
    std::vector<std::filesystem::path> folders;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(start, end - start);
        start = end + 1;
        for (const char* token : {"${ORIGIN}", "$ORIGIN"})
            for (size_t at = entry.find(token); at != std::string::npos; at = entry.find(token))
                entry.replace(at, std::string_view(token).size(), origin.string());
        if (!entry.empty() && entry.find('$') == std::string::npos) folders.emplace_back(entry);
    }
    return folders;
}

}  // namespace

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), lastError_(std::move(other.lastError_))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, nullptr);
        lastError_ = std::move(other.lastError_);
    }
    return *this;
}

std::string LibraryFileName(std::string_view suiteName)
{
    std::string name(suiteName);
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".dll") name.replace(name.size() - 4, 4, ".so");
    }
    return name;
}

bool DynamicLibrary::Open(std::string_view nameOrPath)
{
    Close();
    std::string file = LibraryFileName(nameOrPath);
    // This code lives in a shared package, and the loader would search a bare
    // name with the package's own search path. What the asking module names
    // (its RUNPATH: the libraries beside it) is therefore looked at here
    // first; a path found here is also immune to a dlopen interceptor that
    // hides the caller.
    if (file.find('/') == std::string::npos) {
        for (const std::filesystem::path& folder : SearchPathOf(__builtin_return_address(0))) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder / file, ec)) {
                file = (folder / file).string();
                break;
            }
        }
    }
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* err = dlerror();
        lastError_ = err ? err : ("cannot load " + file);
        return false;
    }
    lastError_.clear();
    return true;
}

void* DynamicLibrary::Symbol(const char* name) const
{
    if (handle_ == nullptr) {
        lastError_ = "library not loaded";
        return nullptr;
    }
    dlerror();
    void* p = dlsym(handle_, name);
    if (p == nullptr) {
        const char* err = dlerror();
        lastError_ = err ? err : (std::string("missing symbol ") + name);
    }
    return p;
}

void DynamicLibrary::Close()
{
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

}  // namespace qvn
