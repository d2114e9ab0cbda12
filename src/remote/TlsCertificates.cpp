/*
 * Generates P-256 EC keys and X.509 v3 certificates with OpenSSL: a self-signed authority, and
 * server certificates signed by it, each returned as a PEM certificate and key. Every OpenSSL
 * object is held in a unique_ptr with its own free function, so the throw raised by Check through
 * Fail releases whatever was built so far. Each maker clears the OpenSSL error queue first, so
 * Fail reports only errors from its own steps. The readers return nullopt or false on bad input
 * instead of throwing.
 */
#include "remote/TlsCertificates.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <functional>
#include <memory>

#include "platform/Exceptions.h"

namespace qvn {

namespace {

// Lets each OpenSSL type be freed by its own free call inside a unique_ptr.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Freer<X509_EXTENSION, X509_EXTENSION_free>>;

[[noreturn]] void Fail(const std::string& what)
{
    std::string reason;
    // The whole queue is drained so nothing stale stays behind; the first reason string found is
    // kept.
    while (const unsigned long code = ERR_get_error())
        if (reason.empty() && ERR_reason_error_string(code)) reason = ERR_reason_error_string(code);
    throw Exception("Cannot make the certificate: " + what + (reason.empty() ? "" : ": " + reason));
}

void Check(bool ok, const std::string& what)
{
    if (!ok) Fail(what);
}

KeyPtr NewKey()
{
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "no key");
    return key;
}

std::string Pem(const std::function<int(BIO*)>& write)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, "cannot write PEM");
    char* data = nullptr;
    // data points into the BIO's memory, so it is copied out before the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(length));
}

BioPtr Reader(const std::string& pem)
{
    // The BIO reads the string's buffer in place, so it must not outlive pem; the temporaries in
    // ReadCertificate last to the end of that statement.
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Check(bio != nullptr, "out of memory");
    return bio;
}

CertPtr ReadCertificate(const std::string& pem)
{
    // Unreadable PEM gives a null pointer rather than a throw; callers check it.
    return CertPtr(PEM_read_bio_X509(Reader(pem).get(), nullptr, nullptr, nullptr));
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The issuer lets the "hash" and "keyid" extensions find the keys; for the authority the
    // issuer is the certificate itself.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    Check(extension && X509_add_ext(cert, extension.get(), -1) == 1, "extension " + value);
}

// A certificate of the subject's key, not yet signed: random serial number,
// the name, the validity.
CertPtr NewCertificate(EVP_PKEY* key, const std::string& commonName, TValidity validity)
{
    CertPtr cert(X509_new());
    // Version value 2 is X.509 v3, which extensions require.
    Check(cert && X509_set_version(cert.get(), 2) == 1, "no certificate");
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "no random serial number");
    // DER integers are signed, so clearing the top bit keeps the 128-bit serial positive.
    serial[0] &= 0x7f;  // a positive number
    std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>> number(BN_bin2bn(serial, sizeof serial, nullptr));
    Check(number && BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(cert.get())) != nullptr, "serial number");
    X509_NAME* name = X509_get_subject_name(cert.get());
    Check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0) == 1,
          "name " + commonName);
    time_t now = std::time(nullptr);
    // Both bounds are offsets in seconds from now: for example, -3600 and 86400 give validity from
    // an hour ago to a day ahead.
    Check(X509_time_adj_ex(X509_getm_notBefore(cert.get()), 0, static_cast<long>(validity.FromSeconds), &now) &&
              X509_time_adj_ex(X509_getm_notAfter(cert.get()), 0, static_cast<long>(validity.UntilSeconds), &now),
          "validity");
    Check(X509_set_pubkey(cert.get(), key) == 1, "public key");
    return cert;
}

TPemPair Signed(X509* cert, EVP_PKEY* key, EVP_PKEY* signer)
{
    // Signed with signer's key, while the PEM pair carries the subject's own key.
    Check(X509_sign(cert, signer, EVP_sha256()) > 0, "signature");
    TPemPair pair;
    pair.Certificate = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
    // The private key is written without encryption.
    pair.Key = Pem([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    return pair;
}

bool IsIpAddress(const std::string& name)
{
    // A failed parse leaves errors in the queue, which are cleared so they are not reported by a
    // later Fail.
    ASN1_OCTET_STRING* parsed = a2i_IPADDRESS(name.c_str());
    const bool ip = parsed != nullptr;
    ASN1_OCTET_STRING_free(parsed);
    ERR_clear_error();
    return ip;
}

}  // namespace

TPemPair MakeCertificateAuthority(const std::string& commonName, TValidity validity)
{
    ERR_clear_error();
    KeyPtr key = NewKey();
    CertPtr cert = NewCertificate(key.get(), commonName, validity);
    Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get())) == 1, "issuer");
    // pathlen:0 lets the authority sign only end-entity certificates, not further authorities.
    AddExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    AddExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    return Signed(cert.get(), key.get(), key.get());
}

TPemPair MakeServerCertificate(const TPemPair& authority, const std::string& commonName,
                               const std::vector<std::string>& names, TValidity validity)
{
    ERR_clear_error();
    CertPtr issuer = ReadCertificate(authority.Certificate);
    KeyPtr issuerKey(PEM_read_bio_PrivateKey(Reader(authority.Key).get(), nullptr, nullptr, nullptr));
    // Either part being unreadable gives the same message.
    Check(issuer && issuerKey, "the certificate authority cannot be read");
    // A mismatched pair is refused before a key is generated.
    Check(X509_check_private_key(issuer.get(), issuerKey.get()) == 1,
          "the certificate authority's key does not belong to its certificate");
    KeyPtr key = NewKey();
    CertPtr cert = NewCertificate(key.get(), commonName, validity);
    Check(X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer.get())) == 1, "issuer");
    AddExtension(cert.get(), issuer.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), issuer.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), issuer.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), issuer.get(), NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), issuer.get(), NID_authority_key_identifier, "keyid");
    std::string alternatives;
    for (const std::string& name : names)
        alternatives += (alternatives.empty() ? "" : ",") + std::string(IsIpAddress(name) ? "IP:" : "DNS:") + name;
    if (!alternatives.empty()) AddExtension(cert.get(), issuer.get(), NID_subject_alt_name, alternatives);
    return Signed(cert.get(), key.get(), issuerKey.get());
}

std::optional<int64_t> CertificateExpiry(const std::string& certificatePem)
{
    CertPtr cert = ReadCertificate(certificatePem);
    ERR_clear_error();
    if (!cert) return std::nullopt;
    struct tm until {};
    // timegm reads the broken-down time as UTC and gives seconds since the epoch.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert.get()), &until) != 1) return std::nullopt;
    return static_cast<int64_t>(timegm(&until));
}

bool SignedBy(const std::string& certificatePem, const TPemPair& authority)
{
    CertPtr cert = ReadCertificate(certificatePem);
    CertPtr issuer = ReadCertificate(authority.Certificate);
    bool signedBy = false;
    if (cert && issuer) {
        EVP_PKEY* issuerKey = X509_get0_pubkey(issuer.get());
        // Only the signature is checked against the authority's public key, not names or validity
        // dates.
        signedBy = issuerKey != nullptr && X509_verify(cert.get(), issuerKey) == 1;
    }
    ERR_clear_error();
    return signedBy;
}

}  // namespace qvn
