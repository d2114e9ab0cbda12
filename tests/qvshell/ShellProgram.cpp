/*
 * Runs the qvshell program through std::system, with each argument single-quoted for the shell and
 * input from /dev/null. Standard output and error go to files in a scratch folder and are read
 * back into the outcome. The status is the program's exit code, or -1 when it did not exit
 * normally, such as when a signal ended it.
 */
#include "ShellProgram.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace qvn::test {

namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    // A quote inside ends the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ContentOf(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

ShellOutcome RunQvshell(const std::vector<std::string>& args, const std::string& home)
{
    TempDir outputs;
    std::string command = Quoted(QVN_QVSHELL_PROGRAM);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    if (!home.empty()) command += " --home " + Quoted(home);
    command += " </dev/null >" + Quoted(outputs.Folder() + "out") + " 2>" + Quoted(outputs.Folder() + "err");
    const int raw = std::system(command.c_str());
    ShellOutcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = ContentOf(outputs.Folder() + "out");
    outcome.err = ContentOf(outputs.Folder() + "err");
    return outcome;
}

}  // namespace qvn::test
