#pragma once
// The commands of qvshell. Each answers the exit status; an error is one
// line on the error output that names what to do.

#include <iosfwd>
#include <string>
#include <vector>

#include "TerminalText.h"

namespace qvn {

struct TShellIo {
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    bool Interactive;  // a person types on In
    TTerminalText Text;
};

// args: the command line after the program name.
int RunShellCommand(const std::vector<std::string>& args, TShellIo& io);

}  // namespace qvn
