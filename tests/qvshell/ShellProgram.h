#pragma once
// The qvshell program run as a person or a script runs it: arguments, no
// terminal on its input, its exit status and both outputs.

#include <string>
#include <vector>

namespace qvn::test {

struct ShellOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs qvshell with the arguments; --home home is added when home is not empty.
ShellOutcome RunQvshell(const std::vector<std::string>& args, const std::string& home = "");

}  // namespace qvn::test
