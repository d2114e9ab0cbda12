// The payable job end to end through the built module of each edition, as a
// shell runs it: the shell loads the module by path, hands the controller the
// server manager and the host array, a person fills the conditions and sends
// the job to the work queue or runs it at once. The application server, the
// program's server library and the shell each see their part of it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VKLB58C/Controller.h"
#include "batch/OptFormFixture.h"
#include "form/ReadyFixture.h"
#include "host/ShellHost.h"
#include "platform/Dispatch.h"
#include "platform/OsUtils.h"
#include "remote/InProcessTransport.h"
#include "support/Robot.h"
#include "support/SchemeStore.h"
#include "support/ServerProgramDouble.h"
#include "support/VariantPrinting.h"
#include "support/ZentorFixture.h"
#include "vcl/Application.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"

namespace qvn::test {
namespace {

constexpr char kTicket[] = "20240301091500";
constexpr char kLibraryResult[] = "12 balances written";
// The job's values as the job form builds them from the conditions filled below.
constexpr char kValues[] = "[1..4: \"200401\", [\"\\x04\", \"S0001\", \"S0009\"], \"N\", \"\"]";

// The program master's rows: the program's name, and for key kind "11" the
// direct-processing lock (open).
Variant ProgramMasterRow(std::span<Variant> args)
{
    args[4] = args[1].ToString() == "11" ? VarArrayOf({Variant("VKLB58"), Variant(), Variant(), Variant("N")})
                                         : VarArrayOf({Variant("Payables"), Variant(), Variant(), Variant(), Variant("Y")});
    return Variant(true);
}

// The edit parts of a selection panel, begin edit first, found as a shell's
// robot finds them: through the component model, not the module's classes.
std::vector<TCustomEdit*> EditsOf(TComponent* panel)
{
    std::vector<TCustomEdit*> edits;
    for (int i = 0; i < panel->ComponentCount(); ++i)
        if (auto* edit = dynamic_cast<TCustomEdit*>(panel->Components(i))) edits.push_back(edit);
    return edits;
}

class JobThroughTheModule : public ModuleEditionTest {
protected:
    void SetUp() override
    {
        install.WriteFile("server/ZentorS.ini", "[WorkDLLPath]\n1=" + install.Folder("work") + "/\n");
        manager->On("GetMessage", [](std::span<Variant> args) -> Variant {
                   const std::string key = args[0].ToString() + ";" + args[1].ToString();
                   if (key == "I;000004") return Variant("Job %s queued");
                   if (key == "E;000013") return Variant("Refused: %s");
                   return Variant("text of " + key);
               })
            .Answer("Com_Counter", Variant(DispatchPtr(counter)))
            .Answer("Com_Validator", Variant(DispatchPtr(validator)))
            .Answer("VersionType", Variant(1))
            .Answer("ProductID", Variant(1))
            .Answer("CallHelp", Variant())
            .Answer("GetFileList", Variant(""));
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", "1"}, {"Sys002", "/"}, {"QVN002", "ACME"},
                                                 {"SYS029", "Y"}, {"SYS030", "200312"}}));
        // Like the suite's manager, the counter answers every setting; it names no notice database.
        counter->Answer("GetCounter", Variant());
        validator->AnswerEmptyToUnknown();
        validator->On("CheckValue", &ProgramMasterRow);
        appServer->AnswerEmptyToUnknown();
        schemes.ServeOn(*appServer);
        appServer->Answer("GetPower", GrantedRights())
            .Answer("Request", Variant(kTicket))
            .Answer("Request1", Variant(kTicket));
        RegisterInProcessServer(kAppServerName, appServer);
        UseServerAt("127.0.0.1");

