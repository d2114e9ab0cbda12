/*
 * Accepts TCP connections on one listener thread, queues each with a greeting deadline, and gives
 * each admitted connection its own thread. That thread optionally starts TLS, checks the greeting,
 * asks the factory for a Dispatch object and then answers calls until the connection ends. The
 * queue, the per-address counts, the session list and the paused and stopping flags are shared by
 * the listener thread and the session threads, and are touched only under mutex_. A session that
 * leaves its greeting frees a slot and admits queued connections. Finished session threads are
 * joined at the next accept, or all of them in the destructor.
 */
#include "remote/TcpDispatchServer.h"

#include <asio.hpp>

#include <unistd.h>

#include "platform/AsciiText.h"
#include "remote/FrameChannel.h"
#include "remote/TlsContext.h"
#include "remote/WireError.h"

namespace qvn {

namespace {

constexpr const char* kTlsOnly =
    "This application server accepts TLS connections only: name the certificate authority of the server in "
    "the client configuration (ServerCAFile in [Server Information] of ZentorC.ini)";

// Turns a SteadyMs value back into a WireClock time point; both count from WireClock's epoch.
WireDeadline DeadlineOf(int64_t steadyMs) { return WireDeadline(std::chrono::milliseconds(steadyMs)); }

WireDeadline MsFromNow(int ms) { return WireClock::now() + std::chrono::milliseconds(ms); }

void Increment(std::map<std::string, int>& counts, const std::string& key) { ++counts[key]; }

// An address whose count falls to zero is erased, so the maps hold only addresses that still have
// connections.
void Decrement(std::map<std::string, int>& counts, const std::string& key)
{
    auto it = counts.find(key);
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
}

// A missing key reads as 0 without being inserted, unlike operator[].
int CountOf(const std::map<std::string, int>& counts, const std::string& key)
{
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

// Stored deadlines are kept in this form and turned back into time points by DeadlineOf.
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(WireClock::now().time_since_epoch()).count();
}

// peer is filled by each accept and reused once its descriptor is released; retry paces accepting
// again after an accept error.
struct TTcpDispatchServer::Listener {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor{io};
    asio::ip::tcp::socket peer{io};
    asio::steady_timer retry{io};
    // Keeps the listener's thread running while accepting is paused.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
};

// Every connection is served by the same object, whatever its login.
TTcpDispatchServer::TTcpDispatchServer(std::string serverName, DispatchPtr server, int port, int greetingMs,
                                       const std::string& address, const TTlsServerFiles& tls)
    : TTcpDispatchServer(std::move(serverName), [server](const WireLogin&) { return server; }, port, greetingMs,
                         address, tls)
{
}

// Of the limits only GreetingMs is set; the others keep their defaults.
TTcpDispatchServer::TTcpDispatchServer(std::string serverName, TSessionFactory sessions, int port, int greetingMs,
                                       const std::string& address, const TTlsServerFiles& tls)
    : TTcpDispatchServer(std::move(serverName),
                         [sessions = std::move(sessions)](const TGreeting& greeting) { return sessions(greeting.Login); },
                         TDispatchServerOptions{port, address, TDispatchLimits{.GreetingMs = greetingMs}, tls})
{
}

TTcpDispatchServer::TTcpDispatchServer(std::string serverName, TGreetingFactory sessions, TDispatchServerOptions options)
    : serverName_(std::move(serverName)), makeSession_(std::move(sessions)), limits_(options.Limits),
      listener_(std::make_unique<Listener>())
{
    // Whatever building the TLS context raises leaves the constructor before any socket is opened.
    if (options.Tls.Given()) tls_ = TTlsContext::ForServer(options.Tls.CertificateFile, options.Tls.KeyFile);
    const std::string& address = options.Address;
    const std::string where = address + ":" + std::to_string(options.Port);
    asio::error_code error;
    // Only IPv4 text is accepted, so a host name such as "localhost" is refused here.
    const asio::ip::address_v4 ip = asio::ip::make_address_v4(address, error);
    if (error) throw EWireError("Cannot listen on " + where + ": " + address + " is no IPv4 address");
    const asio::ip::tcp::endpoint endpoint(ip, static_cast<unsigned short>(options.Port));
    listener_->acceptor.open(endpoint.protocol(), error);
    // Each step runs only if the one before succeeded, so one message covers whichever step
    // failed.
    if (!error) listener_->acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) listener_->acceptor.bind(endpoint, error);
    if (!error) listener_->acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw EWireError("Cannot listen on " + where + ": " + error.message());
    // With port 0 the system picks the port; local_endpoint reports the one actually bound.
    port_ = listener_->acceptor.local_endpoint().port();
    // The first accept is queued before the thread runs io, so it is waiting when run() starts.
    AcceptNext();
    acceptor_ = std::thread([this] { listener_->io.run(); });
}

bool TTcpDispatchServer::IsLoopback(const std::string& address)
{
    asio::error_code error;
    const asio::ip::address_v4 ip = asio::ip::make_address_v4(address, error);
    return !error && ip.is_loopback();
}

// stopping_ is set under the lock so no accept handler or ending greeting admits anything more.
// Channels are closed from here so blocked session reads end, and queued sockets were never
// adopted, so they are closed directly.
TTcpDispatchServer::~TTcpDispatchServer()
{
    std::list<Session> sessions;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Session& session : sessions_) session.channel->CloseFromElsewhere();
        for (Waiting& w : waiting_) ::close(w.socket);
        waiting_.clear();
    }
    // The listener thread is joined before the acceptor is closed, so no accept handler runs at
    // the same time.
    listener_->io.stop();
    acceptor_.join();
    asio::error_code ignored;
    listener_->acceptor.close(ignored);
    // No session starts any more: the listener is stopped and stopping_ keeps
    // a greeting that ends from admitting a waiting one.
    {
        std::lock_guard lock(mutex_);
        // Joining happens outside the lock because each Serve takes mutex_ in LeaveGreeting and
        // again at its end.
        sessions.swap(sessions_);
    }
    for (Session& session : sessions) session.thread.join();
}

