#pragma once
// One scratch folder per fuzzing process for inputs that the code under test
// reads from files; removed when the process ends normally.
#include <string>
#include <string_view>

namespace qvn::fuzz {

// The folder, with a trailing '/'; created on first use.
const std::string& ScratchFolder();

// Writes bytes to ScratchFolder() + relativePath (creating folders) and returns the full path.
std::string WriteScratchFile(const std::string& relativePath, std::string_view bytes);

}  // namespace qvn::fuzz
