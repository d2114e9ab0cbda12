#pragma once
// UTF-8 checks for fuzz targets: a wide text must always hold valid UTF-8, and
// wide texts made from fuzz input are first made valid.
#include <string>
#include <string_view>

namespace qvn::fuzz {

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The text with every byte that does not start a well-formed sequence replaced by '?'.
std::string MakeValidUtf8(std::string_view text);

}  // namespace qvn::fuzz
