/*
 * Builds the address a remote program file is fetched from. UpdateServerBase takes the trimmed
 * server text, or else a trimmed value from the registry key SettingsKey gives. MakeDownloadUrl
 * checks that base, splits the remote name with Segments and joins the percent-encoded segments to
 * it.
 */
#include "DownloadAddress.h"

#include <vector>

#include "platform/AsciiText.h"
#include "platform/Registry.h"

namespace qvn::download {
namespace {

constexpr char kBaseUrlValue[] = "BaseURL";

bool StartsWithText(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameIdentAscii(text.substr(0, prefix.size()), prefix);
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Example: "a b.zip" becomes "a%20b.zip" and byte 0xE9 becomes "%E9". Only unreserved characters
// pass through, so '%' and ':' inside a segment are encoded too.
std::string PercentEncoded(std::string_view segment)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : segment) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::vector<std::string> Segments(std::string_view remoteFile)
{
    std::vector<std::string> segments;
    std::string current;
    for (char c : remoteFile) {
        if (c == '\\' || c == '/') {
            // Empty pieces from leading, trailing or doubled separators are dropped, so
            // \bin//a.zip gives "bin" and "a.zip".
            if (!current.empty()) segments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) segments.push_back(current);
    // A drive "d:" names the top folder "d".
    if (!segments.empty() && segments[0].size() == 2 && segments[0][1] == ':') segments[0].pop_back();
    return segments;
}

}  // namespace

std::string SettingsKey(std::string_view appName) { return "Software\\" + std::string(appName) + "\\QVDownLoad"; }

std::string UpdateServerBase(std::string_view server, std::string_view appName)
{
    const std::string given = TrimText(server);
    if (!given.empty()) return given;
    TRegistry registry;
    // The registry is read only when appName is not blank and the key opens. Either failure gives
    // an empty base, which MakeDownloadUrl refuses.
    if (TrimView(appName).empty() || !registry.OpenKeyReadOnly(SettingsKey(TrimView(appName)))) return {};
    return TrimText(registry.ReadString(kBaseUrlValue));
}

DownloadUrl MakeDownloadUrl(std::string_view base, std::string_view remoteFile)
{
    if (base.empty()) return {false, {}, "no update server address"};
    if (!StartsWithText(base, "http://") && !StartsWithText(base, "https://"))
        return {false, {}, "update server address is not http(s): " + std::string(base)};
    const std::vector<std::string> segments = Segments(remoteFile);
    if (segments.empty()) return {false, {}, "no remote file name"};
    std::string url(base);
    if (url.back() != '/') url += '/';
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i] == "..") return {false, {}, "remote file name leaves its folder: " + std::string(remoteFile)};
        if (i > 0) url += '/';
        url += PercentEncoded(segments[i]);
    }
    return {true, url, {}};
}

}  // namespace qvn::download
