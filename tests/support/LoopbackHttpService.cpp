#include "support/LoopbackHttpService.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace qvn::test {

struct LoopbackHttpService::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    Reply reply;
    std::vector<Request> requests;
};

LoopbackHttpService::LoopbackHttpService() : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.server.Post(".*", [&s](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(s.mutex);
        s.requests.push_back({request.path, request.get_header_value("X-WebService-Method"),
                              request.get_header_value("Content-Type"), request.body});
        const Reply reply = s.reply;
        if (reply.WhileAnswering) reply.WhileAnswering();
        if (reply.Hold) s.released.wait_for(lock, std::chrono::seconds(30), [&s] { return s.stopping; });
        response.status = reply.Status;
        response.set_content(reply.Body, reply.ContentType.c_str());
    });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Stopping a server that has not started listening yet would not stop it.
    while (!s.server.is_running()) std::this_thread::yield();
}

LoopbackHttpService::~LoopbackHttpService()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->released.notify_all();
    state_->server.stop();
    state_->thread.join();
}

void LoopbackHttpService::Answer(Reply reply)
{
    std::lock_guard lock(state_->mutex);
    state_->reply = std::move(reply);
}

std::string LoopbackHttpService::Address() const { return "http://127.0.0.1:" + std::to_string(state_->port) + "/ws"; }

std::vector<LoopbackHttpService::Request> LoopbackHttpService::Requests() const
{
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

}  // namespace qvn::test
