#include "db/PostgresConnectTimeout.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/AsciiText.h"

namespace qvn {

namespace {

struct ConnInfoGuard {
    PQconninfoOption* Options;
    ~ConnInfoGuard() { PQconninfoFree(Options); }
};

bool Sets(const PQconninfoOption* options, const char* keyword)
{
    for (const PQconninfoOption* o = options; o->keyword != nullptr; ++o)
        if (std::strcmp(o->keyword, keyword) == 0) return o->val != nullptr;
    return false;
}

bool EnvironmentSets(const char* variable)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool IsUri(const std::string& text)
{
    const size_t scheme = text.find("://");
    if (scheme == std::string::npos) return false;
    const std::string_view name(text.data(), scheme);
    return SameTextAscii(name, "postgresql") || SameTextAscii(name, "postgres");
}

// What goes between the string and one more parameter.
const char* ParameterSeparator(const std::string& text)
{
    if (!IsUri(text)) return " ";
    if (text.find('?') == std::string::npos) return "?";
    return text.back() == '?' || text.back() == '&' ? "" : "&";
}

}  // namespace

std::string WithConnectTimeout(const std::string& uri)
{
    // A service file may bound the wait itself; what it says is not overruled.
    if (EnvironmentSets("PGCONNECT_TIMEOUT") || EnvironmentSets("PGSERVICE")) return uri;
    // Parsing only: no environment, service file or server is consulted.
    const ConnInfoGuard parsed{PQconninfoParse(uri.c_str(), nullptr)};
    if (parsed.Options == nullptr || Sets(parsed.Options, "connect_timeout") || Sets(parsed.Options, "service")) return uri;
    return uri + ParameterSeparator(uri) + "connect_timeout=" + std::to_string(kDefaultConnectTimeoutSeconds);
}

}  // namespace qvn
