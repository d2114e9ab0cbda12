// Setting up an installation: the suite database with the sample company and
// its payable data, and the server configuration's company database entry.

#include <gtest/gtest.h>

#include <filesystem>

#include "SuiteInit.h"
#include "db/DbFixture.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

class SuiteInit : public DbTest {
protected:
    // Seed options for every InitSuite call: a fixed password and the minimal hash cost. The third
    // run differs only in its password.
    TSeedOptions Seed() const
    {
        TSeedOptions seed;
        seed.Password = "s3cret";
        seed.Cost = THashCost::Minimal;
        return seed;
    }
    // Counts a table's rows. The name is pasted into the SQL, so only fixed table names from the
    // tests are passed.
    int64_t Count(const std::string& table) const
    {
        return db_->Query("SELECT COUNT(*) AS N FROM " + table).FieldAsInt64("N");
    }
    // The configuration path lies inside the fixture's temp folder, whose server/ folder must be
    // made before anything is written there.
    std::string ConfigFile() const { return dir_.Folder() + "server/ZentorS.ini"; }
};

TEST_P(SuiteInit, SetsUpTheWholeSampleCompanyOnceAndASecondRunChangesNothing)
{
    // Recording into a missing folder throws, so the folder is made first.
    std::filesystem::create_directories(dir_.Path() / "server");
    const TSuiteInitOutcome first = InitSuite(ConnectionString(), ConfigFile(), Seed());
    EXPECT_FALSE(first.ChangedNothing());
    EXPECT_EQ(first.CompanyEntry, TCompanyEntryChange::Added);
    // The entry written for QVNDEMO reads back as the given connection string.
    EXPECT_EQ(CompanyDatabaseConnection(ConfigFile(), "QVNDEMO"), ConnectionString());
    // Only the last line of the description is checked.
    EXPECT_EQ(DescribeInit(first, Seed(), ConfigFile()).back(), "suite database ready: company QVN, user ADMIN");

    // The payable sample, and the closed month it must lie after.
    EXPECT_EQ(Count("PURMA"), 20);
    EXPECT_EQ(Count("CMSMV"), 10);
    EXPECT_EQ(Count("ACPTA"), 2000);
    EXPECT_EQ(Count("ACPTB"), 1000);
    // Compares the year and month, the first six characters, of the earliest TA004.
    EXPECT_EQ(db_->Query("SELECT MIN(TA004) AS D FROM ACPTA").FieldAsString("D").substr(0, 6), "202401");
    EXPECT_EQ(db_->Query("SELECT SP003 FROM ADMSP WHERE SP002 = 'SYS030'").FieldAsString("SP003"), "202312");
    // The sample scheme of the sample user.
    TRowSet scheme = db_->Query("SELECT * FROM QVNCONSAVE WHERE PROGRAMME = 'VKLB58'");
    ASSERT_FALSE(scheme.Eof());
    EXPECT_EQ(scheme.FieldAsString("NCONDITION"), "sample");
    EXPECT_EQ(scheme.FieldAsString("CREATOR"), "ADMIN");
    // SCONDITION lists control.property pairs, each ended by a semicolon.
    EXPECT_EQ(scheme.FieldAsString("SCONDITION"), "ed01.text;cbo03.itemindex;sp02.style;");
    // CREATE_DATE is checked only for its eight characters, so the test does not depend on today's
    // date.
    EXPECT_EQ(scheme.FieldAsString("CREATE_DATE").size(), 8u);

    // A user's own change of the scheme survives a second run.
    db_->Execute("UPDATE QVNCONSAVE SET VCONDITION = 'mine' WHERE NCONDITION = 'sample'");
    // The text is saved to prove the second run leaves the file byte for byte unchanged.
    const std::string configBefore = dir_.Read("server/ZentorS.ini");
    const TSuiteInitOutcome second = InitSuite(ConnectionString(), ConfigFile(), Seed());
    EXPECT_TRUE(second.ChangedNothing());
    // Each step is checked by name, so a step that rewrites data shows which one it was.
    for (const TSuiteStepOutcome& step : second.Steps) EXPECT_EQ(step.Changes, 0) << step.Name;
    EXPECT_EQ(second.CompanyEntry, TCompanyEntryChange::AlreadyThere);
    EXPECT_EQ(DescribeInit(second, Seed(), ConfigFile()),
              std::vector<std::string>{"suite database already set up: nothing changed"});
    EXPECT_EQ(dir_.Read("server/ZentorS.ini"), configBefore);
    EXPECT_EQ(Count("ACPTA"), 2000);
    // VCONDITION still reads mine: the scheme step does not overwrite a row that already exists.
    EXPECT_EQ(db_->Query("SELECT VCONDITION FROM QVNCONSAVE").FieldAsString("VCONDITION"), "mine");

    // Another password is a change, and only that.
    TSeedOptions other = Seed();
    other.Password = "changed";
    const TSuiteInitOutcome third = InitSuite(ConnectionString(), ConfigFile(), other);
    // Only the sample user step reports a change, of one row; the schema and payable steps report
    // none.
    for (const TSuiteStepOutcome& step : third.Steps) EXPECT_EQ(step.Changes, step.Name == "sample user" ? 1 : 0) << step.Name;
}

QVN_INSTANTIATE_DB_TEST(SuiteInit);

