// The payable job end to end: a suite database set up by the installation's
// own steps, qvserver serving it over TCP, the job form submitting through its
// own connection (MainMidas), a worker of the job queue running VKLB58S.so,
// and the balances it writes for a company small enough to check by hand.
// The job queue's clock is the test's; nothing waits for real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JobSetup.h"
#include "JobWorker.h"
#include "QueueSessionJobs.h"
#include "QvServer.h"
#include "SuiteInit.h"
#include "batch/BatchFormFixture.h"
#include "controls/BitCheckBox.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "job/VKLB58CF.h"
#include "remote/TcpTransport.h"
#include "remote/Transport.h"
#include "vcl/BitBtn.h"
#include "vcl/ComboBox.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

constexpr char kPassword[] = "s3cret";
// A loopback address, but not the one the form takes for its own computer
// (there it would create the server in process instead of connecting).
constexpr char kServerAddress[] = "127.0.0.2";

// Milliseconds since 1970 of a UTC time (the installation's zone here).
int64_t UtcMs(int y, int m, int d, int hh, int mm, int ss = 0)
{
    const TDateTime at = EncodeDate(y, m, d) + EncodeTime(hh, mm, ss, 0).Value;
    return static_cast<int64_t>((at.Value - 25569.0) * 86400000.0 + 0.5);
}

// Suppliers S001, S002 and employee E001, the company's closed month 202312:
//
//   object  before 2024    Jan 2024      Feb 2024    Mar 2024
//   S001    +1000 -400     +500 -600     -           -
//   S002    -              -             +200        -50
//   E001    -              -             -           +70
//
// Balances (opening increase decrease closing): S001 Jan 600 500 600 500 and
// 500 0 0 500 from then on; S002 Feb 0 200 0 200, Mar 200 0 50 150, then 150;
// E001 Mar 0 70 0 70, then 70. A document of X999 (no such object) never counts.
void PutHandCheckedPayables(TDatabase& db)
{
    db.ExecuteScript(
        "DELETE FROM ACPTA; DELETE FROM ACPTB; DELETE FROM PURMA; DELETE FROM CMSMV; DELETE FROM ACPMB;"
        "INSERT INTO PURMA (MA001, MA002) VALUES ('S001', 'a'), ('S002', 'b');"
        "INSERT INTO CMSMV (MV001, MV002) VALUES ('E001', 'c');"
        "INSERT INTO ACPTA (TA001, TA002, TA003, TA004, TA005) VALUES ('A1', '1', 'S001', '20231115', 1000),"
        " ('A2', '1', 'S001', '20240105', 500), ('A3', '1', 'S002', '20240210', 200),"
        " ('A4', '2', 'E001', '20240301', 70), ('A5', '1', 'X999', '20240101', 5);"
        "INSERT INTO ACPTB (TB001, TB002, TB003, TB004, TB005) VALUES ('B1', '1', 'S001', '20231220', 400),"
        " ('B2', '1', 'S001', '20240131', 600), ('B3', '1', 'S002', '20240305', 50);");
}

class PayableJobRunTest : public BatchFormTest {
protected:
    PayableJobRunTest()
    {
        std::filesystem::create_directories(install.Folder("server"));
        connection_ = "sqlite:" + install.Folder("suite.db");
        TSeedOptions seed;
        seed.Password = kPassword;
        seed.Cost = THashCost::Minimal;
        InitSuite(connection_, install.Folder("server/ZentorS.ini"), seed);
        db_ = OpenDatabase(connection_);
        PutHandCheckedPayables(*db_);

        setup_.ConnectionString = connection_;
        setup_.LibraryFolders = {QVN_PAYABLE_FOLDER};
        setup_.TimeZone = "UTC";
        setup_.Clock = [this] { return now_.load(); };
        TQvServerConfig config;
        config.ConnectionString = connection_;
        config.Port = 0;
        config.Address = kServerAddress;
        config.ServerName = kAppServerName;
        config.Jobs = QueueSessionJobs(setup_);
        server_ = std::make_unique<TQvServer>(config);
        worker_ = std::make_unique<TJobWorker>(setup_, "worker-1");

        WriteClientIni("936", std::string("[Server Information]\nComputerName=") + kServerAddress +
                                  "\nServerPort=" + std::to_string(server_->Port()) + "\n");
        previousTransport_ = SelectRemoteTransport(
            std::make_shared<TTcpTransport>(TTcpTimeouts{}, TTcpLogin{"QVN", "ADMIN", kPassword}));
        // The counter service answers the system parameters the server keeps.
        counter->On("GetSysInfo", [this](std::span<Variant> args) {
            return RemoteTransport()
                ->Connect(TConnectTarget{kServerAddress, server_->Port(), kAppServerName})
                ->Invoke("GetSysInfo", CallKind::Method, args);
        });
    }
    ~PayableJobRunTest() override
    {
        SelectRemoteTransport(previousTransport_);
        worker_.reset();
        server_.reset();
    }

