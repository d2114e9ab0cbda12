#pragma once
// An update server on the loopback interface for the download tests: it
// answers GET requests for the paths it was given (404 for any other) and
// records every path asked for. A held answer is sent only when the server
// stops, so a client's time limit runs out first.

#include <memory>
#include <string>
#include <vector>

namespace qvn::test {

class LoopbackUpdateServer {
public:
    struct Answer {
        int Status = 200;
        std::string Body;
        bool Hold = false;
    };

    LoopbackUpdateServer();
    ~LoopbackUpdateServer();
    LoopbackUpdateServer(const LoopbackUpdateServer&) = delete;
    LoopbackUpdateServer& operator=(const LoopbackUpdateServer&) = delete;

    // Path as requested (percent-escapes decoded), "/update/..." for a file below BaseUrl().
    void Serve(const std::string& path, Answer answer);
    void Forget(const std::string& path);
    // "http://127.0.0.1:<port>/update/"
    std::string BaseUrl() const;
    std::vector<std::string> RequestedPaths() const;

    // An address where nothing listens (a port that was just given back).
    static std::string UnreachableUrl();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qvn::test
