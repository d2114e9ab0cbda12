#include "remote/TcpDispatchServer.h"

#include <asio.hpp>

#include "platform/AsciiText.h"
#include "remote/FrameChannel.h"
#include "remote/TlsContext.h"
#include "remote/WireError.h"

namespace qvn {

struct TTcpDispatchServer::Listener {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
};

namespace {

constexpr const char* kTlsOnly =
    "This application server accepts TLS connections only: name the certificate authority of the server in "
    "the client configuration (ServerCAFile in [Server Information] of ZentorC.ini)";

}  // namespace

TTcpDispatchServer::TTcpDispatchServer(std::string serverName, DispatchPtr server, int port, int greetingMs,
                                       const std::string& address, const TTlsServerFiles& tls)
    : TTcpDispatchServer(std::move(serverName), [server](const WireLogin&) { return server; }, port, greetingMs,
                         address, tls)
{
}

TTcpDispatchServer::TTcpDispatchServer(std::string serverName, TSessionFactory sessions, int port, int greetingMs,
                                       const std::string& address, const TTlsServerFiles& tls)
    : serverName_(std::move(serverName)), makeSession_(std::move(sessions)), greetingMs_(greetingMs),
      listener_(std::make_unique<Listener>())
{
    if (tls.Given()) tls_ = TTlsContext::ForServer(tls.CertificateFile, tls.KeyFile);
    const std::string where = address + ":" + std::to_string(port);
    asio::error_code error;
    const asio::ip::address_v4 ip = asio::ip::make_address_v4(address, error);
    if (error) throw EWireError("Cannot listen on " + where + ": " + address + " is no IPv4 address");
    const asio::ip::tcp::endpoint endpoint(ip, static_cast<unsigned short>(port));
    listener_->acceptor.open(endpoint.protocol(), error);
    if (!error) listener_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) listener_->acceptor.bind(endpoint, error);
    if (!error) listener_->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw EWireError("Cannot listen on " + where + ": " + error.message());
    port_ = listener_->acceptor.local_endpoint().port();
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

TTcpDispatchServer::~TTcpDispatchServer()
{
    asio::post(listener_->io, [this] {
        asio::error_code ignored;
        listener_->acceptor.close(ignored);
    });
    acceptor_.join();
    std::list<Session> sessions;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Session& session : sessions_) session.channel->CloseFromElsewhere();
        sessions.swap(sessions_);
    }
    for (Session& session : sessions) session.thread.join();
}

bool TTcpDispatchServer::IsLoopback(const std::string& address)
{
    asio::error_code error;
    const asio::ip::address_v4 ip = asio::ip::make_address_v4(address, error);
    return !error && ip.is_loopback();
}

void TTcpDispatchServer::AcceptLoop()
{
    asio::ip::tcp::socket peer(listener_->io);
    std::function<void()> acceptNext = [&] {
        listener_->acceptor.async_accept(peer, [&](const asio::error_code& error) {
            if (error) return;  // closed: the server stops
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            JoinFinishedSessions();
            Session& session = sessions_.emplace_back();
            session.channel = std::make_unique<TFrameChannel>();
            session.channel->Adopt(peer.release());
            session.thread = std::thread([this, &session] { Serve(session); });
            acceptNext();
        });
    };
    acceptNext();
    listener_->io.run();
}

void TTcpDispatchServer::JoinFinishedSessions()
{
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (!it->finished) {
            ++it;
            continue;
        }
        it->thread.join();
        it = sessions_.erase(it);
    }
}

void TTcpDispatchServer::Serve(Session& session)
{
    TFrameChannel& channel = *session.channel;
    try {
        if (!tls_ || StartTls(channel))
            if (DispatchPtr server = Greet(channel)) AnswerCalls(channel, *server);
    } catch (const std::exception&) {
        // The connection is over (closed, broken or not speaking the
        // protocol); the server and its other connections go on.
    }
    channel.Close();
    std::lock_guard lock(mutex_);
    session.finished = true;
}

bool TTcpDispatchServer::StartTls(TFrameChannel& channel)
{
    const WireDeadline deadline = WireClock::now() + std::chrono::milliseconds(greetingMs_);
    if (!channel.PeerBeginsTls(deadline)) {
        // Its greeting, login included, has crossed the wire in clear by now;
        // it is dropped unread and the client told why.
        channel.DiscardArrived();
        channel.Send(WireRefused{kTlsOnly}, deadline);
        return false;
    }
    channel.SecureAsServer(tls_, deadline);
    return true;
}

DispatchPtr TTcpDispatchServer::Greet(TFrameChannel& channel)
{
    const WireDeadline deadline = WireClock::now() + std::chrono::milliseconds(greetingMs_);
    WireMessage hello;
    try {
        hello = channel.Receive(deadline);
    } catch (const EWireError& e) {
        // A peer of another version, or one that sent rubbish, is told why.
        if (channel.IsOpen()) channel.Send(WireRefused{e.Message()}, deadline);
        return nullptr;
    }
    const auto* greeting = std::get_if<WireHello>(&hello);
    if (!greeting) {
        channel.Send(WireRefused{"The connection did not begin with a greeting"}, deadline);
        return nullptr;
    }
    if (!SameTextAscii(greeting->ServerName, serverName_)) {
        channel.Send(WireRefused{"Server \"" + greeting->ServerName + "\" is not available at 127.0.0.1:" +
                                 std::to_string(port_)},
                     deadline);
        return nullptr;
    }
    DispatchPtr server;
    try {
        server = makeSession_(greeting->Login);
        if (!server) throw Exception("The application server has no object for this connection");
    } catch (const std::exception& e) {
        const Exception* own = dynamic_cast<const Exception*>(&e);
        channel.Send(WireRefused{own ? own->Message() : std::string(e.what())}, deadline);
        return nullptr;
    }
    channel.Send(WireWelcome{}, deadline);
    return server;
}

void TTcpDispatchServer::AnswerCalls(TFrameChannel& channel, Dispatch& server)
{
    for (;;) {
        WireMessage request;
        try {
            request = channel.Receive(kNoDeadline);
        } catch (const EWireError& e) {
            if (channel.IsOpen())
                channel.Send(WireRaised{e.ClassName(), e.Message()}, WireClock::now() + std::chrono::milliseconds(greetingMs_));
            return;
        }
        auto* call = std::get_if<WireCall>(&request);
        if (!call) return;  // only calls follow the greeting
        WireMessage answer;
        try {
            Variant value = call->RequestKey.empty()
                                ? server.Invoke(call->Member, call->Kind, call->Args)
                                : server.InvokeRepeatable(call->Member, call->Kind, call->Args, call->RequestKey);
            answer = WireResult{std::move(value), std::move(call->Args)};
        } catch (const Exception& e) {
            answer = WireRaised{e.ClassName(), e.Message()};
        } catch (const std::exception& e) {
            answer = WireRaised{"EOleError", e.what()};
        }
        try {
            channel.Send(answer, kNoDeadline);
        } catch (const EWireError& e) {
            if (!channel.IsOpen()) throw;
            // The answer cannot travel (an automation object in it): say so instead.
            channel.Send(WireRaised{"EOleError", e.Message()}, kNoDeadline);
        }
    }
}

}  // namespace qvn
