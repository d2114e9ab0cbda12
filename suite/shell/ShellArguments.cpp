/*
 * Parses a qvshell command line against a table of command syntaxes into the command, its
 * positional arguments and a multimap of options. Value and Values read that multimap, whose equal
 * keys keep the order they were given in.
 */
#include "ShellArguments.h"

#include "platform/Exceptions.h"

namespace qvn {

std::string TShellArguments::Value(const std::string& name, const std::string& fallback) const
{
    // A multimap keeps equal keys in insertion order, so the element before range.second is the
    // value given last.
    const auto range = Options.equal_range(name);
    return range.first == range.second ? fallback : std::prev(range.second)->second;
}

std::vector<std::string> TShellArguments::Values(const std::string& name) const
{
    std::vector<std::string> values;
    for (auto [it, end] = Options.equal_range(name); it != end; ++it) values.push_back(it->second);
    return values;
}

TShellArguments ParseShellArguments(const std::vector<std::string>& args,
                                    const std::map<std::string, TCommandSyntax>& commands)
{
    TShellArguments parsed;
    if (args.empty()) throw Exception("No command given");
    parsed.Command = args[0];
    const auto found = commands.find(parsed.Command);
    if (found == commands.end()) throw Exception("Unknown command \"" + parsed.Command + "\"");
    const TCommandSyntax& syntax = found->second;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything not starting with "--", and a bare "--", is taken as a positional argument.
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            parsed.Positional.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        // The name ends at the first '=', so "--set=A=B" gives the name "set" and the value "A=B".
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (syntax.Flags.count(name) != 0) {
            if (equals != std::string::npos) throw Exception("--" + name + " takes no value");
            parsed.Options.emplace(name, "");
        } else if (syntax.ValueOptions.count(name) != 0) {
            if (equals != std::string::npos) {
                parsed.Options.emplace(name, arg.substr(equals + 1));
            } else {
                // The next argument is taken as the value even when it starts with "--", so
                // "--scheme --direct" makes "--direct" the scheme name.
                if (i + 1 >= args.size()) throw Exception("--" + name + " needs a value");
                parsed.Options.emplace(name, args[++i]);
            }
        } else {
            throw Exception("Unknown option --" + name + " for " + parsed.Command);
        }
    }
    // Counted after all arguments are read; the message names the last positional one.
    if (parsed.Positional.size() > syntax.MaxPositional)
        throw Exception("Too many arguments for " + parsed.Command + ": " + parsed.Positional.back());
    return parsed;
}

}  // namespace qvn
