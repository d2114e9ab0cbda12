#pragma once
// Zip archives made by the tests with minizip, and damaged copies of them.

#include <cstdint>
#include <string>
#include <vector>

namespace qvn::test {

struct ZipEntry {
    std::string Name;  // written as it is, hostile names included
    std::string Content;
    bool Stored = false;  // not compressed: a byte flipped in the data breaks the checksum only
};

// The bytes of a zip archive holding the entries in order.
std::string MakeZip(const std::vector<ZipEntry>& entries);
// The first half of the archive: no central directory.
std::string Truncated(const std::string& zip);
// A single stored entry with one data byte changed: the checksum fails.
std::string WithCorruptData(const std::string& zipOfOneStoredEntry, const std::string& entryName);
// Every entry's local and directory header claiming this unpacked size,
// whatever its data holds.
std::string WithDeclaredSize(const std::string& zip, std::uint32_t size);

}  // namespace qvn::test