// Runs on the listener thread; each accepted connection arms the next accept unless the queue is
// full.
void TTcpDispatchServer::AcceptNext()
{
    listener_->acceptor.async_accept(listener_->peer, [this](const asio::error_code& error) {
        // operation_aborted arrives when io is stopped or the acceptor is closed.
        if (error == asio::error::operation_aborted || !listener_->acceptor.is_open()) return;  // the server stops
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (error) {
            // Out of descriptors or memory for a moment: trying again at once would only spin.
            listener_->retry.expires_after(std::chrono::milliseconds(100));
            listener_->retry.async_wait([this](const asio::error_code& e) {
                if (!e) AcceptNext();
            });
            return;
        }
        asio::error_code ignored;
        const std::string address = listener_->peer.remote_endpoint(ignored).address().to_string();
        // release hands the descriptor over and leaves peer free for the next accept.
        Accepted(listener_->peer.release(), address);
        // For example, with MaxWaiting 1024, accepting stops once 1024 connections are queued;
        // further ones wait in the system backlog until AdmitWaiting shortens the queue.
        if (static_cast<int>(waiting_.size()) >= limits_.MaxWaiting)
            acceptPaused_ = true;  // a greeting that ends takes it up again
        else
            AcceptNext();
    });
}

void TTcpDispatchServer::Accepted(int socket, std::string address)
{
    // Reaping here keeps the session list from growing with every connection that has ended.
    JoinFinishedSessions();
    if (CountOf(waitingFrom_, address) >= limits_.MaxWaitingPerAddress) {
        ::close(socket);  // one address may not fill the queue for everyone
        return;
    }
    Increment(waitingFrom_, address);
    // The deadline counts from the accept, so time spent waiting is included: with GreetingMs
    // 10000, a connection accepted at 5000 must be answered by 15000.
    waiting_.push_back(Waiting{socket, std::move(address), SteadyMs() + limits_.GreetingMs});
    AdmitWaiting();
}

