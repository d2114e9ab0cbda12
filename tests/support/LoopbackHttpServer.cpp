/*
 * Keeps the server state behind a pointer, so the handler and the listening thread refer to one
 * fixed object. The constructor registers a single handler for every path, binds a free loopback
 * port, starts listening on its own thread and waits until the server runs. The destructor
 * releases held answers, stops the server and joins the thread, in that order.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <thread>
#include <utility>

namespace qvn::test {

// The mutex serialises responder calls with a test's Lock(); stopping and released free held
// answers.
struct LoopbackHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
};

LoopbackHttpServer::LoopbackHttpServer(Method method, Responder respond) : state_(std::make_unique<State>())
{
    State& s = *state_;
    auto handle = [&s, respond = std::move(respond)](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(s.mutex);
        const Answer answer = respond(request);
        // wait_for gives up the lock while waiting, so other requests and Lock() can proceed; the
        // held answer goes out once stopping is set or after 30 seconds.
        if (answer.Hold) s.released.wait_for(lock, std::chrono::seconds(30), [&s] { return s.stopping; });
        response.status = answer.Status;
        response.set_content(answer.Body, answer.ContentType.c_str());
    };
    // The pattern ".*" matches every path, so one handler answers all requests of the method.
    if (method == Method::Get)
        s.server.Get(".*", std::move(handle));
    else
        s.server.Post(".*", std::move(handle));
    // The port the server was bound to, which Origin reports.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Stopping a server that has not started listening yet would not stop it.
    while (!s.server.is_running()) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard lock(state_->mutex);
        // Set under the lock so a handler checking its wait predicate cannot miss it.
        state_->stopping = true;
    }
    // Held handlers are woken before the server is stopped and its thread joined.
    state_->released.notify_all();
    state_->server.stop();
    state_->thread.join();
}

std::string LoopbackHttpServer::Origin() const { return "http://127.0.0.1:" + std::to_string(state_->port); }

std::unique_lock<std::mutex> LoopbackHttpServer::Lock() const { return std::unique_lock(state_->mutex); }

std::string LoopbackHttpServer::UnreachableOrigin()
{
    // A port bound and closed again without listening: connections are refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 in the address lets the kernel choose a free port, which getsockname then reports.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Used only when the socket, bind or getsockname fails.
    int port = 9;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace qvn::test
