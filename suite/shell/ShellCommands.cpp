/*
 * Runs one qvshell command: it parses the command line against a fixed syntax table, then
 * dispatches to the handler for init, serve, stop, jobs, run or open. Handlers find the
 * installation from an argument, --home or the environment, and write their results to the output
 * stream. A parse error prints the reason and the usage and answers 2; an exception from a handler
 * prints one line and answers 1.
 */
#include "ShellCommands.h"

#include <chrono>
#include <csignal>
#include <map>
#include <ostream>
#include <thread>

#include "InstallationSetup.h"
#include "JobListing.h"
#include "ProgramRun.h"
#include "ServerProcess.h"
#include "ShellArguments.h"
#include "ShellInstallation.h"
#include "db/Database.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

// Kept apart from status 1, which a command that failed after its arguments were accepted answers.
constexpr int kUsageError = 2;

// Set only by the signal handler and read by the jobs --watch loop; volatile sig_atomic_t is the
// type a handler may write.
volatile std::sig_atomic_t watchStopped = 0;
void StopWatching(int) { watchStopped = 1; }

const std::map<std::string, TCommandSyntax>& Commands()
{
    // Each entry is {options with a value, flags, the most positional arguments}; "init" and "run"
    // each take one positional argument.
    static const std::map<std::string, TCommandSyntax> commands = {
        {"init", {{"home", "port"}, {}, 1}},
        {"serve", {{"home"}, {}, 0}},
        {"stop", {{"home"}, {}, 0}},
        {"jobs", {{"home", "user"}, {"watch"}, 0}},
        {"run", {{"home", "scheme", "set", "mode"}, {"direct"}, 1}},
        {"open", {{"home"}, {}, 1}},
    };
    return commands;
}

void PrintUsage(std::ostream& err)
{
    err << "usage: qvshell init [DIR] [--port N]\n"
           "       qvshell serve | stop [--home DIR]\n"
           "       qvshell run PROGRAM [--scheme NAME] [--set NAME=VALUE ...] [--mode now|queue|at:YYYY-MM-DD HH:MM]\n"
           "                           [--direct] [--home DIR]\n"
           "       qvshell jobs [--user U] [--watch] [--home DIR]\n"
           "       qvshell open PROGRAM [--home DIR]\n"
           "The installation is --home DIR, else $QVN_HOME, else $XDG_DATA_HOME/qvn (~/.local/share/qvn).\n";
}

// given, the positional DIR of init, beats --home, which beats the default from the environment.
TShellInstallation InstallationOf(const TShellArguments& args, const std::string& given = "")
{
    if (!given.empty()) return TShellInstallation(given);
    if (args.Has("home")) return TShellInstallation(args.Value("home"));
    return TShellInstallation(TShellInstallation::DefaultRoot(TShellInstallation::ProcessEnvironment()));
}

