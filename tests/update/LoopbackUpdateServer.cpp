#include "update/LoopbackUpdateServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace qvn::test {

struct LoopbackUpdateServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, Answer> answers;
    std::vector<std::string> requested;
};

LoopbackUpdateServer::LoopbackUpdateServer() : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.server.Get(".*", [&s](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(s.mutex);
        s.requested.push_back(request.path);
        const auto found = s.answers.find(request.path);
        const Answer answer = found != s.answers.end() ? found->second : Answer{404, "not here"};
        if (answer.Hold) s.released.wait_for(lock, std::chrono::seconds(30), [&s] { return s.stopping; });
        response.status = answer.Status;
        response.set_content(answer.Body, "application/zip");
    });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Stopping a server that has not started listening yet would not stop it.
    while (!s.server.is_running()) std::this_thread::yield();
}

LoopbackUpdateServer::~LoopbackUpdateServer()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->released.notify_all();
    state_->server.stop();
    state_->thread.join();
}

void LoopbackUpdateServer::Serve(const std::string& path, Answer answer)
{
    std::lock_guard lock(state_->mutex);
    state_->answers[path] = std::move(answer);
}

void LoopbackUpdateServer::Forget(const std::string& path)
{
    std::lock_guard lock(state_->mutex);
    state_->answers.erase(path);
}

std::string LoopbackUpdateServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(state_->port) + "/update/";
}

std::vector<std::string> LoopbackUpdateServer::RequestedPaths() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requested;
}

std::string LoopbackUpdateServer::UnreachableUrl()
{
    // A port bound and closed again without listening: connections are refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 9;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/update/";
}

}  // namespace qvn::test
