#pragma once
// A web service on the loopback interface for the tests of web-service
// calls: it answers every POST with the reply it was given and records what
// it received. A held reply is sent only when the service stops, so a
// client's time limit runs out first.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qvn::test {

class LoopbackHttpService {
public:
    struct Request {
        std::string Path;
        std::string Method;  // the X-WebService-Method header
        std::string ContentType;
        std::string Body;
    };
    struct Reply {
        Reply(int status = 200, std::string body = {}, std::string contentType = "text/xml; charset=UTF-8",
              bool hold = false)
            : Status(status), Body(std::move(body)), ContentType(std::move(contentType)), Hold(hold) {}
        int Status = 200;
        std::string Body;
        std::string ContentType;
        bool Hold = false;
        // Runs on the service's thread while the client waits for the reply.
        std::function<void()> WhileAnswering;
    };

    LoopbackHttpService();
    ~LoopbackHttpService();
    LoopbackHttpService(const LoopbackHttpService&) = delete;
    LoopbackHttpService& operator=(const LoopbackHttpService&) = delete;

    void Answer(Reply reply);
    // "http://127.0.0.1:<port>/ws"
    std::string Address() const;
    std::vector<Request> Requests() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qvn::test
