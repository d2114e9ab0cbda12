#pragma once
// The application server: serves the server object under its name on a
// loopback port (another address only when the installation asks: logins
// cross the socket in clear); each connection logs in with its greeting, gets a session
// bound to that user and a database connection of its own, and ends both when
// it closes.

#include <memory>
#include <string>

#include "SessionJobs.h"

namespace qvn {

class TTcpDispatchServer;

struct TQvServerConfig {
    std::string ConnectionString;  // the suite database (db/ConnectionString.h)
    int Port = 211;                // 0: a free port (tests)
    std::string ServerName = "RazariDavuzevO.dmReportCounter";
    TSessionJobsFactory Jobs;  // empty: no job queue
    std::string Address = "127.0.0.1";  // the IPv4 address listened on
    std::string ProgramFolder = {};     // the server programs GetFileList describes; empty: none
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
    TQvServerConfig config_;
    std::unique_ptr<TTcpDispatchServer> listener_;
};

}  // namespace qvn
