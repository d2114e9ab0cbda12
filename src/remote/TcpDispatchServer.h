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
//
// Nothing a connection sends is trusted before its greeting is answered, so
// what it may cost until then is bounded (TDispatchLimits): the greeting is
// read with a small limit and its kind checked before it is decoded; only so
// many connections are greeted at once, in all and from one address, and
// the others wait their turn (their greeting time running) in a queue that
// is itself bounded; a Welcome is sent only while the client still waits
// for it.

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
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

// Milliseconds on the steady clock every deadline of the wire is counted on.
int64_t SteadyMs();

// What a session factory is asked with: the greeting's login, where the
// connection comes from, and by when the greeting must be answered (SteadyMs).
struct TGreeting {
    const WireLogin& Login;
    std::string PeerAddress;
    int64_t DeadlineMs = 0;
};

using TSessionFactory = std::function<DispatchPtr(const WireLogin& login)>;
using TGreetingFactory = std::function<DispatchPtr(const TGreeting& greeting)>;

struct TDispatchLimits {
    int GreetingMs = 10'000;  // from accepting a connection to answering its greeting
    int IdleMs = 0;           // after the greeting: a connection that sends no call for so long is closed; 0: never
    int MaxGreeting = 64;     // connections greeted at once, in all
    int MaxGreetingPerAddress = 16;
    // Accepted connections waiting for their turn to be greeted. Beyond
    // MaxWaiting the server accepts no more until the queue shortens (the
    // system's backlog holds them); beyond MaxWaitingPerAddress a connection
    // from that address is closed at once.
    int MaxWaiting = 1024;
    int MaxWaitingPerAddress = 256;
};

struct TDispatchServerOptions {
    int Port = 0;  // 0: a free port, see Port()
    std::string Address = "127.0.0.1";
    TDispatchLimits Limits;
    TTlsServerFiles Tls;
};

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
    // One object per connection, with where it comes from and every limit.
    TTcpDispatchServer(std::string serverName, TGreetingFactory sessions, TDispatchServerOptions options);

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
        std::string address;
        int64_t deadlineMs = 0;  // of the greeting
        std::thread thread;
        bool finished = false;  // under mutex_
    };
    // An accepted connection waiting for its turn to be greeted.
    struct Waiting {
        int socket = -1;
        std::string address;
        int64_t deadlineMs = 0;
    };
    void AcceptNext();                               // in the listener's thread
    void Accepted(int socket, std::string address);  // under mutex_
    void AdmitWaiting();                             // under mutex_
    void LeaveGreeting(const std::string& address);
    void JoinFinishedSessions();  // under mutex_
    void Serve(Session& session);
    // False when the client did not begin with TLS (and was told so).
    bool StartTls(TFrameChannel& channel, int64_t deadlineMs);
    DispatchPtr Greet(TFrameChannel& channel, const Session& session);
    void AnswerCalls(TFrameChannel& channel, Dispatch& server);

    std::string serverName_;
    TGreetingFactory makeSession_;
    TDispatchLimits limits_;
    std::shared_ptr<TTlsContext> tls_;  // null: plain text
    std::unique_ptr<Listener> listener_;
    int port_ = 0;
    std::mutex mutex_;
    std::list<Session> sessions_;
    std::deque<Waiting> waiting_;
    std::map<std::string, int> waitingFrom_;   // per address, entries above zero only
    std::map<std::string, int> greetingFrom_;  // per address, entries above zero only
    int greeting_ = 0;
    bool acceptPaused_ = false;
    bool stopping_ = false;
    std::thread acceptor_;
};

}  // namespace qvn