    // The job form of the sample user of company QVN, started as the shell
    // starts it, with the sample scheme opened.
    TfrmVKLB58* StartedWithSampleScheme()
    {
        auto* form = MakeForm<TfrmVKLB58>();
        form->SetModuleFileName(kModuleFile);
        const Variant host = VarArrayOf({Variant("ADMIN"), Variant("QVN"), Variant("QVNDEMO"), Variant(0), Variant("shell")});
        EXPECT_TRUE(form->InitForm(host)) << form->MessageTexts();
        form->OnClose = TCloseEvent::From([](TObject*, TCloseAction& action) { action = caHide; });
        form->Show();
        robot.ProcessMessages();
        TListItems* schemes = form->lstCondition->Items();
        for (int i = 0; i < schemes->Count(); ++i)
            if (schemes->Item(i)->Caption() == kSampleSchemeName) form->lstCondition->SetSelected(schemes->Item(i));
        EXPECT_NE(form->lstCondition->Selected(), nullptr) << "no sample scheme";
        form->btnOpenClick(nullptr);
        EXPECT_EQ(form->ed01->Text(), "2024/01");
        return form;
    }
    void ClickOption(TfrmVKLB58* form, TControl* control)
    {
        form->pgOption->SetActivePage(form->tsOption2);
        EXPECT_TRUE(robot.Click(control)) << control->Name();
    }
    std::string Submit(TfrmVKLB58* form)
    {
        EXPECT_TRUE(robot.Click(form->btnOk));
        EXPECT_EQ(form->ExitCode(), 1) << form->MessageTexts();
        return form->ResultData().ToString();
    }

    TRowSet JobRow(const std::string& ticket) const
    {
        return db_->Query("SELECT STATE, RESULTTEXT, RUNNO FROM QVJOB WHERE JOBNO = :JOBNO",
                          {{"JOBNO", Variant(static_cast<int64_t>(std::stoll(ticket)))}});
    }
    std::string JobState(const std::string& ticket) const { return JobRow(ticket).FieldAsString("STATE"); }
    std::string ResultText(const std::string& ticket) const { return JobRow(ticket).FieldAsString("RESULTTEXT"); }
    // One balance as "opening increase decrease closing"; "" when there is none.
    std::string Balance(const char* month, const char* kind, const char* number) const
    {
        TRowSet row = db_->Query("SELECT * FROM ACPMB WHERE MB001 = :M AND MB002 = :K AND MB003 = :N",
                                 {{"M", Variant(month)}, {"K", Variant(kind)}, {"N", Variant(number)}});
        if (row.Eof()) return "";
        std::string text;
        for (const char* field : {"MB004", "MB005", "MB006", "MB007"})
            text += (text.empty() ? "" : " ") + std::to_string(row.FieldAsInt64(field));
        return text;
    }
    std::string LastMonth() const { return db_->Query("SELECT MAX(MB001) AS M FROM ACPMB").FieldAsString("M"); }
    int64_t BalanceCount() const { return db_->Query("SELECT COUNT(*) AS N FROM ACPMB").FieldAsInt64("N"); }