        ModuleEditionTest::SetUp();
        controller->Server = Variant(DispatchPtr(manager));
    }

    void TearDown() override
    {
        // The form goes while the parties it talks to are still there.
        controller.reset();
        Application->ProcessMessages();
        if (local_) UnregisterOleClass(kAppServerName);
        UnregisterInProcessServer(kAppServerName);
    }

    bool Basic() const { return std::string(GetParam().name) == "basic"; }

    // The application server on this computer (created in this process), or elsewhere.
    void UseServerAt(const std::string& address)
    {
        install.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\n[Server Information]\nComputerName=" +
                                                    address + "\nServerPort=211\n");
        const bool local = address == "127.0.0.1";
        if (local && !local_) RegisterOleClass(kAppServerName, [this] { return DispatchPtr(appServer); });
        if (!local && local_) UnregisterOleClass(kAppServerName);
        local_ = local;
    }

    // The shell starts the form and shows it; the form it shows.
    TCustomForm* Opened()
    {
        EXPECT_EQ(controller->InitForm(HostArray()), 0);
        controller->SetVisible(1);
        robot.ProcessMessages();
        auto* form = dynamic_cast<TCustomForm*>(Application->FindControl(controller->GetHandle()));
        EXPECT_NE(form, nullptr);
        return form;
    }

    template <typename T = TWinControl>
    static T* Part(TCustomForm* form, const char* name)
    {
        auto* part = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(part, nullptr) << name;
        return part;
    }

    // A person fills the conditions: a start month after the closed one, the
    // suppliers, and a range of their numbers.
    void FillConditions(TCustomForm* form)
    {
        robot.Type(Part(form, "ed01"), "2004/01");
        auto* kind = Part(form, "cbo03");
        robot.Focus(kind);
        robot.PressKey(kind, VK_UP);
        robot.PressKey(kind, VK_UP);
        const auto range = EditsOf(Part(form, "sp02"));
        ASSERT_EQ(range.size(), 2u);
        robot.Type(range[0], "S0001");
        robot.Type(range[1], "S0009");
    }

    // The job's values as the application server received them with member.
    std::string SentValues(const char* member) const
    {
        const auto calls = appServer->CallsTo(member);
        return calls.size() == 1 ? VarDebugText(calls[0].args.at(0)[2]) : "<" + std::to_string(calls.size()) + " calls>";
    }

    // The notification-method item of the job header: the receivers XML of the
    // completion notice, or in the basic edition the method code (1: none chosen).
    Variant ExpectedLastHeaderItem() const { return Basic() ? Variant(1) : Variant(""); }

    // The job array the server library gets for a "B" program.
    static std::string LibraryJob()
    {
        return "[W\"20240301091500\", W\"C01\", W\"ADMIN\", [1..4: W\"200401\", [W\"\\x04\", W\"S0001\", W\"S0009\"], "
               "W\"N\", W\"\"], W\"QVNDB\", W\"202403010001\", 1]";
    }

    ZentorInstall install;
    Robot robot;
    ScopedClock clock{&PinnedNow};
    std::shared_ptr<RecordingDispatch> manager = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> counter = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> validator = RecordingDispatch::Make();
    std::shared_ptr<RecordingDispatch> appServer = RecordingDispatch::Make();
    SchemeStore schemes;
    ServerProgramDouble program{install.Folder("work"), "VKLB58S.so"};

private:
    bool local_ = false;
};

TEST_P(JobThroughTheModule, TheFormOffersWhatItsEditionHas)
{
    TCustomForm* form = Opened();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "frmVKLB58");
    EXPECT_EQ(form->FindComponent("chkNotify") == nullptr, Basic());
    EXPECT_EQ(form->FindComponent("rbEveryHour") == nullptr, Basic());
    EXPECT_EQ(Part<TControl>(form, "grpAlarm")->Visible(), Basic());
    EXPECT_TRUE(Part<TControl>(form, "btnQuery")->Enabled()) << "the application server is on this computer";
    // Only the full edition reads the program master's direct-processing lock.
    bool lockAsked = false;
    for (const auto& call : validator->CallsTo("CheckValue"))
        lockAsked = lockAsked || (call.args.at(0).ToString() == "ADMMB" && call.args.at(1).ToString() == "11");
    EXPECT_EQ(lockAsked, !Basic());
}

TEST_P(JobThroughTheModule, AQueuedJobReachesTheWorkQueueAndTheShellGetsItsTicket)
{
    TCustomForm* form = Opened();
    ASSERT_NE(form, nullptr);
    FillConditions(form);
    ASSERT_TRUE(robot.Click(Part<TControl>(form, "btnOk")));

    const auto requests = appServer->CallsTo("Request");
    ASSERT_EQ(requests.size(), 1u);
    const Variant& job = requests[0].args.at(0);
    const Variant& header = job[0];
    EXPECT_EQ(header.LowBound(), 1);
    EXPECT_EQ(header.HighBound(), 12);
    EXPECT_EQ(header[1].ToString(), "VKLB58");
    EXPECT_EQ(header[3].ToInt(), 4);
    EXPECT_EQ(header[4].ToString(), "C01");
    EXPECT_EQ(header[5].ToString(), "ADMIN");
    EXPECT_EQ(header[6].ToString(), "QVNDB");
    EXPECT_EQ(header[9].ToString(), "B");
    EXPECT_EQ(header[10].ToInt(), 0) << "the work queue";
    EXPECT_EQ(header[11].ToDate().Value, PinnedNow().Value);
    EXPECT_EQ(header[12], ExpectedLastHeaderItem());
    EXPECT_EQ(VarDebugText(job[1]), "[1..4: [\"起始年月\", \"ed01\"], [\"选择应付对象编号\", \"sp02\"], "
                                    "[\"生成Log文档\", \"chkLog\"], [\"作业日期\", \"edPrintDate\"]]");
    EXPECT_EQ(SentValues("Request"), kValues);
    EXPECT_TRUE(appServer->CallsTo("Request1").empty());
    EXPECT_TRUE(program.Events().empty()) << "nothing runs here";

    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
    EXPECT_EQ(robot.LastDialog()->Text, "Job 20240301091500 queued");
    // The form closes after the submission; the shell hears of it and reads the outcome.
    robot.ProcessMessages();
    EXPECT_TRUE(controller->IsReleased());
    EXPECT_EQ(CodesOf(shell.received).back(), kNotifyFormDestroyed);
    EXPECT_EQ(controller->ExitCode, 1);
    EXPECT_EQ(controller->ResultData, Variant(WideString::FromUtf8(kTicket)));
}

