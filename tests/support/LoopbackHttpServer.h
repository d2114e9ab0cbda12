#pragma once
// An HTTP server on the loopback interface for tests: it listens on a thread
// of its own from construction to destruction, and one function answers
// every request of one method. That function runs on the server's thread
// holding the server's lock, so what it reads and records is shared safely
// with a test that takes Lock(). An answer it holds is sent only when the
// server stops, so a client's time limit runs out first.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
}

namespace qvn::test {

class LoopbackHttpServer {
public:
    struct Answer {
        int Status = 200;
        std::string Body;
        std::string ContentType;
        bool Hold = false;
    };
    enum class Method { Get, Post };
    using Responder = std::function<Answer(const httplib::Request&)>;

    LoopbackHttpServer(Method method, Responder respond);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Origin() const;
    // The lock the responder runs under.
    std::unique_lock<std::mutex> Lock() const;

    // An origin where nothing listens (a loopback port that was just given back).
    static std::string UnreachableOrigin();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qvn::test
