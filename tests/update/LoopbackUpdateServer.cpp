/*
 * Answers GET requests through a LoopbackHttpServer from a map of path to Answer, recording each
 * requested path and giving 404 to paths not in the map. Serve, Forget and RequestedPaths hold the
 * server's lock while they touch the map or the record. State sits behind a unique_ptr, which
 * keeps httplib out of the header.
 */
#include "update/LoopbackUpdateServer.h"

#include <httplib.h>

#include <map>

#include "support/LoopbackHttpServer.h"

namespace qvn::test {

struct LoopbackUpdateServer::State {
    LoopbackHttpServer::Answer Respond(const httplib::Request& request)
    {
        // The path is recorded before the lookup, so requests that get 404 also show in
        // RequestedPaths.
        requested.push_back(request.path);
        const auto found = answers.find(request.path);
        const Answer answer = found != answers.end() ? found->second : Answer{404, "not here"};
        // Every answer, 404 included, goes out as application/zip.
        return {answer.Status, answer.Body, "application/zip", answer.Hold};
    }

    std::map<std::string, Answer> answers;
    std::vector<std::string> requested;
    // Last: it stops, and its thread ends, before what it answers from goes.
    LoopbackHttpServer server{LoopbackHttpServer::Method::Get,
                              [this](const httplib::Request& request) { return Respond(request); }};
};

LoopbackUpdateServer::LoopbackUpdateServer() : state_(std::make_unique<State>()) {}

// Defaulted here, where State is complete, because the unique_ptr must be able to destroy it.
LoopbackUpdateServer::~LoopbackUpdateServer() = default;

void LoopbackUpdateServer::Serve(const std::string& path, Answer answer)
{
    const auto lock = state_->server.Lock();
    state_->answers[path] = std::move(answer);
}

void LoopbackUpdateServer::Forget(const std::string& path)
{
    const auto lock = state_->server.Lock();
    state_->answers.erase(path);
}

std::string LoopbackUpdateServer::BaseUrl() const { return state_->server.Origin() + "/update/"; }

std::vector<std::string> LoopbackUpdateServer::RequestedPaths() const
{
    const auto lock = state_->server.Lock();
    return state_->requested;
}

std::string LoopbackUpdateServer::UnreachableUrl() { return LoopbackHttpServer::UnreachableOrigin() + "/update/"; }

}  // namespace qvn::test
