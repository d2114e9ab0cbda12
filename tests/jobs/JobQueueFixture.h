#pragma once
// A job queue on the test's database (SQLite file, or a PostgreSQL schema),
// with a clock the test moves, the recording server program library under
// program IDs of the test's choosing, and job parameters as the program form
// packs them.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JobDesk.h"
#include "JobSetup.h"
#include "db/DbFixture.h"
#include "support/ServerProgramDouble.h"

namespace qvn::test {

// 2024-03-01 00:00:00 UTC.
inline constexpr int64_t kMarch1st2024 = 1709251200000;

struct TestJob {
    std::string ProgramID = "QVTEST";
    std::string ProgramType = "B";
    int RunMode = 0;
    TDateTime RunAt{};  // header item 11
    std::string UserID = "U01";
    std::string CompanyCode = "C01";
    Variant Schedule;  // P; a periodic job when set
    Variant Rules;     // D
};

// [header 1..12, captions 1..3, values 1..3]; value 3 is the date condition "edDate1" ("20240315").
Variant JobParamsOf(const TestJob& job);
// A dynamic date rule for "edDate1" (position 3): unit months ("1") or weeks ("0"), offset, mode, days.
Variant DateRules(const std::string& unit, int offset, int mode, int days);

class JobQueueTest : public DbTest {
protected:
    void SetUp() override;

    std::unique_ptr<TJobDesk> Desk(const std::string& user = "U01", const std::string& company = "C01");
    // The recording library answering for programID ("<programID>S.so").
    ServerProgramDouble& Program(const std::string& programID = "QVTEST");
    // Runs workers until none finds a due job; the number of runs.
    int Drain(const std::string& worker = "w1");
    TJobRecord Job(const std::string& ticket);
    // The "execute" events of a program's library.
    std::vector<std::string> Executions(const std::string& programID = "QVTEST");

    std::atomic<int64_t> now_{kMarch1st2024};
    TJobSetup setup_;

private:
    std::map<std::string, std::unique_ptr<ServerProgramDouble>> programs_;
};

}  // namespace qvn::test
