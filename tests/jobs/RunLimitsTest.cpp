/*
 * Tests duration parsing for run limits, the per-program limits read from the server
 * configuration's [Run Limits] section, and the outcome journal that keeps pending job outcomes in
 * a file bound to one database. The journal test opens several journals on the same path, one
 * after another. Each block's journal goes out of scope before the next one opens the file, so
 * every reopen reads what the previous journal left on disk.
 */
#include <gtest/gtest.h>

#include "OutcomeJournal.h"
#include "RunLimits.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "support/TempDir.h"

#include <fstream>

namespace qvn::test {
namespace {

TEST(RunLimitsTest, DurationsAnOperatorWrites)
{
    // Each case pairs a text with the milliseconds expected, or nullopt where the text must be
    // refused. 480h gives 1728000000 ms. 720h would give 2592000000 ms, past the int maximum of
    // 2147483647, so it is refused.
    const struct {
        const char* Text;
        std::optional<int> Ms;
    } cases[] = {
        {"90", 90000},    {"90s", 90000},     {"500ms", 500},    {"30m", 1800000},   {"2h", 7200000},
        {"480h", 1728000000}, {"720h", std::nullopt},
        {"", std::nullopt}, {"h", std::nullopt}, {"-5s", std::nullopt}, {"5 s", std::nullopt}, {"5d", std::nullopt},
        {"0s", std::nullopt}, {"99999999999999999999s", std::nullopt}, {"1.5h", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDuration(c.Text), c.Ms) << c.Text;
}

TEST(RunLimitsTest, ProgramLimitsComeFromTheServerConfigurationAndABadOneIsNamed)
{
    // Program keys come back upper-cased ("vklb58" becomes "VKLB58"), and the map orders them by
    // name.
    const auto limits = ReadProgramRunLimits(TIniFile::FromText("[Run Limits]\nvklb58=2h\nQVTEST=10s\n"));
    EXPECT_EQ(limits, (std::map<std::string, int>{{"QVTEST", 10000}, {"VKLB58", 7200000}}));
    try {
        ReadProgramRunLimits(TIniFile::FromText("[Run Limits]\nVKLB58=forever\n"));
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The error must quote the offending key=value pair as written, so the bad line can be
        // found in the configuration.
        EXPECT_NE(e.Message().find("VKLB58=forever"), std::string::npos) << e.Message();
    }
}

// Fills each field the encoding carries, so the comparison after the reopen checks them all. The
// text holds a line break, which the journal's storage must carry intact.
TPendingOutcome SampleOutcome()
{
    TPendingOutcome o;
    o.Claimed.JobNo = 42;
    o.Claimed.Record.Ticket = "00000042";
    o.Claimed.Record.WorkerID = "host:12:w1";
    o.Claimed.Record.Attempts = 2;
    o.Claimed.RunNo = 3;
    o.Claimed.RunDate = "20240315";
    o.Claimed.Record.StartedAt = 1000;
    o.State = TJobState::Succeeded;
    o.Text = "done\nline two";
    o.EndedAt = 2000;
    o.Next = TNextRun{4, "20240415", 3000};
    return o;
}

TEST(OutcomeJournalTest, KeepsOutcomesAcrossARestartAndRefusesAnotherDatabasesOrDamagedLines)
{
    TempDir dir;
    const std::string path = dir.Folder() + "outcomes.journal";
    {
        TOutcomeJournal journal(path, "sqlite:/a.db");
        journal.Add(SampleOutcome());
        const int second = journal.Add(SampleOutcome());
        // Only the first outcome should come back after the reopen, because the second is removed
        // before the journal closes.
        journal.Remove(second);
    }
    {
        TOutcomeJournal reread(path, "sqlite:/a.db");
        const auto kept = reread.TakeUnclaimed();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(EncodePendingOutcome(kept[0].second), EncodePendingOutcome(SampleOutcome()));
        EXPECT_TRUE(reread.TakeUnclaimed().empty());  // taken: no second writer gets it
    }
    // A damaged line is skipped, the others kept.
    {
        // Appends a line that does not decode. Size is still 1 after the earlier take, so taking
        // an outcome leaves its line in the file.
        std::ofstream(path, std::ios::app) << "00ff-not-an-outcome\n";
        TOutcomeJournal damaged(path, "sqlite:/a.db");
        EXPECT_EQ(damaged.Size(), 1u);
    }
    // Another database's journal is set aside, not written into this one.
    TOutcomeJournal other(path, "sqlite:/b.db");
    EXPECT_EQ(other.Size(), 0u);
    // The journal of another database is moved away from the path instead of being read, so the
    // path no longer opens.
    EXPECT_FALSE(std::ifstream(path).good());
    // Empty text, text that is not an encoding and a truncated encoding all decode to nothing.
    for (const std::string& line : {std::string(), std::string("zz"), EncodePendingOutcome(SampleOutcome()).substr(0, 20)})
        EXPECT_FALSE(DecodePendingOutcome(line)) << line;
}

}  // namespace
}  // namespace qvn::test
