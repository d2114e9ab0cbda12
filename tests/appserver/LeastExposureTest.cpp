// What the server shows and stores no more widely than needed: the suite's
// connection string and other companies' notice receivers only to an
// administrator; run times no date can hold refused with their reason; a
// database failure told to the client without the database's paths; the
// suite database file readable by its owner only.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "AppServerFixture.h"
#include "JobSetup.h"
#include "OwnerOnlyFiles.h"
#include "QueueSessionJobs.h"
#include "SuiteInit.h"
#include "SuiteSteps.h"
#include "db/ConnectionString.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace qvn::test {
namespace {

// Packs the values into one variant array; the tests use it for the owner pair, a query-and-key
// pair and a one-item key list.
Variant Row(std::initializer_list<Variant> values) { return VarArrayOf(values); }

// Every server member in these tests is invoked as a method by name, with the arguments passed as
// one vector.
Variant Call(Dispatch& server, std::string_view member, std::vector<Variant> args)
{
    return server.Invoke(member, CallKind::Method, args);
}

class LeastExposure : public AppServerTest {
protected:
    // Writes Y or N into column MA006 of user ADMIN. Since the flag is read at login, only
    // sessions connected after this call see the change.
    void SetAdministrator(bool on)
    {
        db_->Execute("UPDATE ADMMA SET MA006 = :FLAG WHERE MA001 = 'ADMIN'", {{"FLAG", Variant(on ? "Y" : "N")}});
    }
};

TEST_P(LeastExposure, TheSuitesConnectionStringIsAnsweredToAdministratorsOnly)
{
    // The owner pairs company QVN with database QVNDEMO, the sample company the suite seeds.
    const Variant owner = Row({Variant("QVN"), Variant("QVNDEMO")});
    SetAdministrator(false);
    auto user = Connect();
    // A non-administrator asking for RESULTCONNECTSTRING gets an EOleError naming the setting
    // instead of any value.
    EXPECT_EQ(ErrorOf<EOleError>([&] { Call(*user, "GetCounter", {Variant("RESULTCONNECTSTRING"), Variant(), owner}); }),
              "GetCounter: the setting \"RESULTCONNECTSTRING\" is answered to administrators only");
    // Other settings are everyone's.
    EXPECT_TRUE(Call(*user, "GetCounter", {Variant("SIMPLESQL"), Row({Variant("SELECT 1"), Variant("X")}), owner}).IsArray());
    // The flag is read at login.
    SetAdministrator(true);
    // A fresh connection is needed after granting the flag; the earlier user session keeps the
    // rights it had at login.
    auto administrator = Connect();
    // The administrator gets back exactly the connection string the fixture's server was started
    // with.
    EXPECT_EQ(Call(*administrator, "GetCounter", {Variant("RESULTCONNECTSTRING"), Variant(), owner}).ToString(),
              ConnectionString());
}

TEST_P(LeastExposure, OtherCompaniesNoticeReceiversAreShownToAdministratorsOnly)
{
    // Adds receiver Z001 under company ZZZ in column MA005, which holds a receiver's company, so
    // it belongs to neither QVN nor its database.
    db_->Execute("INSERT INTO QVNMA (MA001, MA002, MA003, MA004, MA005) VALUES ('Z001', 'other', '', 'z@example.com', 'ZZZ')");
    // Collects the first field of each row GetLookupRows returns for QVNMA, walking from the
    // array's low to its high bound rather than assuming a base.
    auto receivers = [&](Dispatch& server) {
        std::vector<std::string> ids;
        const Variant rows = Call(server, "GetLookupRows", {Variant("QVNMA"), Variant("04"), Variant("QVNDEMO")});
        for (int i = rows.LowBound(); i <= rows.HighBound(); ++i) ids.push_back(rows[i][0].ToString());
        return ids;
    };
    // CheckValue tells whether the single key in the row array exists for the asking session; the
    // last argument is passed empty.
    auto check = [&](Dispatch& server, const char* id) {
        return Call(server, "CheckValue", {Variant("QVNMA"), Variant("01"), Variant("QVNDEMO"), Row({Variant(id)}), Variant()})
            .ToBool();
    };
    SetAdministrator(false);
    auto user = Connect();
    // For the ordinary user, Z001 is both missing from the list and reported as not existing, so
    // neither member reveals it.
    EXPECT_EQ(receivers(*user), (std::vector<std::string>{"ADMIN", "U001", "U002"}));
    EXPECT_FALSE(check(*user, "Z001"));
    EXPECT_TRUE(check(*user, "U001"));
    SetAdministrator(true);
    auto administrator = Connect();
    // The administrator sees all four receivers and finds Z001.
    EXPECT_EQ(receivers(*administrator), (std::vector<std::string>{"ADMIN", "U001", "U002", "Z001"}));
    EXPECT_TRUE(check(*administrator, "Z001"));
}

TEST_P(LeastExposure, ARunTimeNoDateCanHoldIsRefusedWithItsReason)
{
    TJobSetup setup;
    setup.ConnectionString = ConnectionString();
    // Restarts the fixture's server with a job setup on the same database, so Request has
    // somewhere to register jobs.
    Restart(QueueSessionJobs(setup));
    auto server = Connect();
    // Builds a one-parameter job in the three-part shape Request takes: a 12-item header, captions
    // and values. Only header item 11, the run time, varies.
    auto jobAt = [](double when) {
        Variant header = VarArrayCreate(1, 12);
        const Variant items[] = {Variant("VKLB58"), Variant(12), Variant(1), Variant("QVN"), Variant("ADMIN"),
                                 Variant("QVNDEMO"), Variant("20240131"), Variant("VKLB58S.Class1"), Variant("B"),
                                 Variant(2), Variant(TDateTime(when)), Variant("")};
        // The header array is based at 1, so item i comes from items[i - 1].
        for (int i = 1; i <= 12; ++i) header[i] = items[i - 1];
        Variant captions = VarArrayCreate(1, 1);
        captions[1] = Row({Variant("start"), Variant("ed01")});
        Variant values = VarArrayCreate(1, 1);
        values[1] = Variant("202401");
        return Row({header, captions, values});
    };
    // NaN, both infinities, ±1e308, 2958466.0 and -693594.0 are all refused; 2958466.0 sits just
    // above the 2958465.99 accepted at the end.
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e308, -1e308, 2958466.0, -693594.0};
    for (double when : refused) {
        // All cases share one expected message, so the trace prints which value failed.
        SCOPED_TRACE(when);
        // Request answers only the text ERROR and leaves the reason for ErrorDescript, so the two
        // calls go in this order on the same session.
        EXPECT_EQ(Call(*server, "Request", {jobAt(when)}).ToString(), "ERROR");
        EXPECT_EQ(Call(*server, "ErrorDescript", {}).ToString(),
                  "The job parameters are not valid: the run time (header item 11) is not a date between the years 1 "
                  "and 9999");
    }
    // None of the refused requests may have left a row in QVJOB.
    EXPECT_EQ(db_->Query("SELECT COUNT(*) AS N FROM QVJOB").FieldAsInt64("N"), 0);
    // The last moment of 9999 is a date.
    EXPECT_NE(Call(*server, "Request", {jobAt(2958465.99)}).ToString(), "ERROR") << Call(*server, "ErrorDescript", {}).ToString();
}

