#pragma once
// The bytes under the frames: a TCP socket, or TLS over it once a handshake
// has been started. Asio's composed reads and writes take either through the
// same calls, so the frame layer never asks which. Internal to the remote
// layer (it includes Asio).

#include <asio.hpp>
#include <asio/ssl.hpp>

#include <memory>
#include <utility>

namespace qvn {

class TWireStream {
public:
    using executor_type = asio::any_io_executor;
    using TlsStream = asio::ssl::stream<asio::ip::tcp::socket&>;

    explicit TWireStream(asio::io_context& io) : socket_(io) {}

    executor_type get_executor() { return socket_.get_executor(); }
    asio::ip::tcp::socket& Socket() { return socket_; }

    // TLS over the socket from now on; the handshake is the caller's.
    TlsStream& StartTls(asio::ssl::context& context)
    {
        tls_ = std::make_unique<TlsStream>(socket_, context);
        return *tls_;
    }
    bool Secure() const { return tls_ != nullptr; }

    template <typename Buffers, typename Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler)
    {
        if (tls_)
            tls_->async_read_some(buffers, std::forward<Handler>(handler));
        else
            socket_.async_read_some(buffers, std::forward<Handler>(handler));
    }

    template <typename Buffers, typename Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler)
    {
        if (tls_)
            tls_->async_write_some(buffers, std::forward<Handler>(handler));
        else
            socket_.async_write_some(buffers, std::forward<Handler>(handler));
    }

private:
    asio::ip::tcp::socket socket_;
    std::unique_ptr<TlsStream> tls_;  // over socket_, so declared after it
};

}  // namespace qvn
