/*
 * Wraps a loopback POST server whose responder records each request and answers from the current
 * reply. Answer and Requests take the server's lock, so they never overlap a responder call.
 */
#include "support/LoopbackHttpService.h"

#include <httplib.h>

#include "support/LoopbackHttpServer.h"

namespace qvn::test {

struct LoopbackHttpService::State {
    LoopbackHttpServer::Answer Respond(const httplib::Request& request)
    {
        // A header the request lacks is recorded as an empty string.
        requests.push_back({request.path, request.get_header_value("X-WebService-Method"),
                            request.get_header_value("Content-Type"), request.body});
        // The responder runs under the server's lock, so WhileAnswering must not call Answer or
        // Requests, which take that same lock.
        const Reply answer = reply;
        if (answer.WhileAnswering) answer.WhileAnswering();
        return {answer.Status, answer.Body, answer.ContentType, answer.Hold};
    }

    Reply reply;
    std::vector<Request> requests;
    // Last: it stops, and its thread ends, before what it answers from goes.
    LoopbackHttpServer server{LoopbackHttpServer::Method::Post,
                              [this](const httplib::Request& request) { return Respond(request); }};
};

LoopbackHttpService::LoopbackHttpService() : state_(std::make_unique<State>()) {}

LoopbackHttpService::~LoopbackHttpService() = default;

void LoopbackHttpService::Answer(Reply reply)
{
    const auto lock = state_->server.Lock();
    state_->reply = std::move(reply);
}

// The server answers every path; "/ws" is only the path clients are given.
std::string LoopbackHttpService::Address() const { return state_->server.Origin() + "/ws"; }

std::vector<LoopbackHttpService::Request> LoopbackHttpService::Requests() const
{
    const auto lock = state_->server.Lock();
    return state_->requests;
}

}  // namespace qvn::test
