#pragma once
// `qvshell run` and `qvshell open`: a program of the installation started as
// the suite's shell starts it. The shell logs the sample user in (the TCP
// transport carries the login), loads the program's module, creates the
// server manager by its class name, hands the controller the server and the
// host array and calls InitForm. `run` then gives the form its values and
// run mode through the run-parameter entry, which submits the job (or runs it
// directly), and follows the job to its end; `open` shows the form in a window.

#include <string>
#include <vector>

#include "ShellCommands.h"
#include "ShellInstallation.h"

namespace qvn {

struct TProgramRunRequest {
    std::string ProgramID;
    std::string Scheme;               // empty: none
    std::vector<std::string> Values;  // NAME=VALUE
    std::string Mode = "now";         // now, queue, at:YYYY-MM-DD HH:MM
    bool Direct = false;              // run at once through the form, not through the queue
};

// 0 only when the job ended well.
int RunProgram(const TShellInstallation& installation, const TProgramRunRequest& request, TShellIo& io);
int OpenProgram(const TShellInstallation& installation, const std::string& programID, TShellIo& io);

}  // namespace qvn
