#pragma once
// The application server: serves the server object under its name on a
// loopback port (another address only when the installation asks); each
// connection logs in with its greeting and gets a session bound to that user,
// which ends when it closes. The sessions share a pool of database
// connections: each call borrows one and gives it back.

#include <memory>
#include <string>

#include "SessionJobs.h"
#include "db/DatabasePool.h"
#include "remote/TcpDispatchServer.h"

namespace qvn {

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
};

class TQvServer {
public:
    // Raises when the port cannot be had, the database cannot be opened, the
    // TLS files cannot be used, or the address is not loopback and neither
    // TLS nor InsecurePlaintext is given.
    explicit TQvServer(TQvServerConfig config);
    ~TQvServer();
    TQvServer(const TQvServer&) = delete;
    TQvServer& operator=(const TQvServer&) = delete;

    int Port() const;
    const TDatabasePool& Databases() const { return *databases_; }

private:
    TQvServerConfig config_;
    std::unique_ptr<TDatabasePool> databases_;  // outlives the sessions that borrow from it
    std::unique_ptr<TTcpDispatchServer> listener_;
};

}  // namespace qvn