TEST_P(LeastExposure, ADatabaseFailureIsToldWithoutTheDatabasesPaths)
{
    // The server's pooled connections outlive a file taken away, so the
    // failure is made inside the database: the table a login reads is gone.
    db_->ExecuteScript("ALTER TABLE ADMMA RENAME TO ADMMA_AWAY");
    // Renaming ADMMA makes the login's read fail inside the database; ErrorOf returns the message
    // of the Exception that Connect throws.
    const std::string refusal = ErrorOf<Exception>([&] { Connect(); });
    // The table is renamed back before the checks, so the database is whole again whatever they
    // find.
    db_->ExecuteScript("ALTER TABLE ADMMA_AWAY RENAME TO ADMMA");
    EXPECT_EQ(refusal, "Login failed: the suite database failed; the server's log tells why");
    // The refusal must contain neither the fixture's folder nor the name of the table from the
    // engine's message.
    EXPECT_EQ(refusal.find(dir_.Folder()), std::string::npos);
    EXPECT_EQ(refusal.find("ADMMA"), std::string::npos) << "the engine's message stays in the log";
}

QVN_INSTANTIATE_DB_TEST(LeastExposure);

// A suite database set up before the administrator right and the receivers'
// company existed gets both columns; its receivers go to its only company.
class LaterColumns : public DbTest {};