int WholeNumber(const std::string& text, const std::string& option, int low, int high)
{
    size_t used = 0;
    // Starts below low, so text that stoi cannot read fails the range check below.
    int value = low - 1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    // used short of the text's length catches trailing characters, as in "80x"; for example "8080"
    // with 0..65535 passes and "70000" fails.
    if (used != text.size() || value < low || value > high)
        throw Exception("--" + option + " must be a number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

int Init(const TShellArguments& args, TShellIo& io)
{
    const TShellInstallation installation = InstallationOf(args, args.Positional.empty() ? "" : args.Positional[0]);
    TSetupOptions options;
    if (args.Has("port")) options.Port = WholeNumber(args.Value("port"), "port", 0, 65535);
    for (const std::string& line : SetUpInstallation(installation, TSetupSources::OfThisBuild(), options))
        io.Out << line << '\n';
    return 0;
}

int Serve(const TShellArguments& args, TShellIo& io)
{
    const TShellInstallation installation = InstallationOf(args);
    installation.RequireSetUp();
    const TServerProcess server(installation, TServerProcess::DefaultProgram());
    // A server that already runs is reported and left alone, so serve can be repeated safely.
    if (const auto running = server.Running()) {
        io.Out << "qvserver is running for " << installation.Root() << " on 127.0.0.1:" << running->Port << " (process "
               << running->Pid << ")\n";
        return 0;
    }
    const TServerState started = server.Start();
    io.Out << "qvserver started for " << installation.Root() << " on 127.0.0.1:" << started.Port << " (process "
           << started.Pid << "; log " << installation.ServerLogFile() << ")\n";
    return 0;
}

int Stop(const TShellArguments& args, TShellIo& io)
{
    const TShellInstallation installation = InstallationOf(args);
    const TServerProcess server(installation, TServerProcess::DefaultProgram());
    // stop needs no set-up installation: with no server it only clears a stale state file and
    // reports so.
    if (server.Stop()) {
        io.Out << "qvserver of " << installation.Root() << " stopped\n";
        if (const std::string summary = server.StopSummary(); !summary.empty()) io.Out << summary << '\n';
    }
    else
        io.Out << "no qvserver was running for " << installation.Root() << '\n';
    return 0;
}

int Jobs(const TShellArguments& args, TShellIo& io)
{
    const TShellInstallation installation = InstallationOf(args);
    installation.RequireSetUp();
    const TShellLogin login = installation.Login();
    // Without --user the listing is the sample login's user.
    const std::string user = args.Value("user", login.User);
    auto db = OpenDatabase(installation.DatabaseConnection());
    std::vector<std::string> shown;
    const bool watch = args.Has("watch");
    if (watch) {
        // With --watch, Ctrl-C or SIGTERM only ends the loop below, so the command still returns
        // 0.
        std::signal(SIGINT, StopWatching);
        std::signal(SIGTERM, StopWatching);
    }
    do {
        std::vector<std::string> lines = JobListingLines(*db, login.CompanyCode, user);
        // The listing is printed again only when it changed; a "--" line separates it from the one
        // shown before. An empty first listing prints nothing.
        if (lines != shown) {
            if (watch && !shown.empty()) io.Out << "--\n";
            for (const std::string& line : lines) io.Out << io.Text.Out(line) << '\n';
            io.Out.flush();
            shown = std::move(lines);
        }
        if (watch) std::this_thread::sleep_for(std::chrono::seconds(1));
    } while (watch && !watchStopped);
    return 0;
}

int Run(const TShellArguments& args, TShellIo& io)
{
    if (args.Positional.empty()) throw Exception("Name the program to run, e.g. qvshell run VKLB58");
    const TShellInstallation installation = InstallationOf(args);
    TProgramRunRequest request;
    request.ProgramID = args.Positional[0];
    request.Scheme = args.Value("scheme");
    request.Values = args.Values("set");
    // Without --mode the program runs at once.
    request.Mode = args.Value("mode", "now");
    request.Direct = args.Has("direct");
    return RunProgram(installation, request, io);
}

int Open(const TShellArguments& args, TShellIo& io)
{
    if (args.Positional.empty()) throw Exception("Name the program to open, e.g. qvshell open VKLB58");
    return OpenProgram(InstallationOf(args), args.Positional[0], io);
}

}  // namespace

int RunShellCommand(const std::vector<std::string>& args, TShellIo& io)
{
    TShellArguments parsed;
    try {
        parsed = ParseShellArguments(args, Commands());
    } catch (const Exception& e) {
        io.Err << "qvshell: " << io.Text.Out(e.Message()) << '\n';
        PrintUsage(io.Err);
        return kUsageError;
    }
    try {
        if (parsed.Command == "init") return Init(parsed, io);
        if (parsed.Command == "serve") return Serve(parsed, io);
        if (parsed.Command == "stop") return Stop(parsed, io);
        if (parsed.Command == "jobs") return Jobs(parsed, io);
        if (parsed.Command == "run") return Run(parsed, io);
        // The parser accepted only the table's commands, so whatever is left here is open.
        return Open(parsed, io);
    } catch (const std::exception& e) {
        io.Err << "qvshell: " << io.Text.Out(e.what()) << '\n';
        return 1;
    }
}

}  // namespace qvn
