#pragma once
// The application server of an installation: started in the background on
// loopback, found again through the state file it leaves (process and port),
// and stopped. A state file whose process is gone, or is no qvserver, counts
// as no server.

#include <optional>
#include <string>
#include <sys/types.h>

#include "ShellInstallation.h"

namespace qvn {

struct TServerState {
    pid_t Pid = 0;
    int Port = 0;
};

class TServerProcess {
public:
    // program: the qvserver to start.
    TServerProcess(const TShellInstallation& installation, std::string program);

    // The server running for this installation, if any.
    std::optional<TServerState> Running() const;
    // Starts the server and waits until it accepts connections; raises with
    // the end of its log when it stops instead.
    TServerState Start() const;
    // False when none was running.
    bool Stop() const;
    // The server's last word on its stop: how many runs it handed back to the queue; empty when it said none.
    std::string StopSummary() const;

    // QVN_QVSERVER when set, else the qvserver of this build.
    static std::string DefaultProgram();

private:
    void WriteState(const TServerState& state) const;

    const TShellInstallation& installation_;
    std::string program_;
};

// Whether something accepts connections on 127.0.0.1:port.
bool AcceptsConnections(int port);
// The server of the installation, or an Exception telling to start one.
TServerState RequireRunningServer(const TShellInstallation& installation);

}  // namespace qvn
