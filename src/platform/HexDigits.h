#pragma once
// Bytes as hexadecimal text, two digits a byte with the high digit first: how
// scrambled passwords and stored job parameters are kept.

#include <optional>

namespace qvn {

// The byte two digits of either case stand for; nothing unless both are
// hexadecimal digits.
constexpr std::optional<unsigned char> HexByte(char high, char low) noexcept
{
    constexpr auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    const int h = digit(high), l = digit(low);
    if (h < 0 || l < 0) return std::nullopt;
    return static_cast<unsigned char>(h << 4 | l);
}

}  // namespace qvn