    void ExpectHandCheckedBalances(const std::string& what)
    {
        SCOPED_TRACE(what);
        const struct {
            const char *month, *kind, *number, *balance;
        } expected[] = {
            {"202401", "1", "S001", "600 500 600 500"}, {"202402", "1", "S001", "500 0 0 500"},
            {"202401", "1", "S002", "0 0 0 0"},         {"202402", "1", "S002", "0 200 0 200"},
            {"202403", "1", "S002", "200 0 50 150"},    {"202404", "1", "S002", "150 0 0 150"},
            {"202402", "2", "E001", "0 0 0 0"},         {"202403", "2", "E001", "0 70 0 70"},
        };
        for (const auto& e : expected)
            EXPECT_EQ(Balance(e.month, e.kind, e.number), e.balance) << e.month << " " << e.kind << " " << e.number;
        const std::string last = LastMonth();
        EXPECT_EQ(Balance(last.c_str(), "1", "S001"), "500 0 0 500");
        EXPECT_EQ(Balance(last.c_str(), "1", "S002"), "150 0 0 150");
        EXPECT_EQ(Balance(last.c_str(), "2", "E001"), "70 0 0 70");
        EXPECT_EQ(Balance("202312", "1", "S001"), "");  // the closed month stays untouched
        EXPECT_EQ(BalanceCount(), 3 * MonthsFrom("202401", last));
    }
    static int64_t MonthsFrom(const std::string& first, const std::string& last)
    {
        const auto index = [](const std::string& ym) { return std::stoi(ym.substr(0, 4)) * 12 + std::stoi(ym.substr(4, 2)); };
        return index(last) - index(first) + 1;
    }

    std::string connection_;
    std::unique_ptr<TDatabase> db_;
    std::atomic<int64_t> now_{UtcMs(2024, 3, 1, 9, 15)};  // the form's pinned clock
    TJobSetup setup_;
    std::unique_ptr<TQvServer> server_;
    std::unique_ptr<TJobWorker> worker_;

private:
    std::shared_ptr<IRemoteTransport> previousTransport_;
};