TEST_P(JobThroughTheModule, ADirectRunGoesThroughTheServerLibraryAndReportsItsOutcome)
{
    struct Case {
        const char* name;
        const char* raise;  // the server library's Execute raises this
        TMsgDlgType shown;
        const char* message;
        const char* status;
    };
    const Case cases[] = {
        {"succeeds", nullptr, mtInformation, "处理完毕! 12 balances written; ", "12 balances written; "},
        {"the job raises", "Period closed", mtError, "有问题! 原因: \rPeriod closed; 12 balances written; ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.Reset();
        program.AnswerResult(kLibraryResult);
        if (c.raise) program.RaiseWith(c.raise);
        TCustomForm* form = Opened();
        ASSERT_NE(form, nullptr);
        FillConditions(form);
        if (c.shown == mtError) robot.ExpectErrorDialog(c.message);
        ASSERT_TRUE(robot.Click(Part<TControl>(form, "btnQuery")));

        // Registered with the application server, run here, not there.
        const auto registered = appServer->CallsTo("Request1");
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(registered[0].args.at(0)[0][12], ExpectedLastHeaderItem());
        EXPECT_EQ(registered[0].args.at(1).ToString(), ComputerName().empty() ? "Unknown" : ComputerName());
        EXPECT_EQ(SentValues("Request1"), kValues);
        EXPECT_TRUE(appServer->CallsTo("ExecSvrDLL").empty());
        EXPECT_TRUE(appServer->CallsTo("Request").empty());
        // The library got the four conditions, said its result, and went.
        EXPECT_EQ(program.LastJob(), LibraryJob());
        EXPECT_EQ(program.Events().back(), "unloaded");
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->DlgType, c.shown);
        EXPECT_EQ(robot.LastDialog()->Text, c.message);
        // A successful run reports its status; a failed one reports nothing (the server fails a
        // registered job that is never reported).
        const auto status = appServer->CallsTo("UpdateStatus1");
        ASSERT_EQ(status.size(), c.status != nullptr ? 1u : 0u);
        if (c.status != nullptr) {
            EXPECT_EQ(status[0].args.at(0).ToString(), kTicket);
            EXPECT_EQ(status[0].args.at(1).ToString(), c.status);
            EXPECT_EQ(status[0].args.at(2).ToDate().Value, PinnedNow().Value);
        }

        // The form stays for another run; the shell reads the outcome when it frees it.
        EXPECT_FALSE(controller->IsReleased());
        EXPECT_TRUE(Part<TControl>(form, "btnQuery")->Enabled());
        controller->FreeForm();
        EXPECT_EQ(controller->ExitCode, 1) << "the server took the job";
        EXPECT_EQ(controller->ResultData, Variant(WideString::FromUtf8(kTicket)));
        appServer->ClearCalls();
    }
}

TEST_P(JobThroughTheModule, TheShellRunsTheJobUnattendedOnARemoteServer)
{
    UseServerAt("10.0.0.5");
    TCustomForm* form = Opened();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Part<TControl>(form, "btnQuery")->Enabled()) << "the application server is elsewhere";

    // Run parameters [False, [mode 5, [by name, [names, values]]]]: the conditions, then a direct run.
    const Variant names = VarArrayOf({VarArrayOf({Variant(""), Variant("ed01")}),
                                      VarArrayOf({Variant(""), Variant("cbo03")}),
                                      VarArrayOf({Variant(""), Variant("sp02")})});
    const Variant values = VarArrayOf({Variant("2004/01"), Variant(0),
                                       VarArrayOf({Variant("\x04"), Variant("S0001"), Variant("S0009")})});
    const Variant run = VarArrayOf(
        {Variant(false), VarArrayOf({Variant(5), VarArrayOf({Variant(true), VarArrayOf({names, values})})})});
    EXPECT_EQ(controller->SetParams(run), 0);
    robot.ProcessMessages();

    const auto runs = appServer->CallsTo("ExecSvrDLL");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(VarDebugText(VarArrayOf(std::vector<Variant>(runs[0].args.begin(), runs[0].args.end()))),
              "[\"20240301091500\", \"VKLB58\", \"\", \"C01\", \"ADMIN\", \"VKLB58S.Class1\", \"B\", \"QVNDB\", " +
                  std::string(kValues) + ", 1, \"202403010001\", 1]");
    EXPECT_TRUE(program.Events().empty()) << "nothing runs here";
    EXPECT_EQ(appServer->CallsTo("UpdateStatus1").size(), 1u);
    EXPECT_TRUE(controller->IsReleased()) << "an automatic run closes the form";
    EXPECT_EQ(controller->ExitCode, 1);
    EXPECT_EQ(controller->ResultData, Variant(WideString::FromUtf8(kTicket)));
}

INSTANTIATE_TEST_SUITE_P(Editions, JobThroughTheModule,
                         ::testing::Values(ModuleEdition{"full", QVN_MODULE_FULL}, ModuleEdition{"basic", QVN_MODULE_BASIC}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvn::test
