#pragma once
// The command line of qvshell: a command, its positional arguments and its
// options ("--name value", "--name=value", or a flag "--name"). Options
// that may be given more than once (--set) keep every value in order.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qvn {

struct TShellArguments {
    std::string Command;
    std::vector<std::string> Positional;
    std::multimap<std::string, std::string> Options;

    bool Has(const std::string& name) const { return Options.count(name) != 0; }
    // The last value given, or fallback.
    std::string Value(const std::string& name, const std::string& fallback = "") const;
    std::vector<std::string> Values(const std::string& name) const;
};

// What each command takes: options with a value, and flags.
struct TCommandSyntax {
    std::set<std::string> ValueOptions;
    std::set<std::string> Flags;
    size_t MaxPositional = 0;
};

// Raises Exception with a one-line reason for an unknown command or option,
// a missing value or too many arguments.
TShellArguments ParseShellArguments(const std::vector<std::string>& args,
                                    const std::map<std::string, TCommandSyntax>& commands);

}  // namespace qvn
