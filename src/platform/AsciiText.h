#pragma once
// Case-blind comparison and trimming of 8-bit text. Only the ASCII letters
// fold and only bytes up to the blank count as blanks. In a double-byte code
// page (936, 950, ...) the second byte of a character may look like an ASCII
// letter; it is never folded, so two different characters never compare
// equal. Names, keys and identifiers read the same in every code page.

#include <string>
#include <string_view>

namespace qvn {

// 'a'..'z' to 'A'..'Z'; every other byte as it is.
constexpr unsigned char FoldAscii(unsigned char c) noexcept
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
constexpr unsigned char FoldAscii(char c) noexcept { return FoldAscii(static_cast<unsigned char>(c)); }

bool SameTextAscii(std::string_view a, std::string_view b);

// Identifiers (names of properties, components, types) are ASCII by rule and
// never text of a code page: every byte folds on its own.
constexpr bool SameIdentAscii(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Negative, zero or positive as a sorts before, with or after b; letters
// compare as upper case, a prefix sorts first.
int CompareTextAscii(std::string_view a, std::string_view b);

// The ASCII letters in upper case; the second bytes of double-byte
// characters stay as they are.
std::string UpperCaseAscii(std::string_view s);
std::string LowerCaseAscii(std::string_view s);

// Without leading and trailing blanks and control characters (bytes up to ' ').
std::string_view TrimView(std::string_view s) noexcept;
inline std::string TrimText(std::string_view s) { return std::string(TrimView(s)); }

}  // namespace qvn
