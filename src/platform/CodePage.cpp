/*
 * Converts text between code pages through iconv and decides the process code page. The code page
 * comes from QVN_ACP, else from the locale's character set, and is kept in an atomic until
 * SetProcessCodePage replaces it. Convert takes a per-thread cached iconv handle, answers empty
 * and plain ASCII text at once, checks UTF-8 to UTF-8 itself, and otherwise runs iconv into a
 * per-thread scratch buffer. In Replace mode it skips each bad source character and writes U+FFFD
 * or '?'. FromWide and ToWide route every conversion through the UTF-8 form of a WideString.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace qvn {
namespace {

// 0 means not yet determined: ProcessCodePage reads the environment on its next call, so
// SetProcessCodePage(0) makes it read again.
std::atomic<int> g_processCodePage{0};

std::string NormaliseCharsetName(std::string_view name)
{
    std::string out;
    for (char c : name) {
        // Separators and case are dropped, so "utf-8", "UTF_8" and "utf8" all become "UTF8".
        if (c == '-' || c == '_' || c == ' ') continue;
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The character set named by the locale environment (LC_ALL, LC_CTYPE, LANG).
std::string LocaleCharset()
{
    // The first variable that is set decides. A value without a dot such as "C" yields no charset
    // instead of falling through to the next variable, and "en_US.UTF-8@euro" yields "UTF-8".
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (v == nullptr || *v == '\0') continue;
        std::string_view s(v);
        auto dot = s.find('.');
        if (dot == std::string_view::npos) return {};
        s.remove_prefix(dot + 1);
        auto at = s.find('@');
        return std::string(s.substr(0, at));
    }
    return {};
}

int CodePageFromEnvironment()
{
    if (const char* acp = std::getenv("QVN_ACP"); acp != nullptr && *acp != '\0') {
        char* end = nullptr;
        long v = std::strtol(acp, &end, 10);
        // Only a whole decimal number from 1 to 65535 overrides; "936x" or "0" is ignored.
        if (end != acp && *end == '\0' && v > 0 && v < 65536) return static_cast<int>(v);
    }
    int cp = CodePageFromCharsetName(LocaleCharset());
    // No charset, UTF-8 and plain ASCII all fall back to CP_GBK, so the locale alone never makes
    // the process code page UTF-8.
    if (cp == 0 || cp == CP_UTF8 || cp == 20127) return CP_GBK;
    return cp;
}

// One open iconv handle per (from, to) pair and thread.
class IconvCache {
public:
    ~IconvCache()
    {
        for (auto& e : entries_)
            if (e.handle != invalid()) iconv_close(e.handle);
    }
    // invalid() when the pair cannot be converted.
    iconv_t Get(int fromCp, int toCp)
    {
        for (auto& e : entries_)
            if (e.from == fromCp && e.to == toCp) {
                // A cached handle is reset to its initial shift state before reuse, so an earlier
                // conversion leaves no state behind.
                if (e.handle != invalid()) iconv(e.handle, nullptr, nullptr, nullptr, nullptr);
                return e.handle;
            }
        std::string from = IconvCharsetName(fromCp), to = IconvCharsetName(toCp);
        iconv_t h = invalid();
        if (!from.empty() && !to.empty()) h = iconv_open(to.c_str(), from.c_str());
        // Failed pairs are cached as well, so an unsupported pair is not tried with iconv_open
        // again.
        entries_.push_back({fromCp, toCp, h});
        return h;
    }
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

private:
    struct Entry { int from; int to; iconv_t handle; };
    std::vector<Entry> entries_;
};

IconvCache& Cache()
{
    thread_local IconvCache cache;
    return cache;
}

// The UTF-8 unit at p: a well-formed sequence, or the longest start of one
// (at least one byte) that cannot be completed. Overlong forms, surrogates and
// code points above U+10FFFF are not well formed.
struct Utf8Unit {
    size_t length;
    bool valid;
};

Utf8Unit NextUtf8Unit(const char* p, size_t left)
{
    const auto c = static_cast<unsigned char>(p[0]);
    if (c < 0x80) return {1, true};
    size_t trail = 0;
    // The narrowed ranges reject overlong forms (E0 80..9F, F0 80..8F), surrogates (ED A0..BF) and
    // values past U+10FFFF (F4 90 and up).
    unsigned char low = 0x80, high = 0xBF;  // range of the first trail byte
    if (c >= 0xC2 && c <= 0xDF) {
        trail = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        trail = 2;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        trail = 3;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        // C0, C1, F5..FF and a stray trail byte 80..BF never start a sequence.
        return {1, false};
    }
    for (size_t n = 1; n <= trail; ++n) {
        // A sequence cut off by the end is one bad unit made of the bytes present: E2 82 as the
        // last two bytes gives {2, false}.
        if (n >= left) return {n, false};
        const auto t = static_cast<unsigned char>(p[n]);
        // On a bad trail byte the unit ends before it, and that byte starts the next unit: E0 41
        // gives a bad unit of length 1, then 'A'.
        if (n == 1 ? (t < low || t > high) : (t < 0x80 || t > 0xBF)) return {n, false};
    }
    return {trail + 1, true};
}

// iconv's UTF-8 to UTF-8 copies the bytes without checking them: validated
// here, each ill-formed unit replaced or the whole text refused.
std::optional<std::string> ValidatedUtf8(std::string_view in, ConvertMode mode)
{
    std::string out;
    out.reserve(in.size());
    size_t pos = 0;
    while (pos < in.size()) {
        const Utf8Unit unit = NextUtf8Unit(in.data() + pos, in.size() - pos);
        if (unit.valid) {
            out.append(in.substr(pos, unit.length));
        } else {
            if (mode == ConvertMode::Strict) return std::nullopt;
            // Each bad unit becomes one U+FFFD in UTF-8 bytes.
            out.append("\xEF\xBF\xBD");
        }
        pos += unit.length;
    }
    return out;
}

// Length of the invalid or unconvertible unit at p in the source code page,
// so that Replace mode skips a whole character.
size_t BadUnitLength(const char* p, size_t left, int fromCp)
{
    auto c = static_cast<unsigned char>(*p);
    if (fromCp == CP_UTF8) return NextUtf8Unit(p, left).length;
    // A GBK or Big5 lead byte followed by a possible trail byte is skipped as one two-byte
    // character, giving one replacement instead of two.
    if ((fromCp == CP_GBK || fromCp == CP_BIG5) && c >= 0x81 && c <= 0xFE && left >= 2) {
        auto t = static_cast<unsigned char>(p[1]);
        if (t >= 0x40 && t != 0x7F && t != 0xFF) return 2;
    }
    return 1;
}

// Encodings that keep a shift state and need a final reset sequence.
bool IsStateful(int codePage)
{
    return (codePage >= 50220 && codePage <= 50229) || codePage == 52936 || codePage == 65000;
}

bool IsAsciiCompatible(int codePage)
{
    return codePage == CP_GBK || codePage == CP_BIG5 || codePage == CP_UTF8 || codePage == CP_OEM_US ||
           codePage == CP_LATIN1 || codePage == 20127 || (codePage >= 28591 && codePage <= 28606);
}

std::optional<std::string> Convert(std::string_view in, int fromCp, int toCp, ConvertMode mode)
{
    iconv_t h = Cache().Get(fromCp, toCp);
    if (h == IconvCache::invalid()) return std::nullopt;
    // An empty text still needs a convertible pair, and then yields an empty string.
    if (in.empty()) return std::string();
    // Plain ASCII reads the same in every ASCII-compatible code page.
    if (IsAsciiCompatible(fromCp) && IsAsciiCompatible(toCp) && IsAsciiText(in)) return std::string(in);
    if (fromCp == CP_UTF8 && toCp == CP_UTF8) return ValidatedUtf8(in, mode);

    const std::string_view replacement = (toCp == CP_UTF8) ? std::string_view("\xEF\xBF\xBD") : std::string_view("?");
    // One scratch buffer per thread: the result is then allocated once at its exact size.
    thread_local std::vector<char> scratch;
    // Twice the input plus a margin covers most conversions in one pass; on E2BIG the buffer
    // doubles.
    if (scratch.size() < in.size() * 2 + 8) scratch.resize(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (srcLeft > 0) {
        char* dst = scratch.data() + used;
        size_t dstLeft = scratch.size() - used;
        size_t r = iconv(h, &src, &srcLeft, &dst, &dstLeft);
        // iconv moves src and dst itself; used is recomputed from what is left because a resize
        // may move the buffer.
        used = scratch.size() - dstLeft;
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            scratch.resize(scratch.size() * 2);
            continue;
        }
        // EILSEQ (invalid or unmappable) or EINVAL (incomplete at the end).
        if (mode == ConvertMode::Strict) return std::nullopt;
        // The bad character is skipped whole and replaced once: an unmappable three-byte UTF-8
        // character converted to Big5 yields a single '?'.
        size_t skip = std::min(srcLeft, BadUnitLength(src, srcLeft, fromCp));
        src += skip;
        srcLeft -= skip;
        if (scratch.size() - used < replacement.size()) scratch.resize(scratch.size() * 2 + replacement.size());
        std::copy(replacement.begin(), replacement.end(), scratch.data() + used);
        used += replacement.size();
        // Resets the conversion state so the bytes after the skipped ones start clean.
        iconv(h, nullptr, nullptr, nullptr, nullptr);
    }
    // A stateful target gets its closing shift sequence, written with a null source, so the output
    // ends in the initial state; room for 16 bytes is made first.
    if (IsStateful(toCp)) {
        if (scratch.size() - used < 16) scratch.resize(used + 16);
        char* dst = scratch.data() + used;
        size_t dstLeft = scratch.size() - used;
        if (iconv(h, nullptr, nullptr, &dst, &dstLeft) != static_cast<size_t>(-1)) used = scratch.size() - dstLeft;
    }
    return std::string(scratch.data(), used);
}

}  // namespace

int ProcessCodePage()
{
    int cp = g_processCodePage.load(std::memory_order_relaxed);
    if (cp == 0) {
        cp = CodePageFromEnvironment();
        g_processCodePage.store(cp, std::memory_order_relaxed);
    }
    return cp;
}

void SetProcessCodePage(int codePage) { g_processCodePage.store(codePage, std::memory_order_relaxed); }

std::string SystemCodePageText()
{
    int cp = ProcessCodePage();
    // Only GBK and Big5 report their own number; every other code page reports 437.
    if (cp == CP_GBK || cp == CP_BIG5) return std::to_string(cp);
    return "437";
}

std::string IconvCharsetName(int codePage)
{
    switch (codePage) {
    case CP_UTF8: return "UTF-8";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 20932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 932: return "CP932";
    default: break;
    }
    // 28595, for example, gives "ISO-8859-5".
    if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
    // Any other number in range goes to iconv as "CP" plus the number; iconv_open in IconvCache
    // decides whether it exists.
    if (codePage > 0 && codePage < 65536) return "CP" + std::to_string(codePage);
    return {};
}

int CodePageFromCharsetName(std::string_view name)
{
    std::string n = NormaliseCharsetName(name);
    if (n.empty()) return 0;
    struct Known { const char* name; int cp; };
    static constexpr Known known[] = {
        {"GB2312", CP_GBK}, {"GBK", CP_GBK}, {"GB18030", CP_GBK}, {"EUCCN", CP_GBK}, {"CP936", CP_GBK},
        {"BIG5", CP_BIG5}, {"BIG5HKSCS", CP_BIG5}, {"CP950", CP_BIG5},
        {"UTF8", CP_UTF8}, {"UTF16", 1200}, {"UTF16LE", 1200}, {"UCS2", 1200}, {"UTF16BE", 1201},
        {"ASCII", 20127}, {"USASCII", 20127}, {"ANSIX3.41968", 20127},
        {"CP437", CP_OEM_US}, {"IBM437", CP_OEM_US},
        {"CP1252", CP_LATIN1}, {"WINDOWS1252", CP_LATIN1},
        {"SHIFTJIS", 932}, {"SJIS", 932}, {"CP932", 932}, {"EUCJP", 20932}, {"EUCKR", 51949}, {"KOI8R", 20866},
    };
    for (const auto& k : known)
        if (n == k.name) return k.cp;
    if (n.rfind("ISO8859", 0) == 0) {
        // The rest after the normalised "ISO8859" prefix: "ISO-8859-15" gives 15, hence 28605;
        // parts outside 1..16 fall through to the checks below.
        int part = std::atoi(n.c_str() + 7);
        if (part >= 1 && part <= 16) return 28590 + part;
    }
    // "windows-1251" gives 1251; a rest that is not numeric gives 0 from atoi.
    if (n.rfind("WINDOWS", 0) == 0) return std::atoi(n.c_str() + 7);
    if (n.rfind("CP", 0) == 0) return std::atoi(n.c_str() + 2);
    return 0;
}

bool IsCodePageSupported(int codePage)
{
    if (codePage == CP_UTF8) return true;
    // Support means iconv converts from UTF-8 into the page; the handle this opens stays cached
    // for later conversions.
    return Cache().Get(CP_UTF8, codePage) != IconvCache::invalid();
}

std::optional<AnsiString> FromWide(const WideString& text, int codePage, ConvertMode mode)
{
    return Convert(text.Utf8(), CP_UTF8, codePage, mode);
}

std::optional<WideString> ToWide(std::string_view text, int codePage, ConvertMode mode)
{
    auto r = Convert(text, codePage, CP_UTF8, mode);
    if (!r) return std::nullopt;
    return WideString::FromUtf8(std::move(*r));
}

AnsiString WideToAnsi(const WideString& text)
{
    auto r = FromWide(text, ProcessCodePage(), ConvertMode::Replace);
    // Replace mode fails only when no handle exists for the pair, and the text then stays as its
    // UTF-8 bytes; AnsiToWide below likewise reads such input as UTF-8.
    return r ? std::move(*r) : text.Utf8();
}

WideString AnsiToWide(std::string_view text)
{
    auto r = ToWide(text, ProcessCodePage(), ConvertMode::Replace);
    return r ? std::move(*r) : WideString::FromUtf8(text);
}

std::string AnsiToUtf8(std::string_view text) { return AnsiToWide(text).Utf8(); }

}  // namespace qvn
