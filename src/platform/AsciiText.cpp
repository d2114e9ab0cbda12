/*
 * Case-blind comparison and ASCII case mapping that leave the second byte of each double-byte
 * character untouched when the process code page is 932, 936, 949 or 950, plus trimming of blanks.
 * CompareTextAscii and MapAsciiLetters use the same trail flag: a byte from 0x81 to 0xFE read as a
 * lead byte makes the next byte pass unfolded, and that next byte never starts a character itself.
 */
#include "platform/AsciiText.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace qvn {

namespace {

bool ProcessCodePageHasLeadBytes()
{
    const int cp = ProcessCodePage();
    return cp == 932 || cp == 936 || cp == 949 || cp == 950;
}

}  // namespace

int CompareTextAscii(std::string_view a, std::string_view b)
{
    const bool leadBytes = ProcessCodePageHasLeadBytes();
    const size_t n = std::min(a.size(), b.size());
    bool trail = false;  // both texts agree up to here, so a lead byte leads in both
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!trail) {
            ca = FoldAscii(ca);
            cb = FoldAscii(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        // A lead byte sets trail, so the next byte is compared raw: in code page 936, 0x81 0x61
        // and 0x81 0x41 differ, while outside such a code page 'a' and 'A' match.
        trail = !trail && leadBytes && ca >= 0x81 && ca <= 0xFE;
    }
    // Equal over the shorter length, so the shorter text sorts first: "AB" comes before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameTextAscii(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareTextAscii(a, b) == 0; }

namespace {

template <typename Fold>
std::string MapAsciiLetters(std::string_view s, Fold fold)
{
    const bool leadBytes = ProcessCodePageHasLeadBytes();
    std::string out(s);
    bool trail = false;
    for (char& c : out) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (!trail) c = static_cast<char>(fold(b));
        trail = !trail && leadBytes && b >= 0x81 && b <= 0xFE;
    }
    return out;
}

}  // namespace

std::string UpperCaseAscii(std::string_view s)
{
    return MapAsciiLetters(s, [](unsigned char b) { return FoldAscii(b); });
}

std::string LowerCaseAscii(std::string_view s)
{
    return MapAsciiLetters(s, [](unsigned char b) { return b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b; });
}

std::string_view TrimView(std::string_view s) noexcept
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

}  // namespace qvn