TEST_F(PayableJobRunTest, AJobOfEachRunModeIsQueuedRunAndWritesTheHandCheckedBalances)
{
    const struct {
        const char* mode;
        int64_t dueAt;  // the queue's clock when the job is due
    } cases[] = {
        {"queue", UtcMs(2024, 3, 1, 9, 15)},
        {"now", UtcMs(2024, 3, 1, 9, 15)},
        {"at a time", UtcMs(2024, 3, 5, 8, 30, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        db_->Execute("DELETE FROM ACPMB");
        now_ = UtcMs(2024, 3, 1, 9, 15);
        auto* form = StartedWithSampleScheme();
        const std::string mode = c.mode;
        if (mode == "now") ClickOption(form, form->rdoRealTime);
        if (mode == "at a time") {
            ClickOption(form, form->rdoExceptTime);
            form->edDate->SetText("2024/03/05");
            form->edHour->SetText("8");
            form->edMin->SetText("30");
            form->edSec->SetText("15");
        }
        const std::string ticket = Submit(form);
        ASSERT_EQ(ticket.size(), 8u) << ticket;
        EXPECT_EQ(JobState(ticket), "Q");  // stored before the ticket was answered

        if (c.dueAt > now_) {
            EXPECT_FALSE(worker_->RunOnce());
            now_ = c.dueAt - 1;
            EXPECT_FALSE(worker_->RunOnce());
            now_ = c.dueAt;
        }
        ASSERT_TRUE(worker_->RunOnce());
        EXPECT_FALSE(worker_->RunOnce());
        EXPECT_EQ(JobState(ticket), "S") << ResultText(ticket);
        const std::string last = LastMonth();
        EXPECT_EQ(ResultText(ticket), "Payable balances 202401-" + last + ": " +
                                          std::to_string(MonthsFrom("202401", last)) + " months, 3 payable objects, " +
                                          std::to_string(3 * MonthsFrom("202401", last)) + " balances written");
        ExpectHandCheckedBalances(c.mode);
        FreeComponent(form);
        robot.ProcessMessages();
    }
}

TEST_F(PayableJobRunTest, APeriodicJobsLaterRunsCarryTheStartMonthShiftedToTheirRunDate)
{
    auto* form = StartedWithSampleScheme();
    form->pgOption->SetActivePage(form->tsOption2);
    form->chkLog->SetChecked(true);  // each run leaves a log document with its months
    ASSERT_TRUE(robot.Click(form->btnPeriod));
    // Day 1 of every month at 06:00 from April 2024, three runs; the start
    // month one month before each run's month.
    robot.Click(form->rdoEveryMonth);
    robot.Click(form->rdomonth_1);
    form->meMonth_M1->SetText("1");
    form->meMonth_D->SetText("1");
    form->sePeriodHour->SetText("6");
    form->sePeriodMin->SetText("0");
    form->meStartDate->SetText("2024/04/01");
    robot.Click(form->rbCycleRang_2);
    form->meCycleRang_2->SetText("3");
    ASSERT_EQ(form->cbocondition->Items()->Count(), 1);
    robot.Click(form->edChangeDate);
    form->seDay1->SetFocus();  // entering a rule control marks editing
    form->seDay1->SetText("-1");
    form->seDay1->OnChange(form->seDay1);
    const std::string ticket = Submit(form);
    ASSERT_EQ(ticket.size(), 8u) << ticket;

    EXPECT_FALSE(worker_->RunOnce());  // nothing is due before the first run
    const struct {
        int64_t at;
        const char* runDate;
        const char* firstMonth;  // the start month this run was given
    } runs[] = {
        {UtcMs(2024, 4, 1, 6, 0), "20240401", "202403"},
        {UtcMs(2024, 5, 1, 6, 0), "20240501", "202404"},
        {UtcMs(2024, 6, 1, 6, 0), "20240601", "202405"},
    };
    for (size_t k = 0; k < std::size(runs); ++k) {
        SCOPED_TRACE(runs[k].runDate);
        now_ = runs[k].at - 60'000;
        EXPECT_FALSE(worker_->RunOnce());
        now_ = runs[k].at;
        ASSERT_TRUE(worker_->RunOnce());
        TRowSet run = db_->Query("SELECT RUNDATE, STATE, RESULTTEXT FROM QVJOBRUN WHERE JOBNO = :JOBNO AND RUNNO = :RUNNO",
                                 {{"JOBNO", Variant(static_cast<int64_t>(std::stoll(ticket)))},
                                  {"RUNNO", Variant(static_cast<int>(k + 1))}});
        ASSERT_FALSE(run.Eof());
        EXPECT_EQ(run.FieldAsString("RUNDATE"), runs[k].runDate);
        EXPECT_EQ(run.FieldAsString("STATE"), "S") << run.FieldAsString("RESULTTEXT");
        EXPECT_EQ(run.FieldAsString("RESULTTEXT").rfind(std::string("Payable balances ") + runs[k].firstMonth + "-", 0), 0u)
            << run.FieldAsString("RESULTTEXT");
        // The ticket and the run number in four digits.
        std::string jobNumber = std::to_string(k + 1);
        jobNumber = ticket + std::string(4 - std::min<size_t>(4, jobNumber.size()), '0') + jobNumber;
        TRowSet log = db_->Query("SELECT LG005 FROM ACPLG WHERE LG001 = :JOB", {{"JOB", Variant(jobNumber)}});
        ASSERT_FALSE(log.Eof()) << jobNumber;
        EXPECT_EQ(log.FieldAsString("LG005"), runs[k].firstMonth);
        EXPECT_EQ(JobState(ticket), k + 1 < std::size(runs) ? "Q" : "S");
    }
    now_ = UtcMs(2024, 12, 1, 6, 0);
    EXPECT_FALSE(worker_->RunOnce());  // three runs, no more
    // The first run wrote from March on; the later ones replaced their own months.
    const std::string last = LastMonth();
    EXPECT_EQ(Balance("202402", "1", "S002"), "");
    EXPECT_EQ(Balance("202403", "1", "S001"), "500 0 0 500");
    EXPECT_EQ(Balance("202403", "1", "S002"), "200 0 50 150");
    EXPECT_EQ(Balance("202403", "2", "E001"), "0 70 0 70");
    EXPECT_EQ(Balance("202405", "1", "S002"), "150 0 0 150");
    EXPECT_EQ(Balance(last.c_str(), "2", "E001"), "70 0 0 70");
    EXPECT_EQ(BalanceCount(), 3 * MonthsFrom("202403", last));
}

}  // namespace
}  // namespace qvn::test
