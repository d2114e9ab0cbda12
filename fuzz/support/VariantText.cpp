/*
 * Parses a compact text notation into a Variant, consuming the text view as it goes. ReadVariant
 * picks the kind from the first character or word and recurses through Array and Grid, with depth
 * bounding how far brackets nest; Items and Grid cap their lengths and consume at least one
 * character per round, so every input ends. Text after the first value stays in the view.
 */
#include "VariantText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "Utf8.h"
#include "platform/DateTime.h"

namespace qvn::fuzz {
namespace {

bool Take(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// A stray closing bracket of another kind is dropped, so that every list ends.
void SkipIfStuck(std::string_view& text, size_t sizeBefore)
{
    // Example: in a list closed by ']', a '}' makes ReadVariant read an empty word and consume
    // nothing, so that '}' is dropped here.
    if (!text.empty() && text.size() == sizeBefore) text.remove_prefix(1);
}

// Up to the next separator of the notation.
std::string_view Word(std::string_view& text)
{
    size_t n = 0;
    while (n < text.size() && std::string_view(",]}\n").find(text[n]) == std::string_view::npos) ++n;
    const std::string_view word = text.substr(0, n);
    text.remove_prefix(n);
    return word;
}

std::string Quoted(std::string_view& text)
{
    std::string out;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c != '"') {
            out += c;
        } else if (Take(text, '"')) {
            out += '"';
        } else {
            break;
        }
    }
    return out;
}

std::vector<Variant> Items(std::string_view& text, char close, int depth)
{
    std::vector<Variant> items;
    // A list is capped so that a short input cannot ask for a huge array.
    while (!text.empty() && !Take(text, close) && items.size() < 64) {
        const size_t before = text.size();
        items.push_back(ReadVariant(text, depth));
        Take(text, ',');
        SkipIfStuck(text, before);
    }
    return items;
}

Variant Array(std::string_view& text, int low, int depth)
{
    std::vector<Variant> items = Items(text, ']', depth);
    // An empty list gives the high bound low - 1, an array with no elements.
    VarArray a(low, low + static_cast<int>(items.size()) - 1);
    for (size_t i = 0; i < items.size(); ++i) a.Put(low + static_cast<int>(i), std::move(items[i]));
    return Variant(std::move(a));
}

Variant Grid(std::string_view& text, int depth)
{
    std::vector<std::vector<Variant>> rows;
    while (!text.empty() && !Take(text, '}') && rows.size() < 16) {
        const size_t before = text.size();
        if (Take(text, '[')) rows.push_back(Items(text, ']', depth));
        else Word(text);
        Take(text, ',');
        SkipIfStuck(text, before);
    }
    size_t cols = 0;
    for (const auto& row : rows) cols = std::max(cols, row.size());
    // Columns follow the longest row, and cells past a shorter row's end are never Put:
    // "{[1,2],[3]}" gives a 2 by 2 array with cell (1,1) left as created.
    VarArray a(VarBound{0, static_cast<int>(rows.size()) - 1}, VarBound{0, static_cast<int>(cols) - 1});
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j) a.Put(static_cast<int>(i), static_cast<int>(j), rows[i][j]);
    return Variant(std::move(a));
}

Variant Number(std::string_view word)
{
    int64_t i = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), i);
    // The whole word must parse: "1e3" fails as an integer and becomes the double 1000, while
    // "12x" fails both and stays the text "12x".
    if (ec == std::errc() && end == word.data() + word.size()) {
        if (i >= INT32_MIN && i <= INT32_MAX) return Variant(static_cast<int>(i));
        return Variant(i);
    }
    double d = 0;
    const auto [dend, dec] = std::from_chars(word.data(), word.data() + word.size(), d);
    if (dec == std::errc() && dend == word.data() + word.size()) return Variant(d);
    return Variant(std::string(word));
}

}  // namespace

Variant ReadVariant(std::string_view& text, int depth)
{
    while (Take(text, ' ')) {}
    if (text.empty()) return Variant();
    const bool nested = depth > 0;
    // At depth 0 '[', '{' and '@' are not taken, so they are read as part of a plain word.
    if (nested && Take(text, '[')) return Array(text, 0, depth - 1);
    if (nested && Take(text, '{')) return Grid(text, depth - 1);
    if (nested && Take(text, '@')) {
        // Example: "@5[a,b]" reads the low bound 5 and gives an array indexed 5 to 6; with no '['
        // the rest of the text is consumed and the array is empty.
        const Variant low = Number(text.substr(0, text.find('[')));
        text.remove_prefix(std::min(text.size(), text.find('[')));
        Take(text, '[');
        // Any low bound a server may send, kept off the ends of int so that the high bound exists.
        const int32_t* bound = low.IntegerIf();
        return Array(text, bound != nullptr ? std::clamp(*bound, -(1 << 30), 1 << 30) : 0, depth - 1);
    }
    if (Take(text, '"')) return Variant(Quoted(text));
    if (text.size() >= 2 && text[0] == 'W' && text[1] == '"') {
        text.remove_prefix(2);
        // The bytes are made valid first, so a wide text always holds valid UTF-8.
        return Variant(WideString::FromUtf8(MakeValidUtf8(Quoted(text))));
    }
    const std::string_view word = Word(text);
    if (word == "E") return Variant();
    if (word == "N") return Variant::Null();
    if (word == "T") return Variant(true);
    if (word == "F") return Variant(false);
    // "D1.5" gives TDateTime(1.5); a lone "D" or a tail that is not a number falls through to
    // Number and stays text.
    if (word.size() > 1 && word[0] == 'D') {
        const Variant days = Number(word.substr(1));
        if (days.Type() == VarType::Double || days.Type() == VarType::Integer) return Variant(TDateTime(days.ToDouble()));
    }
    return Number(word);
}

Variant VariantFromText(std::string_view text)
{
    // The view is taken by value, so the caller's text is untouched; only the first value is read.
    return ReadVariant(text);
}

}  // namespace qvn::fuzz
