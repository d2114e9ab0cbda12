#pragma once
// The TLS settings of one end of the wire (OpenSSL through Asio's SSL
// streams), read once from PEM files: a server's certificate and private key,
// or a client's trust in the certificate authority that signed its server's
// certificate. TLS 1.2 at least. Internal to the remote layer (it includes
// Asio; see FrameChannel.h for the handshake).

#include <asio/ssl.hpp>

#include <memory>
#include <string>

namespace qvn {

class TTlsContext {
public:
    // Raises EWireError "Cannot use the TLS certificate <file>: <reason>"
    // (or the key file) when a file is missing, is no PEM, or the key does
    // not belong to the certificate.
    static std::shared_ptr<TTlsContext> ForServer(const std::string& certificateFile, const std::string& keyFile);
    // Raises EWireError "Cannot read the certificate authority <file>: <reason>".
    static std::shared_ptr<TTlsContext> ForClient(const std::string& authorityFile);

    asio::ssl::context& Context() { return context_; }
    // The client's authority file, for messages; "" for a server.
    const std::string& AuthorityFile() const { return authorityFile_; }

    explicit TTlsContext(asio::ssl::context::method method);

private:
    asio::ssl::context context_;
    std::string authorityFile_;
};

// OpenSSL's reason for the last failure of this thread, "" when it gave
// none; empties its error queue.
std::string TlsErrorText();

}  // namespace qvn
