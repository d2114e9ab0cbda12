/*
 * Makes zip archives with minizip through a scratch file whose bytes are read back. It then
 * damages copies by editing raw bytes: halving them, flipping a data byte, or rewriting declared
 * sizes found through the end-of-central-directory record. The patching relies on MakeZip's output
 * having no archive comment and no local extra fields.
 */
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
    // The descriptor is closed at once, because zipOpen64 reopens the file by name.
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("no scratch file for a zip");
    ::close(fd);
    zipFile zip = zipOpen64(name, APPEND_STATUS_CREATE);
    if (zip == nullptr) throw std::runtime_error("zipOpen64 failed");
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // A fixed entry time keeps the archive bytes independent of the clock.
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

namespace {

std::uint32_t ReadLE32(const std::string& bytes, size_t at)
{
    std::uint32_t value = 0;
    // Reads little-endian: bytes 01 02 03 04 at At give 0x04030201. at() throws when reading past
    // the end.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

std::uint16_t ReadLE16(const std::string& bytes, size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

void WriteLE32(std::string& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string WithDeclaredSize(const std::string& zip, std::uint32_t size)
{
    // The archives made here have no comment: the end record is the last 22 bytes.
    std::string patched = zip;
    // In the end record, offset 10 holds the total entry count and offset 16 the central
    // directory's offset.
    const size_t end = zip.size() - 22;
    const std::uint16_t entries = ReadLE16(zip, end + 10);
    size_t header = ReadLE32(zip, end + 16);
    for (std::uint16_t i = 0; i < entries; ++i) {
        // In a central header, offset 24 is the uncompressed size and offset 42 the local header's
        // offset, whose own size field sits at 22. The compressed size is left as it is.
        WriteLE32(patched, header + 24, size);
        WriteLE32(patched, ReadLE32(zip, header + 42) + 22, size);
        // The next header starts 46 fixed bytes later, plus the name, extra and comment lengths
        // stored at 28, 30 and 32.
        header += 46 + ReadLE16(zip, header + 28) + ReadLE16(zip, header + 30) + ReadLE16(zip, header + 32);
    }
    return patched;
}

std::string WithCorruptData(const std::string& zip, const std::string& entryName)
{
    // Local header (30 bytes) and the name come before the data.
    std::string damaged = zip;
    // Only the first entry's first data byte changes, so the entry must come first and have no
    // local extra field.
    damaged[30 + entryName.size()] ^= 0x5A;
    return damaged;
}

}  // namespace qvn::test
