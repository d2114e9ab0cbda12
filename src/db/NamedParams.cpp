/*
 * Rewrites a statement's ":NAME" markers into numbered "?n" or "$n" markers in one left-to-right
 * pass, copying quoted sections, comments and "::" casts unchanged, and collects the distinct
 * names in number order so that a caller can bind values by position. TDbParams holds the values
 * by name, and Get is how those names are later looked up.
 */
#include "db/NamedParams.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Index just past a quoted section starting at i (the quote doubled inside it
// stands for itself); the end of the text when it is not closed.
size_t SkipQuoted(std::string_view sql, size_t i)
{
    // A doubled quote inside the section stands for the quote itself, so 'it''s' ends just after
    // its final quote, not at the second one.
    const char quote = sql[i];
    for (++i; i < sql.size(); ++i) {
        if (sql[i] != quote) continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote) { ++i; continue; }
        return i + 1;
    }
    return sql.size();
}

size_t SkipComment(std::string_view sql, size_t i)
{
    if (sql[i] == '-') {
        const size_t end = sql.find('\n', i);
        return end == std::string_view::npos ? sql.size() : end;
    }
    const size_t end = sql.find("*/", i + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
}

}  // namespace

TParsedSql ParseNamedParams(std::string_view sql, TMarkerStyle style)
{
    TParsedSql out;
    out.Text.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        size_t next = i + 1;
        if (c == '\'' || c == '"') {
            next = SkipQuoted(sql, i);
        } else if ((c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
                   (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*')) {
            next = SkipComment(sql, i);
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            // Both colons are copied together so that the second one is never read as the start of
            // a marker: "x::int" stays as it is.
            next = i + 2;
        } else if (c == ':' && i + 1 < sql.size() && IsNameStart(sql[i + 1])) {
            size_t end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end])) ++end;
            std::string name(sql.substr(i + 1, end - i - 1));
            // Names compare without regard to case, so ":A = :b OR :a" becomes "$1 = $2 OR $1"
            // with Names {"A", "b"}, keeping the first spelling.
            auto found = std::find_if(out.Names.begin(), out.Names.end(),
                                      [&](const std::string& n) { return SameTextAscii(n, name); });
            if (found == out.Names.end()) {
                out.Names.push_back(std::move(name));
                found = out.Names.end() - 1;
            }
            out.Text += style == TMarkerStyle::Question ? '?' : '$';
            out.Text += std::to_string(found - out.Names.begin() + 1);
            i = end;
            continue;
        }
        // Anything that is not a marker, from a single character up to a whole quoted section or
        // comment, is copied verbatim from i up to next.
        out.Text.append(sql.substr(i, next - i));
        i = next;
    }
    return out;
}

TDbParams::TDbParams(std::initializer_list<std::pair<std::string, Variant>> values)
{
    for (const auto& [name, value] : values) Set(name, value);
}

TDbParams& TDbParams::Set(std::string_view name, Variant value)
{
    // Setting an existing name again, in any case, replaces its value in place and keeps the first
    // spelling and position.
    for (auto& [n, v] : values_)
        if (SameTextAscii(n, name)) {
            v = std::move(value);
            return *this;
        }
    values_.emplace_back(std::string(name), std::move(value));
    return *this;
}

const Variant& TDbParams::Get(std::string_view name) const
{
    for (const auto& [n, v] : values_)
        if (SameTextAscii(n, name)) return v;
    throw EDatabaseError("Parameter '" + std::string(name) + "' not found");
}

}  // namespace qvn
