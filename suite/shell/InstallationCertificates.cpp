/*
 * Keeps an installation's TLS files current. The authority is read from the installation folder,
 * or made and written when either of its files is missing or unreadable. The server certificate is
 * made again unless it and its key exist, the authority signed it and it lasts past the renewal
 * margin. Keys are written as secrets and the TLS folder is set to 0700. A client configuration
 * without the authority key gets the installation's authority path, added in [Server Information].
 */
#include "InstallationCertificates.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/IniFile.h"
#include "remote/TlsCertificates.h"

namespace qvn {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kAuthorityDays = 10 * 365;
// Clients are wary of server certificates valid for longer than about a year.
constexpr int64_t kServerDays = 397;
// ForDays keeps the -3600 start and sets UntilSeconds to days times 86400: 397 days gives
// 34300800.
constexpr TValidity kFromAnHourAgo{-3600, 0};

std::optional<std::string> TextOf(const std::string& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A read that fails before the end of the file counts as no file.
    if (!in && !in.eof()) return std::nullopt;
    return text.str();
}

TValidity ForDays(int64_t days)
{
    TValidity validity = kFromAnHourAgo;
    validity.UntilSeconds = days * kDay;
    return validity;
}

TPemPair Authority(const TShellInstallation& target, TInstallationFiles& files)
{
    const auto certificate = TextOf(target.AuthorityFile());
    const auto key = TextOf(target.AuthorityKeyFile());
    // Both files readable means the authority is reused; otherwise a new pair replaces both files.
    if (certificate && key) return {*certificate, *key};
    const TPemPair made = MakeCertificateAuthority("qvn installation authority", ForDays(kAuthorityDays));
    files.WriteCurrent("tls/ca.key", made.Key, true);
    files.WriteCurrent("tls/ca.crt", made.Certificate);
    return made;
}

bool ServerCertificateIsCurrent(const TShellInstallation& target, const TPemPair& authority)
{
    const auto certificate = TextOf(target.ServerCertificateFile());
    if (!certificate || !TextOf(target.ServerKeyFile()) || !SignedBy(*certificate, authority)) return false;
    const auto expiry = CertificateExpiry(*certificate);
    // Strictly later than now plus 2592000 seconds: a certificate ending 31 days from now is kept,
    // and one ending exactly 30 days from now is renewed.
    return expiry && *expiry > static_cast<int64_t>(std::time(nullptr)) + kCertificateRenewalDays * kDay;
}

}  // namespace

std::string WithServerAuthority(const std::string& clientIni, const std::string& authorityFile)
{
    // Other lines are copied as they are, CRLF endings included; the entry goes right after the
    // first [Server Information] header, matched with any trailing CR ignored.
    const std::string entry = std::string(kServerAuthorityKey) + "=" + authorityFile + "\n";
    std::istringstream in(clientIni);
    std::string text;
    bool added = false;
    for (std::string line; std::getline(in, line);) {
        text += line + "\n";
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\r') bare.pop_back();
        if (!added && bare == "[Server Information]") {
            text += entry;
            added = true;
        }
    }
    // With no such header, the section is appended with the entry, after a line break if the text
    // lacks one.
    if (!added) text += (text.empty() || text.back() == '\n' ? "" : "\n") + std::string("[Server Information]\n") + entry;
    return text;
}

void SetUpCertificates(const TShellInstallation& installation, TInstallationFiles& files)
{
    const TShellInstallation target(files.Folder());
    const TPemPair authority = Authority(target, files);
    if (!ServerCertificateIsCurrent(target, authority)) {
        // Taken before the write: a certificate that was already there means the running server
        // still uses the old one, so a line says so.
        const bool renewing = fs::exists(target.ServerCertificateFile());
        const TPemPair server =
            MakeServerCertificate(authority, "qvserver", {"127.0.0.1", "localhost"}, ForDays(kServerDays));
        files.WriteCurrent("tls/server.key", server.Key, true);
        files.WriteCurrent("tls/server.crt", server.Certificate);
        if (renewing) files.Tell("the server takes the new certificate when it starts again (`qvshell stop`, `qvshell serve`)");
    }
    chmod(target.TlsFolder().c_str(), 0700);
    // A configuration that names no authority yet (an installation from
    // before TLS) gets the installation's; one a person pointed elsewhere
    // keeps it.
    const auto clientIni = TextOf(target.ClientIni());
    // Runs only when the client configuration is readable and has no authority entry; an existing
    // entry is never replaced.
    if (clientIni && !TIniFile(target.ClientIni()).ValueExists("Server Information", kServerAuthorityKey))
        files.WriteCurrent("client/ZentorC.ini", WithServerAuthority(*clientIni, installation.AuthorityFile()));
}

}  // namespace qvn
