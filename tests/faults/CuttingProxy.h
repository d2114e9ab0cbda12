#pragma once
// A TCP proxy on a loopback port in front of the PostgreSQL test cluster's
// socket that can cut one connection at the worst moment of a commit:
//  - WithholdCommit: the statements before the COMMIT reach the server, the
//    COMMIT never does; the answers that came are passed on, then the
//    connection is cut (the client must not take the statement as done);
//  - SwallowCommitAnswer: the COMMIT reaches the server and takes effect,
//    its answer never reaches the client (the client must not take it as
//    not done).
// Each cut happens once, on the next COMMIT after Arm; then it passes bytes.

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace qvn::test {

enum class TCut { None, WithholdCommit, SwallowCommitAnswer };

class CuttingProxy {
public:
    explicit CuttingProxy(std::string unixSocketPath);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy&) = delete;
    CuttingProxy& operator=(const CuttingProxy&) = delete;

    int Port() const { return port_; }
    void Arm(TCut cut) { armed_ = cut; }
    // The cuts made so far.
    int Cuts() const { return cuts_; }

private:
    void Accept();
    void Relay(int client);
    std::string target_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<TCut> armed_{TCut::None};
    std::atomic<int> cuts_{0};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::list<std::thread> relays_;
    std::thread acceptor_;
};

// The socket of the cluster a PostgreSQL connection string of the test cluster names (its host= folder).
std::string ClusterSocket(const std::string& connectionString);
// The same connection string, reaching the cluster through 127.0.0.1:port.
std::string ThroughPort(const std::string& connectionString, int port);

}  // namespace qvn::test
