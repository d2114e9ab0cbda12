#pragma once
// The modification stamp the application server gives for a program file it
// holds: a local date and time to the second.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qvn {

// "YYYY/MM/DD hh:nn:ss[.zzz]" with any one-character separators, or
// "YYYYMMDDhhnnss", as local time; nothing for any other text or an
// impossible date.
std::optional<std::time_t> ParseFileStamp(std::string_view stamp);

// "YYYY/MM/DD hh:nn:ss" in local time: the form the server gives, which
// ParseFileStamp reads back to the same second.
std::string FormatFileStamp(std::time_t time);

}  // namespace qvn
