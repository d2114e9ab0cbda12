#pragma once
// The application server: serves the server object under its name on a
// loopback port (another address only when the installation asks: logins
// cross the socket in clear); each connection logs in with its greeting, gets a session
// bound to that user and a database connection of its own, and ends both when
// it closes. Logins are checked a few at a time (LoginGate.h), and failed
// ones throttled and logged (LoginThrottle.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "LoginThrottle.h"
#include "SessionJobs.h"
#include "SessionUser.h"
#include "remote/TcpDispatchServer.h"

namespace qvn {

class TDatabase;
class TLoginGate;

struct TQvServerConfig {
    std::string ConnectionString;  // the suite database (db/ConnectionString.h)
    int Port = 211;                // 0: a free port (tests)
    std::string ServerName = "RazariDavuzevO.dmReportCounter";
    TSessionJobsFactory Jobs;  // empty: no job queue
    std::string Address = "127.0.0.1";  // the IPv4 address listened on
    std::string ProgramFolder = {};     // the server programs GetFileList describes; empty: none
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

private:
    // The user of a greeting's login, unless it is throttled, finds no turn
    // to be checked in time, or is wrong (each raises the refusal's text).
    TSessionUser CheckLogin(TDatabase& db, const TGreeting& greeting);
    void Log(const std::string& line) const;

    TQvServerConfig config_;
    std::unique_ptr<TLoginGate> gate_;
    std::unique_ptr<TLoginThrottle> throttle_;
    std::unique_ptr<TTcpDispatchServer> listener_;
};

}  // namespace qvn
