#include "remote/FrameChannel.h"

#include <asio.hpp>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "remote/TlsContext.h"
#include "remote/WireError.h"
#include "remote/WireStream.h"

namespace qvn {

namespace {

constexpr unsigned char kTlsHandshakeRecord = 22;
// What a server drops before its answer to a peer it will not serve: enough
// for any greeting, bounded against a peer that keeps sending.
constexpr size_t kMostDiscarded = 64 * 1024;

// Why the client does not trust the server's certificate, in the words of
// the person who has to mend it.
std::string UntrustedCertificate(long verdict, const std::string& host, const std::string& authority)
{
    switch (verdict) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return "the server's certificate has expired";
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return "the server's certificate is not valid yet";
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return "the server's certificate is not made out for " + host;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return "the server's certificate is not signed by the certificate authority in " + authority;
    default:
        return std::string("the server's certificate is not trusted: ") + X509_verify_cert_error_string(verdict);
    }
}

std::string HandshakeFailure(const asio::error_code& error)
{
    const std::string reason = TlsErrorText();
    return reason.empty() ? error.message() : reason;
}

}  // namespace

struct TFrameChannel::Impl {
    asio::io_context io;
    TWireStream stream{io};
    asio::ip::tcp::socket& socket = stream.Socket();
    std::shared_ptr<TTlsContext> tls;  // kept as long as the stream uses it

    // Runs the started asynchronous step until done or the deadline has
    // passed; a missed deadline closes the socket, which ends the step.
    bool RunUntil(const bool& done, WireDeadline deadline)
    {
        io.restart();
        while (!done) {
            if (deadline == kNoDeadline) {
                io.run_one();
            } else {
                const auto now = WireClock::now();
                if (now >= deadline || io.run_one_for(deadline - now) == 0) break;
            }
            if (io.stopped() && !done) break;
        }
        if (done) return true;
        asio::error_code ignored;
        socket.close(ignored);
        io.restart();
        io.run();  // lets the cancelled step finish before its buffers go
        return false;
    }

    // An IP address as it is; a host name as the system's resolver answers
    // it. The resolver cannot be interrupted, so its own time limits apply
    // to a name server that does not answer.
    std::vector<asio::ip::tcp::endpoint> EndpointsOf(const std::string& host, int port, const std::string& where)
    {
        const auto portNumber = static_cast<unsigned short>(port);
        if (host.empty()) throw EWireError("Cannot connect to " + where + ": no server address is given");
        asio::error_code error;
        const asio::ip::address address = asio::ip::make_address(host, error);
        if (!error) return {asio::ip::tcp::endpoint(address, portNumber)};
        asio::ip::tcp::resolver resolver(io);
        const auto results = resolver.resolve(host, std::to_string(portNumber), asio::ip::resolver_base::numeric_service,
                                              error);
        if (error || results.empty())
            throw EWireError("Cannot connect to " + where + ": the host name " + host + " is not known");
        std::vector<asio::ip::tcp::endpoint> endpoints;
        for (const auto& entry : results) endpoints.push_back(entry.endpoint());
        return endpoints;
    }
};

TFrameChannel::TFrameChannel() : impl_(std::make_unique<Impl>()) {}
TFrameChannel::~TFrameChannel() = default;

bool TFrameChannel::IsOpen() const { return impl_->socket.is_open(); }

void TFrameChannel::Close()
{
    asio::error_code ignored;
    impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    impl_->socket.close(ignored);
}

void TFrameChannel::CloseFromElsewhere()
{
    asio::post(impl_->io, [this] { Close(); });
}

void TFrameChannel::Adopt(int nativeSocket) { impl_->socket.assign(asio::ip::tcp::v4(), nativeSocket); }

void TFrameChannel::Connect(const std::string& host, int port, WireDeadline deadline)
{
    const std::string where = host + ":" + std::to_string(port);
    const std::vector<asio::ip::tcp::endpoint> endpoints = impl_->EndpointsOf(host, port, where);
    asio::error_code error;
    bool done = false;
    // Each address in turn (a name may stand for an IPv6 and an IPv4 one,
    // and the server listen on only one of them), all within the deadline.
    asio::async_connect(impl_->socket, endpoints, [&](const asio::error_code& e, const asio::ip::tcp::endpoint&) {
        error = e;
        done = true;
    });
    if (!impl_->RunUntil(done, deadline)) throw EWireError("Cannot connect to " + where + ": no answer in time");
    if (error) {
        Close();
        throw EWireError("Cannot connect to " + where + ": " + error.message());
    }
    impl_->socket.set_option(asio::ip::tcp::no_delay(true), error);
}

void TFrameChannel::Send(const WireMessage& message, WireDeadline deadline)
{
    const std::string frame = EncodeFrame(message);
    if (!IsOpen()) throw EWireError("The connection to the application server is closed");
    asio::error_code error;
    bool done = false;
    asio::async_write(impl_->stream, asio::buffer(frame), [&](const asio::error_code& e, size_t) { error = e; done = true; });
    if (!impl_->RunUntil(done, deadline)) throw EWireError("The application server took no request in time");
    if (error) {
        Close();
        throw EWireError("The connection to the application server broke: " + error.message());
    }
}

WireMessage TFrameChannel::Receive(WireDeadline deadline, uint32_t maxBytes)
{
    const std::vector<std::byte> payload = ReceivePayload(deadline, maxBytes);
    return DecodeFramePayload(payload);
}

