#pragma once
// Certificates an installation makes for itself: a private certificate
// authority, and the server certificates it signs, which the clients of the
// installation check the server against (TcpTransport.h, TTcpTrust). Keys are
// EC P-256; every text is PEM. Raises Exception with OpenSSL's reason when
// the library fails (a malformed authority given back to it, say).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvn {

struct TPemPair {
    std::string Certificate;
    std::string Key;  // private: to be kept readable by its owner only
};

// When a certificate is valid, in seconds from now (negative: in the past).
struct TValidity {
    int64_t FromSeconds = -3600;  // an hour back, for clocks that differ a little
    int64_t UntilSeconds = 0;
};

TPemPair MakeCertificateAuthority(const std::string& commonName, TValidity validity);

// Made out for each name: an IP address as an IP entry, anything else as a
// DNS name. Signed by the authority (as MakeCertificateAuthority made it).
TPemPair MakeServerCertificate(const TPemPair& authority, const std::string& commonName,
                               const std::vector<std::string>& names, TValidity validity);

// When the certificate stops being valid, in seconds since 1970 (UTC);
// nullopt for a text that holds no certificate.
std::optional<int64_t> CertificateExpiry(const std::string& certificatePem);

// Whether the certificate was signed by the authority's key (a server
// certificate from another installation's authority is not).
bool SignedBy(const std::string& certificatePem, const TPemPair& authority);

}  // namespace qvn