TEST_P(LaterColumns, ATableMadeBeforeGetsTheColumnsAddedSince)
{
    // The tables are made in their older shape: ADMMA without MA006 and QVNMA without MA005, with
    // QVN the only company in ADMMC.
    db_->Execute("CREATE TABLE ADMMA (MA001 TEXT NOT NULL PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', MA003 TEXT NOT NULL, "
                 "MA004 TEXT NOT NULL DEFAULT '', MA005 TEXT NOT NULL DEFAULT '')");
    db_->Execute("CREATE TABLE QVNMA (MA001 TEXT NOT NULL PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '', "
                 "MA003 TEXT NOT NULL DEFAULT '', MA004 TEXT NOT NULL DEFAULT '')");
    db_->Execute("CREATE TABLE ADMMC (MC001 TEXT NOT NULL PRIMARY KEY, MC002 TEXT NOT NULL DEFAULT '', MC003 TEXT NOT NULL)");
    db_->Execute("INSERT INTO ADMMC (MC001, MC003) VALUES ('QVN', 'QVNDEMO')");
    db_->Execute("INSERT INTO ADMMA (MA001, MA003) VALUES ('OLD', 'x')");
    db_->Execute("INSERT INTO QVNMA (MA001, MA002) VALUES ('R001', 'kept')");
    // The seed needs a password; the sample-user step refuses to run without one.
    TSeedOptions seed;
    seed.Password = "s3cret";
    seed.Cost = THashCost::Minimal;
    // Schema steps run first so the seed steps find the added columns. The outcomes come back in
    // order, and index 1 is the step that adds columns.
    const auto steps = RunSuiteSteps(*db_, SuiteSchemaSteps());
    RunSuiteSteps(*db_, SuiteSeedSteps(seed));
    EXPECT_EQ(steps.at(1).Name, "columns added later");
    // Two changes: one column added to ADMMA and one to QVNMA.
    EXPECT_EQ(steps.at(1).Changes, 2);
    // The existing user OLD gets N while the seeded ADMIN gets Y, and receiver R001 is assigned to
    // QVN, the only company.
    EXPECT_EQ(db_->Query("SELECT MA006 FROM ADMMA WHERE MA001 = 'OLD'").FieldAsString("MA006"), "N");
    EXPECT_EQ(db_->Query("SELECT MA006 FROM ADMMA WHERE MA001 = 'ADMIN'").FieldAsString("MA006"), "Y");
    EXPECT_EQ(db_->Query("SELECT MA005 FROM QVNMA WHERE MA001 = 'R001'").FieldAsString("MA005"), "QVN");
    // A second schema run finds both columns present and reports no changes.
    EXPECT_EQ(RunSuiteSteps(*db_, SuiteSchemaSteps()).at(1).Changes, 0);
}

QVN_INSTANTIATE_DB_TEST(LaterColumns);

// Returns only the permission bits of path. A failed stat is recorded as a test failure, and the
// zeroed struct then yields 0.
mode_t ModeOf(const std::string& path)
{
    struct stat status{};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

TEST(OwnerOnlyFiles, TheSuiteDatabaseIsMadeAndKeptReadableByItsOwnerOnly)
{
    TempDir dir;
    // An empty server configuration exists for InitSuite to record the company entry in.
    dir.Write("server/ZentorS.ini", "");
    TSeedOptions seed;
    seed.Password = "s3cret";
    seed.Cost = THashCost::Minimal;
    // The fresh database goes under data/, which must exist before the file can be created there.
    const std::string fresh = dir.Folder() + "data/suite.db";
    std::filesystem::create_directories(dir.Path() / "data");
    InitSuite("sqlite:" + fresh, dir.Folder() + "server/ZentorS.ini", seed);
    // 0600: read and write for the owner, nothing for group or others.
    EXPECT_EQ(ModeOf(fresh), 0600u);
    // One made before with the umask's permissions is narrowed.
    const std::string older = dir.Write("old.db", "");
    ::chmod(older.c_str(), 0644);
    // Running InitSuite again on an existing 0644 file narrows it to 0600.
    InitSuite("sqlite:" + older, dir.Folder() + "server/ZentorS.ini", seed);
    EXPECT_EQ(ModeOf(older), 0600u);

    // MakeOwnerOnlyFolder creates the nested path and gives it 0700, so only the owner can list or
    // enter it.
    MakeOwnerOnlyFolder(dir.Folder() + "state/run");
    EXPECT_EQ(ModeOf(dir.Folder() + "state/run"), 0700u);
}

}  // namespace
}  // namespace qvn::test