// Walks the queue in order while fewer than MaxGreeting connections are greeting. Expired entries
// are closed, and an entry whose address is at its per-address limit stays queued without blocking
// the ones behind it.
void TTcpDispatchServer::AdmitWaiting()
{
    const int64_t now = SteadyMs();
    for (auto it = waiting_.begin(); it != waiting_.end() && greeting_ < limits_.MaxGreeting;) {
        if (it->deadlineMs <= now) {  // its greeting time ran out while it waited
            ::close(it->socket);
        } else if (CountOf(greetingFrom_, it->address) < limits_.MaxGreetingPerAddress) {
            // A std::list keeps each Session at a fixed address, so its thread may hold a
            // reference while other sessions are added or erased.
            Session& session = sessions_.emplace_back();
            session.channel = std::make_unique<TFrameChannel>();
            session.channel->Adopt(it->socket);
            session.address = it->address;
            session.deadlineMs = it->deadlineMs;
            ++greeting_;
            Increment(greetingFrom_, session.address);
            session.thread = std::thread([this, &session] { Serve(session); });
        } else {
            ++it;
            continue;
        }
        // Both closed and admitted entries leave the queue and their address's waiting count.
        Decrement(waitingFrom_, it->address);
        it = waiting_.erase(it);
    }
    // Accepting is posted back to the listener thread, because AdmitWaiting also runs on session
    // threads.
    if (acceptPaused_ && static_cast<int>(waiting_.size()) < limits_.MaxWaiting) {
        acceptPaused_ = false;
        asio::post(listener_->io, [this] { AcceptNext(); });
    }
}

// Each Serve calls this exactly once, whether or not its greeting succeeded, so greeting_ and
// greetingFrom_ always come back down.
void TTcpDispatchServer::LeaveGreeting(const std::string& address)
{
    std::lock_guard lock(mutex_);
    --greeting_;
    Decrement(greetingFrom_, address);
    if (!stopping_) AdmitWaiting();
}

void TTcpDispatchServer::JoinFinishedSessions()
{
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        if (!it->finished) {
            ++it;
            continue;
        }
        // finished is the last thing Serve sets, so this join waits only for the thread to return.
        it->thread.join();
        it = sessions_.erase(it);
    }
}

// A greeting phase bounded by the session's deadline is followed by a call phase; an exception in
// either ends only this connection.
void TTcpDispatchServer::Serve(Session& session)
{
    TFrameChannel& channel = *session.channel;
    DispatchPtr server;
    try {
        if (!tls_ || StartTls(channel, session.deadlineMs)) server = Greet(channel, session);
    } catch (const std::exception&) {
        // Closed, broken or not speaking the protocol.
    }
    LeaveGreeting(session.address);
    try {
        if (server) AnswerCalls(channel, *server);
    } catch (const std::exception&) {
        // The connection is over; the server and its other connections go on.
    }
    // The object is released on this thread before the channel closes and before the session is
    // marked finished.
    server.reset();
    channel.Close();
    std::lock_guard lock(mutex_);
    // From here on JoinFinishedSessions may join and erase this session, so nothing may touch it
    // after this.
    session.finished = true;
}

