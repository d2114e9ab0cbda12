/*
 * Small text helpers: substring replacement with a bounded rescan, packing of a variant array into
 * separator-joined text, dialog captions, strict number parsing and two variant shortcuts.
 * ReplaceAll chooses between ReplaceWithRescan and ReplaceInOnePass; the other functions stand
 * alone.
 */
#include "util/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "util/Fields.h"

namespace qvn {

namespace {

// Every occurrence of Old in Text replaced once; inserted text is not searched again.
std::string ReplaceInOnePass(std::string_view text, std::string_view oldText, std::string_view newText)
{
    std::string out;
    size_t from = 0;
    // Old must not be empty, or find would return the same position forever; ReplaceAll calls this
    // only with a non-empty Old.
    for (size_t pos = text.find(oldText); pos != std::string_view::npos; pos = text.find(oldText, from)) {
        out.append(text.substr(from, pos - from));
        out.append(newText);
        from = pos + oldText.size();
    }
    out.append(text.substr(from));
    return out;
}

// The rescan from the start after each replacement; nothing when occurrences
// remain after maxReplacements replacements.
std::optional<std::string> ReplaceWithRescan(std::string_view text, std::string_view oldText, std::string_view newText,
                                             size_t maxReplacements)
{
    std::string result(text);
    size_t from = 0;
    for (size_t done = 0;; ++done) {
        const size_t pos = result.find(oldText, from);
        if (pos == std::string::npos) return result;
        // Done counts the replacements already made, so the limit stops the loop before the next
        // one.
        if (done == maxReplacements) return std::nullopt;
        // Old "aa" and New "a" in "aaaa" match at 0 each time with From staying 0, giving "aaa",
        // "aa" and then "a" after three replacements.
        result.replace(pos, oldText.size(), newText);
        // Nothing before pos matched, so a new occurrence can start at the
        // earliest where it would overlap the inserted text.
        from = pos >= oldText.size() ? pos - oldText.size() + 1 : 0;
    }
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText, bool trimResult)
{
    // The comparison ignores ASCII case, so Old "a" with New "A" leaves the text as it was.
    if (SameTextAscii(oldText, newText)) return std::string(text);
    std::string result(text);
    if (!oldText.empty()) {
        std::optional<std::string> rescanned;
        // The rescan is tried only when New lacks Old, since otherwise every replacement would
        // create a new match; its limit is the text's length.
        if (newText.find(oldText) == std::string_view::npos)
            rescanned = ReplaceWithRescan(text, oldText, newText, text.size());
        result = rescanned ? std::move(*rescanned) : ReplaceInOnePass(text, oldText, newText);
    }
    return trimResult ? TrimText(result) : result;
}

WideString PackVarArrayText(const WideString& name, const Variant& items)
{
    const WideString sep = WideString::FromUtf8(kFieldSep);
    WideString out = name;
    out += sep;
    // Anything other than a one-dimensional array whose bounds include 0 packs as an empty list:
    // Name, separator, "0", separator.
    if (!items.IsArray() || items.DimCount() != 1 || items.LowBound() > 0 || items.HighBound() < 0) {
        out += WideString(u8"0");
        out += sep;
        return out;
    }
    const Variant& countItem = items[0];
    int count = 0;
    try {
        // The count is written as its own text, so it can name more items than follow.
        out += countItem.ToWideString();
        count = countItem.ToInt();
    } catch (const Exception&) {
        // A count that is no number (a word, an array) packs no items.
        count = 0;
    }
    out += sep;
    // Items past the array's end are not read: [5, "a", "b"] packs the count 5 and then two items,
    // and a negative count packs none.
    const int last = std::min(count, items.HighBound());
    for (int i = 1; i <= last; ++i) {
        try {
            out += items[i].ToWideString();
        } catch (const Exception&) {
            // An item that is no text (an array, an object) adds nothing.
        }
        // A separator follows every item, even one that added nothing, so positions stay aligned.
        out += sep;
    }
    return out;
}

std::string DialogButtonCaption(std::string_view buttonName)
{
    struct Caption { const char* name; const char* caption; };
    static constexpr Caption captions[] = {
        {"Yes", "是(&Y)"},     {"No", "否(&N)"},        {"OK", "确定"},           {"Cancel", "取消"},
        {"Abort", "中断(&A)"}, {"Retry", "重试(&R)"},   {"Ignore", "忽略(&I)"},   {"All", "全部(&A)"},
        {"NoToAll", "全否(&o)"}, {"YesToAll", "全是(&A)"}, {"Help", "帮助(&H)"},
    };
    // The match is exact and case-sensitive; an unknown name comes back unchanged.
    for (const auto& c : captions)
        if (buttonName == c.name) return c.caption;
    return std::string(buttonName);
}

double StrToFloatDefault(std::string_view text, double def)
{
    // Only leading spaces are skipped, so a trailing blank makes the text no number.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    auto digits = [&] {
        size_t n = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++n;
        return n;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A sign or point without any digit gives def: "." and "-" fail, while "1." and ".5" pass.
    if (mantissa == 0) return def;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return def;
    }
    // The grammar is checked by hand so that strtod sees only complete standard numbers; "1e" and
    // "0x10" give def.
    if (i != text.size()) return def;
    std::string number(text.substr(start));
    double value = std::strtod(number.c_str(), nullptr);
    // An exponent past the double range, as in "1e999", becomes infinity and gives def.
    return std::isfinite(value) ? value : def;
}

bool IsLoopbackAddress(std::string_view text) { return text == "127.0.0.1"; }

Variant VarIif(bool flag, const Variant& a, const Variant& b) { return flag ? a : b; }

bool VarIsBlank(const Variant& v) { return v.IsEmpty() || v.IsNull(); }

}  // namespace qvn
