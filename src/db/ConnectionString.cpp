/*
 * Splits a trimmed connection string into a database kind and a location, matching each prefix
 * without regard to ASCII case.
 */
#include "db/ConnectionString.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

}  // namespace

TConnectionTarget ParseConnectionString(std::string_view text)
{
    const std::string_view trimmed = TrimView(text);
    if (trimmed.empty()) throw EDatabaseError("Empty database connection string");
    if (StartsWithNoCase(trimmed, "sqlite:")) {
        // 7 is the length of "sqlite:"; "SQLite: data/app.db " gives the path "data/app.db".
        const std::string_view path = TrimView(trimmed.substr(7));
        if (path.empty()) throw EDatabaseError("Database connection string \"sqlite:\" names no file");
        return {TDbKind::SQLite, std::string(path)};
    }
    // PostgreSQL keeps the whole trimmed URI, scheme included, as its location.
    if (StartsWithNoCase(trimmed, "postgresql://") || StartsWithNoCase(trimmed, "postgres://"))
        return {TDbKind::PostgreSQL, std::string(trimmed)};
    // Only the kind is quoted back: the rest may hold a password.
    const size_t colon = trimmed.find(':');
    const std::string kind = colon == std::string_view::npos ? std::string() : std::string(trimmed.substr(0, colon));
    throw EDatabaseError("Unknown kind of database connection string \"" + kind +
                         "\" (expected \"sqlite:<path>\" or \"postgresql://...\")");
}

}  // namespace qvn