bool TTcpDispatchServer::StartTls(TFrameChannel& channel, int64_t deadlineMs)
{
    // The handshake and the greeting share one deadline, so both fit within GreetingMs from the
    // accept.
    const WireDeadline deadline = DeadlineOf(deadlineMs);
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

DispatchPtr TTcpDispatchServer::Greet(TFrameChannel& channel, const Session& session)
{
    const WireDeadline deadline = DeadlineOf(session.deadlineMs);
    WireMessage hello;
    try {
        // Small, and of the right kind, before a byte of it is decoded.
        const std::vector<std::byte> payload = channel.ReceivePayload(deadline, kMaxGreetingBytes);
        if (PeekFrameKind(payload) != WireKind::Hello) {
            channel.Send(WireRefused{"The connection did not begin with a greeting"}, deadline);
            return nullptr;
        }
        hello = DecodeFramePayload(payload);
    } catch (const EWireError& e) {
        // A peer of another version, or one that sent rubbish, is told why.
        if (channel.IsOpen()) channel.Send(WireRefused{e.Message()}, deadline);
        return nullptr;
    }
    // The peeked kind was Hello; if the decoded message held another kind, std::get would throw
    // and Serve would end the connection.
    const auto& greeting = std::get<WireHello>(hello);
    // A client that names another server is refused before the factory sees its login.
    if (!SameTextAscii(greeting.ServerName, serverName_)) {
        channel.Send(WireRefused{"Server \"" + greeting.ServerName + "\" is not available at 127.0.0.1:" +
                                 std::to_string(port_)},
                     deadline);
        return nullptr;
    }
    DispatchPtr server;
    try {
        // The factory runs on this session thread, so calls for different connections may overlap.
        server = makeSession_(TGreeting{greeting.Login, session.address, session.deadlineMs});
        if (!server) throw Exception("The application server has no object for this connection");
    } catch (const std::exception& e) {
        // A message from the program's own Exception is passed on as it is; other exceptions give
        // what().
        const Exception* own = dynamic_cast<const Exception*>(&e);
        channel.Send(WireRefused{own ? own->Message() : std::string(e.what())}, deadline);
        return nullptr;
    }
    // A client whose greeting time has run out has given up: a Welcome now
    // would find nobody waiting for it. One still in time gets it whole,
    // however little of that time is left.
    if (WireClock::now() >= deadline) return nullptr;
    // The Welcome gets a fresh GreetingMs window to be sent in, independent of the time left.
    channel.Send(WireWelcome{}, MsFromNow(limits_.GreetingMs));
    return server;
}

void TTcpDispatchServer::AnswerCalls(TFrameChannel& channel, Dispatch& server)
{
    // The deadline is recomputed for every receive and send; with IdleMs 0 there is none.
    auto idleDeadline = [this] { return limits_.IdleMs > 0 ? MsFromNow(limits_.IdleMs) : kNoDeadline; };
    for (;;) {
        WireMessage request;
        try {
            request = channel.Receive(idleDeadline());
        } catch (const EWireError& e) {
            // A frame error or idle timeout is reported to the client if the channel is still
            // open, then the connection ends.
            if (channel.IsOpen()) channel.Send(WireRaised{e.ClassName(), e.Message()}, MsFromNow(limits_.GreetingMs));
            return;
        }
        auto* call = std::get_if<WireCall>(&request);
        if (!call) return;  // only calls follow the greeting
        WireMessage answer;
        try {
            // A request key selects InvokeRepeatable, so a resent call with the same key gets the
            // answer to what the first one stored.
            Variant value = call->RequestKey.empty()
                                ? server.Invoke(call->Member, call->Kind, call->Args)
                                : server.InvokeRepeatable(call->Member, call->Kind, call->Args, call->RequestKey);
            // The arguments travel back with the result, so changes the object made to them reach
            // the caller.
            answer = WireResult{std::move(value), std::move(call->Args)};
        } catch (const Exception& e) {
            answer = WireRaised{e.ClassName(), e.Message()};
        } catch (const std::exception& e) {
            answer = WireRaised{"EOleError", e.what()};
        }
        try {
            channel.Send(answer, idleDeadline());
        } catch (const EWireError& e) {
            // A broken channel rethrows to Serve, which ends the connection.
            if (!channel.IsOpen()) throw;
            // The answer cannot travel (an automation object in it): say so instead.
            channel.Send(WireRaised{"EOleError", e.Message()}, idleDeadline());
        }
    }
}

}  // namespace qvn