std::vector<std::byte> TFrameChannel::ReceivePayload(WireDeadline deadline, uint32_t maxBytes)
{
    if (!IsOpen()) throw EWireError("The connection to the application server is closed");
    // Reads what has arrived, at least one byte and at most size.
    auto readSome = [&](std::byte* into, size_t size) {
        asio::error_code error;
        size_t got = 0;
        bool done = false;
        impl_->stream.async_read_some(asio::buffer(into, size), [&](const asio::error_code& e, size_t n) {
            error = e;
            got = n;
            done = true;
        });
        if (!impl_->RunUntil(done, deadline)) throw EWireError("The application server did not answer in time");
        // A TLS peer that closes without saying goodbye truncates the stream.
        if (error == asio::error::eof || error == asio::ssl::error::stream_truncated) {
            Close();
            throw EWireError("The connection to the application server was closed by the other side");
        }
        if (error) {
            Close();
            throw EWireError("The connection to the application server broke: " + error.message());
        }
        return got;
    };
    std::array<std::byte, kFrameHeaderBytes> header{};
    for (size_t have = 0; have < header.size();) have += readSome(header.data() + have, header.size() - have);
    const uint32_t length = FramePayloadLength(header, maxBytes);
    // The buffer grows with what has arrived (doubling, so large frames are
    // not copied often), never ahead of it.
    constexpr size_t kFirstChunk = 64 * 1024;
    std::vector<std::byte> payload;
    size_t have = 0;
    while (have < length) {
        if (have == payload.size()) payload.resize(std::min<size_t>(length, std::max(kFirstChunk, 2 * have)));
        have += readSome(payload.data() + have, payload.size() - have);
    }
    return payload;
}

// ---- TLS ---------------------------------------------------------------------

bool TFrameChannel::IsSecure() const { return impl_->stream.Secure(); }

void TFrameChannel::SecureAsClient(std::shared_ptr<TTlsContext> tls, const std::string& host, int port,
                                   WireDeadline deadline)
{
    const std::string where = host + ":" + std::to_string(port);
    if (!IsOpen()) throw EWireError("Cannot connect to " + where + ": the connection is closed");
    impl_->tls = std::move(tls);
    TWireStream::TlsStream& stream = impl_->stream.StartTls(impl_->tls->Context());
    SSL* ssl = stream.native_handle();
    // The certificate must be made out for what the client connected to: an
    // address as an IP entry, a name as a DNS entry.
    asio::error_code notAnAddress;
    asio::ip::make_address(host, notAnAddress);
    X509_VERIFY_PARAM* expected = SSL_get0_param(ssl);
    if (!notAnAddress) {
        X509_VERIFY_PARAM_set1_ip_asc(expected, host.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(expected, host.c_str(), 0);
        SSL_set_tlsext_host_name(ssl, host.c_str());
    }
    ERR_clear_error();
    asio::error_code error;
    bool done = false;
    stream.async_handshake(asio::ssl::stream_base::client, [&](const asio::error_code& e) {
        error = e;
        done = true;
    });
    if (!impl_->RunUntil(done, deadline))
        throw EWireError("Cannot connect to " + where + ": the TLS handshake got no answer in time");
    if (!error) return;
    const long verdict = SSL_get_verify_result(ssl);
    const std::string reason =
        verdict != X509_V_OK
            ? UntrustedCertificate(verdict, host, impl_->tls->AuthorityFile())
            : "the application server did not answer with TLS (is it serving without a certificate?): " +
                  HandshakeFailure(error);
    Close();
    throw EWireError("Cannot connect to " + where + ": " + reason);
}

void TFrameChannel::SecureAsServer(std::shared_ptr<TTlsContext> tls, WireDeadline deadline)
{
    if (!IsOpen()) throw EWireError("The connection to the client is closed");
    impl_->tls = std::move(tls);
    TWireStream::TlsStream& stream = impl_->stream.StartTls(impl_->tls->Context());
    ERR_clear_error();
    asio::error_code error;
    bool done = false;
    stream.async_handshake(asio::ssl::stream_base::server, [&](const asio::error_code& e) {
        error = e;
        done = true;
    });
    if (!impl_->RunUntil(done, deadline)) throw EWireError("The client did not finish the TLS handshake in time");
    if (error) {
        const std::string reason = HandshakeFailure(error);
        Close();
        throw EWireError("The TLS handshake with the client failed: " + reason);
    }
}

bool TFrameChannel::PeerBeginsTls(WireDeadline deadline)
{
    if (!IsOpen()) throw EWireError("The connection to the client is closed");
    std::array<unsigned char, 1> first{};
    asio::error_code error;
    bool done = false;
    impl_->socket.async_receive(asio::buffer(first), asio::socket_base::message_peek,
                                [&](const asio::error_code& e, size_t) {
                                    error = e;
                                    done = true;
                                });
    if (!impl_->RunUntil(done, deadline)) throw EWireError("The client sent nothing in time");
    if (error) {
        Close();
        throw EWireError("The connection to the client broke: " + error.message());
    }
    return first[0] == kTlsHandshakeRecord;
}

void TFrameChannel::DiscardArrived()
{
    std::array<char, 4096> sink;
    asio::error_code error;
    for (size_t dropped = 0; dropped < kMostDiscarded;) {
        const size_t available = impl_->socket.available(error);
        if (error || available == 0) return;
        dropped += impl_->socket.receive(asio::buffer(sink.data(), std::min(available, sink.size())), 0, error);
        if (error) return;
    }
}

}  // namespace qvn
