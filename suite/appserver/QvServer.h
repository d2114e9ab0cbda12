#pragma once
// The application server: serves the server object under its name on a
// loopback port (another address only when the installation asks, and then
// with TLS); each connection logs in with its greeting and gets a session
// bound to that user, which ends when it closes. The sessions share a pool of
// database connections: each call borrows one and gives it back. Logins are
// checked a few at a time (LoginGate.h), and failed ones throttled and logged
// (LoginThrottle.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "LoginThrottle.h"
#include "SessionJobs.h"
#include "SessionUser.h"
#include "db/DatabasePool.h"
#include "remote/TcpDispatchServer.h"

namespace qvn {

class TLoginGate;

struct TQvServerConfig {
    std::string ConnectionString;  // the suite database (db/ConnectionString.h)
    int Port = 211;                // 0: a free port (tests)
    std::string ServerName = "RazariDavuzevO.dmReportCounter";
    TSessionJobsFactory Jobs;  // empty: no job queue
    std::string Address = "127.0.0.1";  // the IPv4 address listened on
    std::string ProgramFolder = {};     // the server programs GetFileList describes; empty: none
    // Database connections open at most, shared by every session (logins,
    // calls and job members); a call finding all in use waits up to
    // DatabaseWaitMs, then fails saying the database is busy.
    int DatabaseConnections = 10;
    int DatabaseWaitMs = 30'000;
    // TLS on every connection. An address other machines reach is refused
    // without it, unless InsecurePlaintext says the network is trusted.
    TTlsServerFiles Tls = {};
    bool InsecurePlaintext = false;
    // Greeting time, idle limit after login, connections greeted at once.
    TDispatchLimits Limits = {.IdleMs = 3'600'000};
    int PasswordChecks = 2;      // password checks at once
    int LoginQueueMs = 5'000;    // how long a login waits for its turn to be checked
    TLoginThrottleRules Throttle = {};
    std::function<int64_t()> NowMs = {};          // the throttle's clock; empty: SteadyMs
    std::function<void(const std::string&)> Log = {};  // refused logins; empty: the error output
};

class TQvServer {
public:
    // Raises when the port cannot be had or the database cannot be opened.
    explicit TQvServer(TQvServerConfig config);
    ~TQvServer();
    TQvServer(const TQvServer&) = delete;
    TQvServer& operator=(const TQvServer&) = delete;

    int Port() const;
    const TDatabasePool& Databases() const { return *databases_; }

private:
    // The user of a greeting's login, unless it is throttled, finds no turn
    // to be checked in time, or is wrong (each raises the refusal's text).
    TSessionUser CheckLogin(const TGreeting& greeting);
    void Log(const std::string& line) const;

    TQvServerConfig config_;
    std::unique_ptr<TDatabasePool> databases_;  // outlives the sessions that borrow from it
    std::unique_ptr<TLoginGate> gate_;
    std::unique_ptr<TLoginThrottle> throttle_;
    std::unique_ptr<TTcpDispatchServer> listener_;
};

}  // namespace qvn
