/*
 * Drives the batch form through the BatchFormTest fixture. Each test starts a form, then clicks
 * its query button or auto-runs it, and checks what the fake application server recorded: Request1
 * registers the job and hands out a ticket, ExecSvrDLL runs it remotely and UpdateStatus1 reports
 * the outcome. The tests also check the dialogs the robot caught and the form's exit code, result
 * and notice writes. Server behaviour is scripted before the click with On, Answer and Raise.
 * Looping tests clear recorded calls and free each form so one case's calls and windows don't leak
 * into the next. A local run goes through the program library rather than ExecSvrDLL.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "batch/BatchFormFixture.h"
#include "controls/BitCheckBox.h"
#include "platform/OsUtils.h"
#include "vcl/BitBtn.h"
#include "vcl/Button.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

using ::testing::HasSubstr;

// The ticket a registration yields under the fixture's default answers; the run's result, the
// remote call's first argument and the status report all carry it.
constexpr char kTicket[] = "20240301091500";

TEST_F(BatchFormTest, TheLogOptionIsTheJobsNextParameter)
{
    // Both states of the log box, each on a fresh form, so the registered values show the option
    // as "Y" or "N" in their second slot.
    for (const bool ticked : {false, true}) {
        auto* form = Started();
        form->chkLog->SetChecked(ticked);
        form->btnQuery->Click();
        EXPECT_EQ(form->ProgramType(), "B");
        // The registered values are a 1-based array of three: a fixed first value, the log flag
        // and an empty third.
        EXPECT_EQ(VarDebugText(RegisteredValues()), std::string("[1..3: \"月结\", \"") + (ticked ? "Y" : "N") + "\", \"\"]");
        // Reaches into the first argument of the last registration for the caption and
        // control-name pair that describes the log option.
        EXPECT_EQ(VarDebugText(appServer->CallsTo("Request1").back().args.at(0)[1][2]), "[\"生成Log文档\", \"chkLog\"]");
        FreeComponent(form);
    }
}

TEST_F(BatchFormTest, DirectProcessingIsOfferedOnlyForALocalServerOutsidePeriodicModeAndWithoutTheLock)
{
    // Remote is never offered; local is offered unless the lock answer is "Y".
    struct Case {
        const char* name;
        bool local;
        const char* lock;
        bool enabled;
    };
    const Case cases[] = {
        {"remote server", false, "N", false},
        {"local server", true, "N", true},
        {"local server, locked", true, "Y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop switches back from a local server, so the remote case has to stay
        // first in the table.
        if (c.local) UseLocalServer();
        LockDirectRuns(c.lock);
        auto* form = Started();
        EXPECT_EQ(form->btnQuery->Enabled(), c.enabled);
        // Periodic mode on disables it; off again restores the rule, lock included.
        ASSERT_TRUE(robot.Click(form->btnPeriod));
        ASSERT_TRUE(form->PeriodicMode());
        EXPECT_FALSE(form->btnQuery->Enabled());
        ASSERT_TRUE(robot.Click(form->btnPeriod));
        ASSERT_FALSE(form->PeriodicMode());
        EXPECT_EQ(form->btnQuery->Enabled(), c.enabled);
        FreeComponent(form);
    }
}

TEST_F(BatchFormTest, ARemoteRunRegistersRunsOnTheServerAndReportsItsMessages)
{
    auto* form = Started();
    // The handler records free text on the form as the job would; that text then becomes both the
    // completion message and the status text.
    appServer->On("ExecSvrDLL", [&](std::span<Variant>) -> Variant {
        form->RecordFreeText("done on server");
        return Variant();
    });
    form->btnQuery->Click();

    const auto registered = appServer->CallsTo("Request1");
    ASSERT_EQ(registered.size(), 1u);
    // An empty computer name is registered as "Unknown".
    const std::string computer = ComputerName().empty() ? "Unknown" : ComputerName();
    EXPECT_EQ(registered[0].args.at(1).ToString(), computer);
    const auto runs = appServer->CallsTo("ExecSvrDLL");
    ASSERT_EQ(runs.size(), 1u);
    // The remote call carries the ticket first, then the program, company and user, later the
    // program type, database name and registered values, and ends with the product ID.
    EXPECT_EQ(VarDebugText(VarArrayOf(std::vector<Variant>(runs[0].args.begin(), runs[0].args.end()))),
              "[\"20240301091500\", \"VKLB58\", \"\", \"C01\", \"ADMIN\", \"VKLB58S.Class1\", \"B\", \"QVNDB\", "
              "[1..3: \"月结\", \"N\", \"\"], 1, \"202403010001\", " +
                  std::to_string(form->ProductID()) + "]");
    // A run that got a ticket leaves exit code 1 and the ticket as result, and writes the notice
    // once.
    EXPECT_EQ(form->ExitCode(), 1);
    EXPECT_EQ(form->ResultData().ToString(), kTicket);
    EXPECT_EQ(form->noticeWrites, 1);
    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
    // The message joins the fixed prefix with every recorded text, each followed by "; ".
    EXPECT_EQ(robot.LastDialog()->Text, "处理完毕! done on server; ");
    const auto status = appServer->CallsTo("UpdateStatus1");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].args.at(0).ToString(), kTicket);
    EXPECT_EQ(status[0].args.at(1).ToString(), "done on server; ");
    // The status time is the fixture's pinned clock, so it compares exactly.
    EXPECT_EQ(status[0].args.at(2).ToDate().Value, PinnedNow().Value);
    // A run leaves the button as the rules say: the server is remote.
    EXPECT_FALSE(form->btnQuery->Enabled());
    // The form itself is enabled again once the run is over.
    EXPECT_TRUE(form->Enabled());
}

// Each case fails the registration another way. None may reach ExecSvrDLL, each reports the status
// "ERROR" and leaves exit code 0.
TEST_F(BatchFormTest, ARefusedRegistrationRunsNothingAndReportsTheTicketError)
{
    struct Case {
        const char* name;
        bool raise;
        Variant answer;
    };
    const Case cases[] = {
        {"raises", true, Variant()},
        {"answers ERROR", false, Variant("error")},
        {"answers Null", false, Variant::Null()},
        {"answers a blank ticket", false, Variant(" ")},
    };
    // The error description the server gives is what the message code carries after 000013.
    appServer->Answer("ErrorDescript", Variant("queue full"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls are cleared per case so the single status report counted is this case's own.
        appServer->ClearCalls();
        if (c.raise)
            appServer->Raise("Request1", "connection lost");
        else
            appServer->Answer("Request1", c.answer);
        auto* form = Started();
        robot.ExpectErrorDialog();
        form->btnQuery->Click();
        EXPECT_THAT(form->MessageCodes(), HasSubstr("E;000013;queue full"));
        EXPECT_EQ(CallCount("ExecSvrDLL"), 0u);
        const auto status = appServer->CallsTo("UpdateStatus1");
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0].args.at(0).ToString(), "ERROR");
        EXPECT_EQ(form->ExitCode(), 0);
        EXPECT_EQ(form->noticeWrites, 0);
        FreeComponent(form);
    }
}

// A run the server refuses still leaves exit code 1 and the ticket, shows one error dialog and
// reports no status.
TEST_F(BatchFormTest, AFailedRunShowsTheReasonAndReportsNoStatus)
{
    appServer->Raise("ExecSvrDLL", "Period closed");
    auto* form = Started();
    // The reason follows a carriage return and ends with "; " like a recorded message.
    robot.ExpectErrorDialog("有问题! 原因: \rPeriod closed; ");
    form->btnQuery->Click();
    EXPECT_EQ(form->ExitCode(), 1);
    EXPECT_EQ(form->ResultData().ToString(), kTicket);
    EXPECT_EQ(form->noticeWrites, 0);
    EXPECT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_EQ(CallCount("UpdateStatus1"), 0u);
}

TEST_F(BatchFormTest, ALocalRunGoesThroughTheServerLibraryAndItsFailuresTakeTheFailurePath)
{
    struct Case {
        const char* name;
        const char* raise;  // the job raises with this text
        bool removeLibrary;
        bool succeeds;
        const char* status;
    };
    // Only a run that succeeds writes the notice, shows information and reports a status; the two
    // failures take the error path.
    const Case cases[] = {
        {"succeeds", nullptr, false, true, "12 balances; "},
        {"the job raises", "Period closed", false, false, nullptr},
        {"no library", nullptr, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        appServer->ClearCalls();
        UseLocalServer();
        // The library answers with this text, which reaches the status with "; " appended.
        program->AnswerResult("12 balances");
        if (c.raise) program->RaiseWith(c.raise);
        // Deleting the library file makes loading it fail before any job is sent.
        if (c.removeLibrary) std::filesystem::remove(program->Path());
        auto* form = Started();
        EXPECT_TRUE(form->btnQuery->Enabled());
        if (!c.succeeds) robot.ExpectErrorDialog();
        robot.Click(form->btnQuery);

        // A local run never calls ExecSvrDLL, whether it succeeds or fails.
        EXPECT_EQ(CallCount("ExecSvrDLL"), 0u);
        if (!c.removeLibrary) {
            // The library gets the ticket, company, user, registered values, database, a number
            // and the product ID, in another order than the remote call.
            EXPECT_EQ(program->LastJob(), "[W\"20240301091500\", W\"C01\", W\"ADMIN\", [1..3: W\"月结\", W\"N\", W\"\"], "
                                          "W\"QVNDB\", W\"202403010001\", " + std::to_string(form->ProductID()) + "]");
        }
        EXPECT_EQ(form->noticeWrites, c.succeeds ? 1 : 0);
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->DlgType, c.succeeds ? mtInformation : mtError);
        EXPECT_EQ(CallCount("UpdateStatus1"), c.succeeds ? 1u : 0u);
        if (c.status) {
            EXPECT_EQ(LastStatusText(), c.status);
        }
        // Even the failures leave exit code 1, and the button stays offered since the server is
        // local and unlocked.
        EXPECT_EQ(form->ExitCode(), 1);
        EXPECT_TRUE(form->btnQuery->Enabled());
        FreeComponent(form);
        program.reset();
    }
}

TEST_F(BatchFormTest, TheStatusNamesThisRunsMessagesOnly)
{
    // Two runs on one form: the status and message show only the second run's texts, though
    // "shared" was recorded by both.
    int run = 0;
    auto* form = Started();
    appServer->On("ExecSvrDLL", [&](std::span<Variant>) -> Variant {
        ++run;
        form->RecordFreeText("shared");
        form->RecordFreeText("run " + std::to_string(run));
        return Variant();
    });
    form->btnQuery->Click();
    form->btnQuery->Click();
    EXPECT_EQ(LastStatusText(), "shared; run 2; ");
    EXPECT_EQ(robot.LastDialog()->Text, "处理完毕! shared; run 2; ");
}

TEST_F(BatchFormTest, TheFormTakesNoInputDuringARunAndClosesAfterIt)
{
    auto* form = Started();
    bool refused = false;
    appServer->On("ExecSvrDLL", [&](std::span<Variant>) -> Variant {
        // Both robot clicks must be refused while the handler runs, which shows the buttons are
        // disabled during a run.
        refused = !robot.Click(form->btnOk) && !robot.Click(form->btnCancel);
        form->btnQuery->Click();  // a second run would register the job again
        form->btnCancel->Click();
        form->Close();
        // Close inside the run is held back; the count reaching 1 afterwards shows it closes once
        // the run ends.
        EXPECT_EQ(form->closes, 0);
        return Variant();
    });
    form->btnQuery->Click();
    EXPECT_TRUE(refused);
    // The direct click during the run did not register a second job, either way.
    EXPECT_EQ(CallCount("Request1"), 1u);
    EXPECT_EQ(CallCount("Request"), 0u);
    EXPECT_EQ(CallCount("UpdateStatus1"), 1u);
    EXPECT_EQ(form->ExitCode(), 1);
    EXPECT_EQ(form->closes, 1);
}

TEST_F(BatchFormTest, AnAutomaticRunWithCodeFiveRunsDespiteTheStateAndEveryCodeCloses)
{
    struct Case {
        int mode;
        size_t runs;
    };
    // Under the lock, code 5 still runs once while codes 3 and 4 run nothing; every code closes
    // the form once.
    const Case cases[] = {{5, 1}, {3, 0}, {4, 0}};
    LockDirectRuns("Y");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        appServer->ClearCalls();
        auto* form = Started();
        EXPECT_FALSE(form->btnQuery->Enabled());
        EXPECT_TRUE(form->AutoRun(c.mode));
        EXPECT_EQ(CallCount("ExecSvrDLL"), c.runs);
        EXPECT_EQ(form->closes, 1);
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
