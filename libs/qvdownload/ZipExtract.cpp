/*
 * Unpacks a zip archive into a destination folder in two passes. ReadEntries walks the whole
 * central directory first, refusing unsafe names, too many entries or declared sizes past
 * kMaxUnpackedBytes, and records each entry's name, position and declared size. ExtractZip then
 * creates the folders and, for each file entry, seeks back to the saved position and hands it to
 * ExtractCurrent. ExtractCurrent streams the data to a mkostemp temporary beside the target and
 * renames it over the target only when every check passed. One byte budget is passed by reference
 * through all ExtractCurrent calls, so the bound covers the archive as a whole.
 */
#include "ZipExtract.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace qvn::download {
namespace {

// unique_ptr skips its deleter for a null pointer, so unzClose runs only for an archive unzOpen64
// actually opened.
struct UnzipCloser {
    void operator()(void* zip) const { unzClose(static_cast<unzFile>(zip)); }
};
using ZipHandle = std::unique_ptr<void, UnzipCloser>;

// Position lets ExtractZip return to an entry without walking the directory again; Size is later
// compared with the bytes really read.
struct Entry {
    std::string Name;  // with '/' separators
    unz64_file_pos Position{};
    std::uint64_t Size = 0;  // unpacked, as the archive's directory declares it
};

std::string TooLargeMessage()
{
    // Shows the bound in MiB: 256 << 20 shifted right by 20 gives 256.
    return "archive unpacks to more than " + std::to_string(kMaxUnpackedBytes >> 20) + " MiB";
}

std::string TooManyEntriesMessage() { return "archive holds more than " + std::to_string(kMaxZipEntries) + " entries"; }

// Backslashes become '/' so the path join in ExtractZip creates the folders they name, and a
// trailing '\' marks a folder just as '/' does.
std::string WithSlashes(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// The names of all entries, or a message naming the first that is refused or
// saying that the archive exceeds the bounds by its own account.
bool ReadEntries(unzFile zip, std::vector<Entry>& entries, std::string& message)
{
    // Counting down instead of summing declared sizes means no addition can overflow, however
    // large the headers claim to be.
    std::uint64_t declaredLeft = kMaxUnpackedBytes;
    int rc = unzGoToFirstFile(zip);
    if (rc == UNZ_END_OF_LIST_OF_FILE) return true;
    while (rc == UNZ_OK) {
        // Checked before each entry is read, so exactly kMaxZipEntries entries pass and the next
        // one is refused.
        if (entries.size() == kMaxZipEntries) {
            message = TooManyEntriesMessage();
            return false;
        }
        unz_file_info64 info{};
        // The first call only learns the name's length; the second fills a string of that size.
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string name(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        // A NUL inside a stored name would cut it short wherever it is used as a C string, so such
        // names are refused; the message shows only the part before the NUL.
        if (name.find('\0') != std::string::npos || !IsSafeEntryName(name)) {
            message = "unsafe entry refused: " + name.substr(0, name.find('\0'));
            return false;
        }
        // Compared before subtracting: with 10 MiB left, an entry declaring 11 MiB is refused,
        // while one of exactly 10 MiB passes and leaves 0.
        if (info.uncompressed_size > declaredLeft) {
            message = TooLargeMessage();
            return false;
        }
        declaredLeft -= info.uncompressed_size;
        Entry entry{WithSlashes(name), {}, info.uncompressed_size};
        unzGetFilePos64(zip, &entry.Position);
        entries.push_back(std::move(entry));
        rc = unzGoToNextFile(zip);
    }
    // A break after a failed info call leaves rc at UNZ_OK, so it also ends here as a damaged
    // directory.
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        message = "damaged archive directory";
        return false;
    }
    return true;
}

// write may take fewer bytes than asked; the loop resumes after them, and any error or zero-byte
// write counts as failure.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The current entry's data to a temporary file beside Target, then renamed.
// Budget: the bytes the archive may still unpack to, whatever its headers say.
bool ExtractCurrent(unzFile zip, const std::string& target, std::uint64_t declaredSize, std::uint64_t& budget,
                    std::string& message)
{
    // mkostemp replaces the six X's in place with a unique suffix, which is why the string is
    // passed as writable data.
    std::string part = target + ".XXXXXX";
    const int fd = ::mkostemp(part.data(), O_CLOEXEC);
    if (fd < 0) {
        message = "cannot write " + target;
        return false;
    }
    ::fchmod(fd, 0644);
    bool ok = unzOpenCurrentFile(zip) == UNZ_OK;
    if (!ok) message = "damaged entry " + target;
    std::vector<char> buffer(64 * 1024);
    std::uint64_t written = 0;
    while (ok) {
        // unzReadCurrentFile returns the inflated byte count, 0 at the entry's end and a negative
        // code on error.
        const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            message = "damaged entry " + target;
        } else if (static_cast<std::uint64_t>(n) > budget) {
            ok = false;
            message = TooLargeMessage();
        } else if (!WriteAll(fd, buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            message = "cannot write " + target;
        } else {
            budget -= static_cast<std::uint64_t>(n);
            written += static_cast<std::uint64_t>(n);
        }
    }
    // The checksum is only checked once the declared size has been read: an
    // entry whose data ends before that would otherwise pass as whole.
    if (ok && written != declaredSize) {
        ok = false;
        message = "damaged entry " + target;
    }
    // Closing the entry after reading all of it checks its checksum.
    const int closed = unzCloseCurrentFile(zip);
    if (ok && closed != UNZ_OK) {
        ok = false;
        message = closed == UNZ_CRCERROR ? "checksum error in " + target : "damaged entry " + target;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        message = "cannot write " + target;
    }
    if (ok && ::rename(part.c_str(), target.c_str()) != 0) {
        ok = false;
        message = "cannot replace " + target;
    }
    // Any existing target stays as it was, because the rename did not happen.
    if (!ok) ::unlink(part.c_str());
    return ok;
}

}  // namespace

bool IsSafeEntryName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // A ':' as second character marks a drive, as in c:x.
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    // The <= lets the piece after the last separator be checked: for a\.. the pieces are a and ..,
    // and the second is refused. When end reaches the size, start becomes size + 1 and the loop
    // stops.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

ExtractResult ExtractZip(const std::string& zipFile, const std::string& destFolder)
{
    ExtractResult result;
    ZipHandle zip(unzOpen64(zipFile.c_str()));
    if (!zip) {
        result.Message = "not a zip archive or damaged: " + zipFile;
        return result;
    }
    std::vector<Entry> entries;
    if (!ReadEntries(static_cast<unzFile>(zip.get()), entries, result.Message)) return result;
    const std::filesystem::path base(destFolder);
    std::error_code ec;
    // This count is separate from ReadEntries' declared total: it falls only by bytes actually
    // inflated, across all files.
    std::uint64_t budget = kMaxUnpackedBytes;
    for (const Entry& entry : entries) {
        const std::filesystem::path target = base / entry.Name;
        // Name is never empty here, since IsSafeEntryName refuses empty names; after WithSlashes a
        // trailing '/' marks a folder entry.
        const bool isFolder = entry.Name.back() == '/';
        std::filesystem::create_directories(isFolder ? target : target.parent_path(), ec);
        if (ec) {
            // Files extracted before a failure stay in place; Ok stays false and Files counts only
            // the ones written.
            result.Message = "cannot create folder for " + target.string();
            return result;
        }
        if (isFolder) continue;
        auto* handle = static_cast<unzFile>(zip.get());
        unz64_file_pos position = entry.Position;
        // Seeking to the position ReadEntries saved makes this entry the current one for
        // ExtractCurrent.
        if (unzGoToFilePos64(handle, &position) != UNZ_OK) {
            result.Message = "damaged entry " + target.string();
            return result;
        }
        if (!ExtractCurrent(handle, target.string(), entry.Size, budget, result.Message)) return result;
        ++result.Files;
    }
    result.Ok = true;
    return result;
}

}  // namespace qvn::download
