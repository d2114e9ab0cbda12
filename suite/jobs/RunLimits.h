#pragma once
// Durations an operator writes ("90s", "30m", "2h", "500ms"; a bare number
// is seconds) and the run limits of single programs, kept in the server's
// configuration:
//
//   [Run Limits]
//   VKLB58=2h

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qvn {

class TIniFile;

// Milliseconds; nullopt for a text that is no duration or lies outside 1 ms .. 24 days.
std::optional<int> ParseDuration(std::string_view text);

// By program ID in upper case. Raises Exception naming the key of a value that is no duration.
std::map<std::string, int> ReadProgramRunLimits(const TIniFile& serverConfig);

}  // namespace qvn
