#pragma once
// The server's modification stamp of a program file against the local copy.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qvn::download {

// "YYYY/MM/DD hh:nn:ss[.zzz]" with any one-character separators, or
// "YYYYMMDDhhnnss", as local time; nothing for any other text or an
// impossible date.
std::optional<std::time_t> ParseStamp(std::string_view stamp);

// A missing local file must be fetched; otherwise only a stamp later than the
// local file's modification time (to the second) calls for a new copy.
bool LocalFileOutdated(std::string_view stamp, const std::string& localFile);

}  // namespace qvn::download
