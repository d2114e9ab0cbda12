/*
 * Carries out the run and open commands through a TProgramSession. RunProgram turns the command
 * line into TRunValues and starts the session with a terminal dialog host. It lays the command
 * values over a named scheme, passes them through SetParams, reads the ticket from the controller
 * and follows the job with FollowJob until it ends. When Qt is built in, OpenProgram checks for a
 * display, shows the form in a window and, once the window closes, reports any ticket the form
 * left. Each database use opens its own connection from the installation.
 */
#include "ProgramRun.h"

#include <cstdlib>
#include <ostream>

#include "DisplayCheck.h"
#include "JobFollower.h"
#include "JobListing.h"
#include "JobStore.h"
#include "ProgramSession.h"
#include "RunValues.h"
#include "SchemeStore.h"
#include "TerminalDialogHost.h"
#include "db/Database.h"
#include "platform/Exceptions.h"
#include "vcl/Application.h"

#ifdef QVN_SHELL_HAS_QT
#include "gui/qt/Run.h"
#endif

namespace qvn {

namespace {

// Run-parameter modes: 1 submits through OK, 5 runs at once.
constexpr int kSubmitMode = 1;
constexpr int kDirectRunMode = 5;

void AddScheme(TRunValues& values, const TShellInstallation& installation, const TShellLogin& login,
               const std::string& programID, const std::string& name)
{
    // The user's schemes of this program are searched by exact name. The names seen are collected
    // for the error raised when none matches.
    auto db = OpenDatabase(installation.DatabaseConnection());
    std::string known;
    for (const TSchemeRecord& scheme : TSchemeStore(*db).List(login.User, programID)) {
        if (scheme.Name == name) {
            values.AddScheme(scheme);
            return;
        }
        known += (known.empty() ? "" : ", ") + scheme.Name;
    }
    throw Exception("No scheme \"" + name + "\" of " + programID + " for user " + login.User +
                    (known.empty() ? std::string(" (the user has none)") : " (the user's schemes: " + known + ")"));
}

std::string TicketOf(Controller& program)
{
    // An exit code of 1 is taken to mean the controller left a ticket in ResultData. Any other
    // code, or a result that does not convert to text, gives an empty string, which callers treat
    // as nothing submitted.
    if (program.ExitCode != 1) return {};
    try {
        return program.ResultData.ToString();
    } catch (const std::exception&) {
        return {};
    }
}

#ifdef QVN_SHELL_HAS_QT
// What the form submitted before its window closed, as `run` says it: the
// ticket, and how the queue took the job.
void ReportSubmission(const TShellInstallation& installation, Controller& program, TShellIo& io)
{
    const std::string ticket = TicketOf(program);
    if (ticket.empty()) {
        io.Out << "nothing submitted\n" << std::flush;
        return;
    }
    io.Out << "ticket " << ticket << '\n';
    const auto jobNo = JobOfTicket(ticket);
    auto db = OpenDatabase(installation.DatabaseConnection());
    // A ticket that parses to no job number, or whose job is not in the queue, still prints a run
    // mode line, which then says unknown.
    const auto job = jobNo ? TJobStore(*db).Find(*jobNo) : std::nullopt;
    io.Out << "run mode " << (job ? RunModeText(job->Record) : std::string("unknown (the queue has no such job)")) << '\n'
           << std::flush;
}
#endif

}  // namespace

int RunProgram(const TShellInstallation& installation, const TProgramRunRequest& request, TShellIo& io)
{
    // The command line is checked before anything starts.
    TRunValues commandValues;
    // Values and run mode are parsed into a separate TRunValues before the session starts, so a
    // bad --set or --mode raises without logging in or loading the module.
    for (const std::string& assignment : request.Values) commandValues.AddAssignment(assignment);
    commandValues.AddRunMode(request.Mode);

    TTerminalDialogHost terminal(io.In, io.Out, io.Err, io.Interactive, io.Text);
    TProgramSession session(installation, request.ProgramID, terminal);
    TRunValues values;
    if (!request.Scheme.empty()) AddScheme(values, installation, session.Login(), request.ProgramID, request.Scheme);
    // Command values are set after the scheme's. A --set therefore replaces a scheme value of the
    // same control (Set matches names without regard to case), and new names are added at the end.
    // The run-mode buttons arrive the same way.
    for (const auto& [name, value] : commandValues.Entries()) values.Set(name, value);

    Controller& program = session.Program();
    // The direct flag picks mode 5 instead of 1 for the run-parameter entry, and any nonzero
    // answer counts as a refusal.
    if (program.SetParams(values.RunParameters(request.Direct ? kDirectRunMode : kSubmitMode)) != 0)
        throw Exception("The program " + request.ProgramID + " refused the run parameters");
    // Pending application messages are handled before the controller's exit code and result are
    // read.
    Application->ProcessMessages();
    const std::string ticket = TicketOf(program);
    if (ticket.empty()) {
        // The errors and warnings the form showed, recorded by the session's dialog host, become
        // the reason given in the message.
        const std::string why = session.Dialogs().Problems();
        throw Exception("The job was not submitted" + (why.empty() ? std::string() : ": " + why));
    }
    io.Out << "ticket " << ticket << '\n' << std::flush;

    auto db = OpenDatabase(installation.DatabaseConnection());
    TFollowOptions follow;
    // Progress is rewritten in place only when the shell is interactive.
    follow.Terminal = io.Interactive;
    const TJobRecord job = FollowJob(*db, ticket, io.Out, follow);
    io.Out << io.Text.Out(job.ResultText.empty() ? std::string("(no result text)") : job.ResultText) << '\n';
    // The exit code is 0 for succeeded or reported, otherwise 1, with the state named on the error
    // stream.
    if (JobEndedWell(job)) return 0;
    io.Err << "qvshell: the job " << ticket << " " << JobStateName(job.State) << '\n';
    return 1;
}

int OpenProgram(const TShellInstallation& installation, const std::string& programID, TShellIo& io)
{
#ifdef QVN_SHELL_HAS_QT
    // An unset variable reads as an empty string.
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    // A non-empty answer from DisplayProblem means no window can be shown, and the error points to
    // the unattended command instead.
    const std::string problem = DisplayProblem(environment("DISPLAY"), environment("QT_QPA_PLATFORM"));
    if (!problem.empty())
        throw Exception(problem + ": run the program unattended with `qvshell run " + programID + "`");
    (void)io;
    // Before the program starts: its form is laid out in the faces the
    // windows draw with, and what it says while starting shows in a window.
    qt::TQtWindows windows;
    // The windows object is declared before the session, so the session is destroyed first and
    // frees the form while the windows still exist.
    TProgramSession session(installation, programID, windows.Dialogs());
    // The form is made visible before it is looked up. Form() answers null once the controller
    // reports itself released.
    session.Program().SetVisible(1);
    TCustomForm* form = session.Form();
    if (form == nullptr) throw Exception("The program " + programID + " has no form to show");
    // Run returns when the window closes. ProcessMessages then handles what the closing left
    // pending, and only after that is the result read.
    windows.Run(*form);
    Application->ProcessMessages();
    ReportSubmission(installation, session.Program(), io);
    return 0;
#else
    (void)installation;
    (void)io;
    throw Exception("This qvshell was built without Qt 6 Widgets and cannot show " + programID +
                    ": install qt6-base-dev (scripts/install-deps.sh) and build again");
#endif
}

}  // namespace qvn
