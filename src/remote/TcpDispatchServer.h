#pragma once
// The server side of the wire protocol: listens on a loopback port and serves
// one Dispatch object under its server name to every connection that greets
// it by that name. Each connection has its own thread; calls on one connection
// run in order, calls of different connections may run at the same time, so
// the object must allow that. A remote exception goes back with its class and
// message; a frame that breaks the rules, a greeting not given in time or a
// client that goes away ends that connection only.
//
// A server that binds each connection to its user gives a session factory
// instead of one object: it is asked, with the greeting's login, for the object
// that serves that connection, and whatever it raises refuses the greeting
// with the exception's message.
//
// With a certificate and key (TTlsServerFiles) every connection is TLS from
// its first byte; a client that begins in plain text is refused, in plain
// text, with a message that says so.

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Dispatch.h"

namespace qvn {

class TFrameChannel;
class TTlsContext;

struct WireLogin;

// The server's certificate (PEM, the chain up to its authority) and private
// key. Both empty: no TLS.
struct TTlsServerFiles {
    std::string CertificateFile;
    std::string KeyFile;
    bool Given() const { return !CertificateFile.empty() || !KeyFile.empty(); }
};

using TSessionFactory = std::function<DispatchPtr(const WireLogin& login)>;

class TTcpDispatchServer {
public:
    // Listens on address:port (an IPv4 address, loopback unless the caller
    // chose otherwise; port 0 = a free port, see Port()). Raises EWireError
    // when the address is none, the port cannot be had, or the TLS files
    // cannot be used. A connection that has not made its TLS handshake, or
    // then not greeted, within greetingMs milliseconds each is closed.
    TTcpDispatchServer(std::string serverName, DispatchPtr server, int port = 0, int greetingMs = 10'000,
                       const std::string& address = kLoopbackAddress, const TTlsServerFiles& tls = {});
    // One object per connection, made by sessions (see above).
    TTcpDispatchServer(std::string serverName, TSessionFactory sessions, int port = 0, int greetingMs = 10'000,
                       const std::string& address = kLoopbackAddress, const TTlsServerFiles& tls = {});

    static constexpr const char* kLoopbackAddress = "127.0.0.1";
    // Whether an IPv4 address is one of this machine's loopback addresses
    // (127.0.0.0/8), which no other machine reaches.
    static bool IsLoopback(const std::string& address);
    // Stops listening, closes every connection and waits for their threads
    // (a call running in the object is waited for).
    ~TTcpDispatchServer();
    TTcpDispatchServer(const TTcpDispatchServer&) = delete;
    TTcpDispatchServer& operator=(const TTcpDispatchServer&) = delete;

    int Port() const { return port_; }

private:
    struct Listener;
    struct Session {
        std::unique_ptr<TFrameChannel> channel;
        std::thread thread;
        bool finished = false;  // under mutex_
    };
    void AcceptLoop();
    void JoinFinishedSessions();  // under mutex_
    void Serve(Session& session);
    // False when the client did not begin with TLS (and was told so).
    bool StartTls(TFrameChannel& channel);
    DispatchPtr Greet(TFrameChannel& channel);
    void AnswerCalls(TFrameChannel& channel, Dispatch& server);

    std::string serverName_;
    TSessionFactory makeSession_;
    int greetingMs_;
    std::shared_ptr<TTlsContext> tls_;  // null: plain text
    std::unique_ptr<Listener> listener_;
    int port_ = 0;
    std::mutex mutex_;
    std::list<Session> sessions_;
    bool stopping_ = false;
    std::thread acceptor_;
};

}  // namespace qvn
