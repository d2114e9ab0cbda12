/*
 * Thin wrappers over POSIX calls and std::filesystem that report failure as an empty string or
 * false rather than by throwing; each filesystem call takes an error_code. The path helpers look
 * only for '/', so configured paths go through NormalisePathSeparators first. EntryIgnoringCase
 * builds on FileExists and DirectoryExists to find entries whose case differs from the name asked
 * for.
 */
#include "platform/OsUtils.h"

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/AsciiText.h"

namespace qvn {

std::string ComputerName()
{
    char buf[256] = {};
    // Passing one byte less than the buffer keeps a final zero byte even when gethostname
    // truncates without terminating.
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    std::string name(buf);
    // A 17-character host name such as "buildserver-eu-01" becomes "buildserver-eu-0".
    if (name.size() > 15) name.resize(15);
    return name;
}

std::string LoginUserName()
{
    for (const char* var : {"LOGNAME", "USER"})
        if (const char* v = std::getenv(var); v != nullptr && *v != '\0') return v;
    if (const passwd* pw = getpwuid(geteuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    return {};
}

std::string TempFolder()
{
    const char* t = std::getenv("TMPDIR");
    // A TMPDIR without a trailing '/' gets one from IncludeTrailingPathDelimiter.
    std::string dir = (t != nullptr && *t != '\0') ? t : "/tmp/";
    return IncludeTrailingPathDelimiter(dir);
}

std::string ModuleFileName(const void* addressInModule)
{
    Dl_info info{};
    if (dladdr(addressInModule, &info) == 0 || info.dli_fname == nullptr) return {};
    std::error_code ec;
    // dli_fname may be relative, as the loader recorded it; it is made absolute against the
    // current folder and returned as it is if that fails.
    auto p = std::filesystem::absolute(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : p.string();
}

std::string ExecutableFileName()
{
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

std::string LastCommandLineArgument()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    // Each argument ends with a zero byte and the first is the program itself, hence more than one
    // is needed: "prog cfg.ini" gives "cfg.ini", "prog" alone gives empty.
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments.size() > 1 ? arguments.back() : std::string();
}

std::string NormalisePathSeparators(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string out(path);
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

std::string ExtractFilePath(std::string_view fileName)
{
    auto pos = fileName.find_last_of('/');
    // "a/b/c.txt" gives "a/b/"; "c.txt" gives an empty string.
    return pos == std::string_view::npos ? std::string() : std::string(fileName.substr(0, pos + 1));
}

std::string ExtractFileName(std::string_view fileName)
{
    auto pos = fileName.find_last_of('/');
    return std::string(pos == std::string_view::npos ? fileName : fileName.substr(pos + 1));
}

bool HasDriveOrSharePrefix(std::string_view path)
{
    // "D:" and "d:x" count, as do "//host" and "\\host"; "/abs" and "\x" do not.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return true;
    auto sep = [](char c) { return c == '/' || c == '\\'; };
    return path.size() >= 2 && sep(path[0]) && sep(path[1]);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string EntryIgnoringCase(const std::string& parent, const std::string& name, TEntryKind kind)
{
    const auto isKind = [kind](const std::string& path) {
        return kind == TEntryKind::Folder ? DirectoryExists(path) : FileExists(path);
    };
    // The exact spelling is tried first, so the folder is listed only when it fails.
    if (isKind(parent + name)) return parent + name;
    std::error_code error;
    // An empty parent lists the current folder, but the result is then the bare entry name.
    std::filesystem::directory_iterator it(parent.empty() ? std::string(".") : parent, error);
    std::string found;
    // An error while listing ends the loop and keeps what was found so far.
    for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // Among several case variants the smallest in byte order wins, so "Data" beats "data"
        // because uppercase ASCII sorts first.
        if (SameTextAscii(entry, name) && isKind(parent + entry) && (found.empty() || entry < found)) found = entry;
    }
    return found.empty() ? std::string() : parent + found;
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The result comes from DirectoryExists, so a folder that already existed gives true, and an
    // existing file of that name gives false.
    return DirectoryExists(path);
}

}  // namespace qvn