TEST(SuiteInitPaths, AnSQLiteFileIsRecordedWithItsAbsolutePath)
{
    const std::string here = std::filesystem::current_path().string();
    // A relative SQLite path is resolved against the current directory, while absolute paths,
    // file: URIs and PostgreSQL URLs pass through unchanged.
    EXPECT_EQ(AbsoluteConnectionString("sqlite:data/suite.db"), "sqlite:" + here + "/data/suite.db");
    EXPECT_EQ(AbsoluteConnectionString("sqlite:/var/qvn/suite.db"), "sqlite:/var/qvn/suite.db");
    EXPECT_EQ(AbsoluteConnectionString("sqlite:file:/var/qvn/suite.db?mode=ro"), "sqlite:file:/var/qvn/suite.db?mode=ro");
    EXPECT_EQ(AbsoluteConnectionString("postgresql://qvn@db/qvn"), "postgresql://qvn@db/qvn");
    // An unsupported scheme throws instead of being recorded.
    EXPECT_ANY_THROW(AbsoluteConnectionString("mysql://x"));
}

TEST(CompanyDatabaseEntry, IsWrittenOnceBesideWhatTheFileHoldsAndReadBackByTheConfigurationReader)
{
    // The cases show section and key names matched without regard to case, blanks around key and
    // value ignored, a line starting with ; treated as a comment, and CRLF line ends reused for
    // added lines.
    const struct {
        const char* name;
        const char* before;  // nullptr: no file
        TCompanyEntryChange change;
        const char* after;
    } cases[] = {
        {"no file", nullptr, TCompanyEntryChange::Added, "[Company Databases]\nQVNDEMO=sqlite:/q.db\n"},
        {"other sections only", "[WorkDLLPath]\nPath1=/opt/\n", TCompanyEntryChange::Added,
         "[WorkDLLPath]\nPath1=/opt/\n\n[Company Databases]\nQVNDEMO=sqlite:/q.db\n"},
        {"after the section's last entry", "[company databases]\nSALES=sqlite:/s.db\n\n[CodePage]\nUICodePage=936\n",
         TCompanyEntryChange::Added,
         "[company databases]\nSALES=sqlite:/s.db\nQVNDEMO=sqlite:/q.db\n\n[CodePage]\nUICodePage=936\n"},
        {"an empty entry is filled in", "[Company Databases]\nqvndemo=\n", TCompanyEntryChange::Added,
         "[Company Databases]\nQVNDEMO=sqlite:/q.db\n"},
        {"line ends kept", "[CodePage]\r\nUICodePage=936\r\n", TCompanyEntryChange::Added,
         "[CodePage]\r\nUICodePage=936\r\n\r\n[Company Databases]\r\nQVNDEMO=sqlite:/q.db\r\n"},
        {"the same entry", "[Company Databases]\n qvndemo = sqlite:/q.db \n", TCompanyEntryChange::AlreadyThere,
         "[Company Databases]\n qvndemo = sqlite:/q.db \n"},
        {"another connection is kept", "[Company Databases]\nQVNDEMO=postgresql://db/x\n",
         TCompanyEntryChange::KeptOther, "[Company Databases]\nQVNDEMO=postgresql://db/x\n"},
        {"a commented entry is none", "[Company Databases]\n;QVNDEMO=sqlite:/old.db\n", TCompanyEntryChange::Added,
         "[Company Databases]\n;QVNDEMO=sqlite:/old.db\nQVNDEMO=sqlite:/q.db\n"},
    };
    // Each case gets its own TempDir, so one case's file cannot feed the next.
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.Folder() + "ZentorS.ini";
        // A null before writes no file, which is the no-file case.
        if (c.before != nullptr) dir.Write("ZentorS.ini", c.before);
        EXPECT_EQ(RecordCompanyDatabase(file, "QVNDEMO", "sqlite:/q.db"), c.change) << c.name;
        EXPECT_EQ(dir.Read("ZentorS.ini"), c.after) << c.name;
        // When another connection is kept, the reader returns the kept value; in every other case
        // it returns the one just offered.
        const std::string readBack = c.change == TCompanyEntryChange::KeptOther ? "postgresql://db/x" : "sqlite:/q.db";
        EXPECT_EQ(CompanyDatabaseConnection(file, "QVNDEMO"), readBack) << c.name;
    }
}

TEST(CompanyDatabaseEntry, RefusesWhatAnIniLineCannotHoldAndAFileItCannotWrite)
{
    TempDir dir;
    const std::string file = dir.Write("ZentorS.ini", "[CodePage]\nUICodePage=936\n");
    const struct {
        const char* name;
        std::string companyDB, connection;
    } refused[] = {
        {"empty name", "", "sqlite:/q.db"},
        {"name with '='", "A=B", "sqlite:/q.db"},
        {"name with a blank in front", " QVNDEMO", "sqlite:/q.db"},
        {"name with a line break", "A\nB", "sqlite:/q.db"},
        {"section-like name", "[X]", "sqlite:/q.db"},
        {"empty connection", "QVNDEMO", ""},
        {"connection with a line break", "QVNDEMO", "sqlite:/q.db\n[X]"},
        {"quoted connection", "QVNDEMO", "\"sqlite:/q.db\""},
    };
    // For each refused pair the call throws and the file keeps its exact text.
    for (const auto& c : refused) {
        EXPECT_ANY_THROW(RecordCompanyDatabase(file, c.companyDB, c.connection)) << c.name;
        EXPECT_EQ(dir.Read("ZentorS.ini"), "[CodePage]\nUICodePage=936\n") << c.name;
    }
    // A path in a missing folder throws an Exception naming the full path.
    EXPECT_EQ(ErrorOf<Exception>([&] { RecordCompanyDatabase(dir.Folder() + "no/such/ZentorS.ini", "Q", "sqlite:/q.db"); }),
              "Cannot write the server configuration " + dir.Folder() + "no/such/ZentorS.ini");
}

}  // namespace
}  // namespace qvn::test
