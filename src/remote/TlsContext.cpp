/*
 * Builds the TLS context of either end from PEM files and turns OpenSSL's failures into EWireError
 * messages. ForServer and ForClient first check that each file can be opened at all, so a missing
 * or unreadable file is reported in the system's words. They then clear OpenSSL's error queue,
 * load the files through Asio, and on failure report the first queued reason through FirstReason.
 * TlsErrorText drains the thread's whole queue, so each failure is told once and leaves nothing
 * behind for the next one.
 */
#include "remote/TlsContext.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "remote/WireError.h"

namespace qvn {

namespace {

// The first reason in the queue is the one that says what went wrong; the
// rest repeat where it was noticed.
std::string FirstReason(const asio::error_code& error)
{
    // TlsErrorText empties the queue, so this can give the reason only once per failure; when
    // OpenSSL queued nothing, Asio's own message is used instead.
    const std::string queued = TlsErrorText();
    return queued.empty() ? error.message() : queued;
}

// OpenSSL says "system lib" for a file it cannot open; the system's own
// words say which (no such file, permission denied).
std::string Unreadable(const std::string& file)
{
    // The file is opened only to learn errno and is closed at once; an empty result means it could
    // be opened.
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return std::strerror(errno);
    std::fclose(in);
    return {};
}

void RequireReadable(const std::string& file, const std::string& failure)
{
    const std::string why = Unreadable(file);
    if (!why.empty()) throw EWireError(failure + file + ": " + why);
}

}  // namespace

std::string TlsErrorText()
{
    std::string text;
    // Every code is taken off the queue so that no stale reason can turn up in a later failure on
    // this thread, but only the first one is kept.
    while (const unsigned long code = ERR_get_error()) {
        if (!text.empty()) continue;  // drained, only the first is told
        const char* reason = ERR_reason_error_string(code);
        text = reason ? reason : "error " + std::to_string(ERR_GET_REASON(code));
    }
    return text;
}

TTlsContext::TTlsContext(asio::ssl::context::method method) : context_(method)
{
    // Set in the constructor, so both the server and the client contexts refuse anything older
    // than TLS 1.2.
    SSL_CTX_set_min_proto_version(context_.native_handle(), TLS1_2_VERSION);
}

std::shared_ptr<TTlsContext> TTlsContext::ForServer(const std::string& certificateFile, const std::string& keyFile)
{
    auto tls = std::make_shared<TTlsContext>(asio::ssl::context::tls_server);
    RequireReadable(certificateFile, "Cannot use the TLS certificate ");
    RequireReadable(keyFile, "Cannot use the TLS key ");
    // Cleared after the readability checks and before the loads, so FirstReason reports only what
    // these loads queued.
    ERR_clear_error();
    asio::error_code error;
    tls->context_.use_certificate_chain_file(certificateFile, error);
    if (error) throw EWireError("Cannot use the TLS certificate " + certificateFile + ": " + FirstReason(error));
    tls->context_.use_private_key_file(keyFile, asio::ssl::context::pem, error);
    if (error) throw EWireError("Cannot use the TLS key " + keyFile + ": " + FirstReason(error));
    if (SSL_CTX_check_private_key(tls->context_.native_handle()) != 1) {
        // Called only to empty the queue; the message already says what went wrong.
        TlsErrorText();
        throw EWireError("Cannot use the TLS key " + keyFile + ": it does not belong to the certificate " +
                         certificateFile);
    }
    return tls;
}

std::shared_ptr<TTlsContext> TTlsContext::ForClient(const std::string& authorityFile)
{
    auto tls = std::make_shared<TTlsContext>(asio::ssl::context::tls_client);
    RequireReadable(authorityFile, "Cannot read the certificate authority ");
    ERR_clear_error();
    asio::error_code error;
    tls->context_.load_verify_file(authorityFile, error);
    if (error) throw EWireError("Cannot read the certificate authority " + authorityFile + ": " + FirstReason(error));
    // With verify_peer, a handshake fails when the server's certificate was not signed by the
    // authority loaded above.
    tls->context_.set_verify_mode(asio::ssl::verify_peer);
    // Recorded only here, so a server context keeps an empty authority file.
    tls->authorityFile_ = authorityFile;
    return tls;
}

}  // namespace qvn
