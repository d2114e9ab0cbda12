#include "update/TestZip.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qvn::test {

std::string MakeZip(const std::vector<ZipEntry>& entries)
{
    char name[] = "/tmp/qvn-testzip-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("no scratch file for a zip");
    ::close(fd);
    zipFile zip = zipOpen64(name, APPEND_STATUS_CREATE);
    if (zip == nullptr) throw std::runtime_error("zipOpen64 failed");
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date = {0, 0, 12, 1, 2, 2024};
        zipOpenNewFileInZip64(zip, entry.Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              entry.Stored ? 0 : Z_DEFLATED, entry.Stored ? 0 : Z_DEFAULT_COMPRESSION, 0);
        zipWriteInFileInZip(zip, entry.Content.data(), static_cast<unsigned>(entry.Content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(name);
    return bytes;
}

std::string Truncated(const std::string& zip) { return zip.substr(0, zip.size() / 2); }

std::string WithCorruptData(const std::string& zip, const std::string& entryName)
{
    // Local header (30 bytes) and the name come before the data.
    std::string damaged = zip;
    damaged[30 + entryName.size()] ^= 0x5A;
    return damaged;
}

}  // namespace qvn::test
