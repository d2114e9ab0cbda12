#include "remote/FrameChannel.h"

#include <asio.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "remote/WireError.h"

namespace qvn {

struct TFrameChannel::Impl {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};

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
    asio::async_write(impl_->socket, asio::buffer(frame), [&](const asio::error_code& e, size_t) { error = e; done = true; });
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
        impl_->socket.async_read_some(asio::buffer(into, size), [&](const asio::error_code& e, size_t n) {
            error = e;
            got = n;
            done = true;
        });
        if (!impl_->RunUntil(done, deadline)) throw EWireError("The application server did not answer in time");
        if (error == asio::error::eof) {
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

}  // namespace qvn
