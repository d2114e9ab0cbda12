// Database access through one interface on both engines: named parameters,
// fields by name, texts, Null, transactions, and the errors of bad input.

#include <gtest/gtest.h>

#include <filesystem>

#include "db/DbErrors.h"
#include "db/DbFixture.h"
#include "db/PostgresConnectTimeout.h"
#include "platform/CodePage.h"
#include "support/ErrorOf.h"

namespace qvn::test {
namespace {

class DatabaseTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // When the base SetUp skipped or failed, the test body does not run, so the table is not
        // created.
        if (IsSkipped() || HasFatalFailure()) return;
        db_->ExecuteScript(
            "CREATE TABLE ITEMS (CODE VARCHAR(10) NOT NULL PRIMARY KEY, NAME VARCHAR(40), QTY INTEGER, BIG BIGINT,"
            " PRICE DOUBLE PRECISION)");
    }
    // The lower-case "n" still finds the column named N, because field names are matched without
    // case.
    int64_t Count() { return db_->Query("SELECT COUNT(*) AS N FROM ITEMS").FieldAsInt64("n"); }
};

TEST_P(DatabaseTest, ValuesGoInByNameAndComeBackByNameWithTheirTypes)
{
    // "供应商" in the process code page (936) and as wide text, an integer past
    // 32 bits, a fraction, and Null; the parameters in another order than the columns.
    const char* const kName = "供应商";
    // Parameter names match without case (:code finds CODE, :Qty finds QTY), and the values may be
    // given in any order.
    db_->Execute("INSERT INTO ITEMS (CODE, NAME, QTY, BIG, PRICE) VALUES (:code, :NAME, :Qty, :BIG, :PRICE)",
                 {{"PRICE", Variant(12.5)}, {"BIG", Variant(int64_t{5000000000})}, {"QTY", Variant(7)},
                  {"NAME", Variant(kName)}, {"CODE", Variant("A1")}});
    // The wide texts are stored as the same text as the code-page ones; the row read back later
    // gives kName again.
    db_->Execute("INSERT INTO ITEMS (CODE, NAME, QTY) VALUES (:CODE, :NAME, :QTY)",
                 {{"CODE", Variant(WideString(u8"B2"))}, {"NAME", Variant(WideString(u8"供应商"))}, {"QTY", Variant::Null()}});

    TRowSet rows = db_->Query("SELECT CODE, NAME, QTY, BIG, PRICE FROM ITEMS ORDER BY CODE");
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.FieldAsString("code"), "A1");
    EXPECT_EQ(rows.FieldAsString("Name"), kName);
    EXPECT_EQ(rows.FieldAsWide("NAME"), WideString(u8"供应商"));
    EXPECT_EQ(rows.FieldByName("QTY"), Variant(7));
    EXPECT_EQ(rows.FieldAsInt64("BIG"), 5000000000);
    EXPECT_EQ(rows.FieldByName("PRICE"), Variant(12.5));
    rows.Next();
    EXPECT_EQ(rows.FieldAsString("NAME"), kName);
    EXPECT_TRUE(rows.FieldByName("QTY").IsNull());
    // A Null reads as empty text, so only IsNull tells it apart from "".
    EXPECT_EQ(rows.FieldAsString("QTY"), "");
    // PRICE was left out of the second insert, so it is Null.
    EXPECT_TRUE(rows.FieldByName("PRICE").IsNull());
    rows.Next();
    EXPECT_TRUE(rows.Eof());
}

TEST_P(DatabaseTest, ARepeatedNameIsOneValueAndColonsInTextsAreNotParameters)
{
    // Text in quotes is not scanned for parameters, so only CODE needs a value.
    db_->Execute("INSERT INTO ITEMS (CODE, NAME) VALUES (:CODE, ':NAME ::x')", {{"CODE", Variant("C1")}});
    // CODE appears twice, and the one value is bound to both places.
    TRowSet rows = db_->Query("SELECT NAME FROM ITEMS WHERE CODE = :CODE OR NAME = :CODE", {{"CODE", Variant("C1")}});
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldAsString("NAME"), ":NAME ::x");
}

TEST_P(DatabaseTest, AStatementRunManyTimesGivesEachRunItsOwnValues)
{
    for (int i = 0; i < 20; ++i)
        db_->Execute("INSERT INTO ITEMS (CODE, QTY) VALUES (:CODE, :QTY)",
                     {{"CODE", Variant("K" + std::to_string(i))}, {"QTY", Variant(i)}});
    // The values 0 to 19 add up to 190.
    EXPECT_EQ(db_->Query("SELECT SUM(QTY) AS S FROM ITEMS").FieldAsInt64("S"), 190);
    // QTY >= 15 matches 15 through 19, which is five rows; Execute returns the number of rows
    // changed.
    EXPECT_EQ(db_->Execute("UPDATE ITEMS SET QTY = 0 WHERE QTY >= :FROM", {{"FROM", Variant(15)}}), 5);
}

TEST_P(DatabaseTest, TransactionsCommitOrRollBackAsAWhole)
{
    {
        TTransaction t(*db_);
        db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('T1')");
        db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('T2')");
        // After Commit, leaving the scope of the guard undoes nothing.
        t.Commit();
    }
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(Count(), 2);

    // A failing statement inside: the guard rolls back what went before it.
    EXPECT_THROW(
        {
            TTransaction t(*db_);
            db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('T3')");
            db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('T1')");
            t.Commit();
        },
        EDbUniqueViolation);
    // Inserting T1 again broke the key. The guard was destroyed without a commit and rolled T3
    // back, so the count is still 2.
    EXPECT_FALSE(db_->InTransaction());
    EXPECT_EQ(Count(), 2);

    // Committing after a failed statement was caught is refused, not reported as success.
    db_->StartTransaction();
    db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('T4')");
    EXPECT_THROW(db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('T1')"), EDbUniqueViolation);
    if (Kind() == TDbKind::PostgreSQL) {
        // After any failed statement PostgreSQL treats the whole transaction as aborted, so Commit
        // raises and T4 is gone too.
        EXPECT_THROW(db_->Commit(), EDatabaseError);
        EXPECT_EQ(Count(), 2);
    } else {
        // SQLite undoes the failed statement only; the rest of the transaction stands.
        db_->Commit();
        // T4 was committed, giving 3 rows.
        EXPECT_EQ(Count(), 3);
    }
}

TEST_P(DatabaseTest, BadStatementsAndFieldsRaiseDatabaseErrors)
{
    db_->Execute("INSERT INTO ITEMS (CODE) VALUES ('N1')");
    TRowSet rows = db_->Query("SELECT CODE, QTY FROM ITEMS");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { rows.FieldByName("NOPE"); }), "Field 'NOPE' not found");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { rows.FieldAsInt64("QTY"); }), "Field 'QTY' is Null");
    // CODE holds text, which cannot be read as a 64-bit integer.
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { rows.FieldAsInt64("CODE"); }).find("not a whole number"), std::string::npos);
    rows.Next();
    // After Next past the only row there is no current record.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { rows.FieldByName("CODE"); }), "No current record for field 'CODE'");

    // The statement names a parameter that was given no value, and it is refused before it is run.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { db_->Query("SELECT CODE FROM ITEMS WHERE CODE = :CODE"); }),
              "Parameter 'CODE' not found");
    EXPECT_THROW(db_->Query("SELEC nonsense"), EDatabaseError);
    EXPECT_THROW(db_->Execute("INSERT INTO NO_SUCH_TABLE (A) VALUES (1)"), EDatabaseError);
    // An array cannot be bound as a parameter value.
    EXPECT_THROW(db_->Execute("INSERT INTO ITEMS (CODE) VALUES (:C)", {{"C", VarArrayOf({Variant(1)})}}), EDatabaseError);
    EXPECT_THROW(db_->ExecuteScript("CREATE TABLE"), EDatabaseError);
    // The connection is still good afterwards.
    EXPECT_EQ(Count(), 1);
}

TEST_P(DatabaseTest, AWriteLockHeldElsewhereEndsInALockTimeout)
{
    db_->Execute("INSERT INTO ITEMS (CODE, QTY) VALUES ('L1', 1)");
    db_->StartTransaction();
    db_->Execute("UPDATE ITEMS SET QTY = 2 WHERE CODE = 'L1'");

    // A second connection to the same database, which competes for the lock on row L1.
    auto other = Connect();
    other->SetLockTimeout(100);
    // With a lock timeout set, the second connection gives up with EDbLockTimeout instead of
    // waiting for the first transaction to end.
    EXPECT_THROW(other->Execute("UPDATE ITEMS SET QTY = 3 WHERE CODE = 'L1'"), EDbLockTimeout);
    db_->Commit();
    // Once the commit has released the lock, the same update changes its one row.
    EXPECT_EQ(other->Execute("UPDATE ITEMS SET QTY = 3 WHERE CODE = 'L1'"), 1);
}

// Runs every DatabaseTest once for each engine the fixture offers.
QVN_INSTANTIATE_DB_TEST(DatabaseTest);

TEST(ConnectionStringTest, NamesTheKindOrIsRefused)
{
    struct Case {
        const char* text;
        TDbKind kind;
        const char* location;  // nullptr: refused
    };
    // The sqlite: prefix is matched without case, the surrounding blanks are trimmed, and the path
    // after it becomes the location. PostgreSQL URIs are kept whole. Empty text, a blank path and
    // any other scheme are refused.
    const Case cases[] = {
        {"sqlite:/var/qvn/suite.db", TDbKind::SQLite, "/var/qvn/suite.db"},
        {"  SQLite: data/suite.db ", TDbKind::SQLite, "data/suite.db"},
        {"postgresql://qvn@db1:5432/suite", TDbKind::PostgreSQL, "postgresql://qvn@db1:5432/suite"},
        {"postgres:///suite?host=/run/pg", TDbKind::PostgreSQL, "postgres:///suite?host=/run/pg"},
        {"", TDbKind::SQLite, nullptr},
        {"   ", TDbKind::SQLite, nullptr},
        {"sqlite:", TDbKind::SQLite, nullptr},
        {"sqlite:   ", TDbKind::SQLite, nullptr},
        {"Provider=SQLOLEDB;Data Source=srv;Password=x", TDbKind::SQLite, nullptr},
        {"mysql://u:pw@h/db", TDbKind::SQLite, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.location) {
            const std::string error = ErrorOf<EDatabaseError>([&] { ParseConnectionString(c.text); });
            // The refusal must not quote the text back, so a password inside it never appears in
            // the message.
            EXPECT_EQ(error.find("pw"), std::string::npos) << "a password is never quoted back";
            EXPECT_EQ(error.find("Password"), std::string::npos);
            EXPECT_FALSE(error.starts_with("<")) << error;
            continue;
        }
        const TConnectionTarget target = ParseConnectionString(c.text);
        EXPECT_EQ(target.Kind, c.kind);
        EXPECT_EQ(target.Location, c.location);
    }
}

TEST(SQLiteFileTest, MissingUnreadableAndReadOnlyFilesGiveClearErrors)
{
    TempDir dir;
    const std::string missing = dir.Folder() + "missing.db";
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { OpenDatabase("sqlite:" + missing); }).find("Cannot open database " + missing),
              std::string::npos);
    // Opening without CreateIfMissing fails on a missing file and does not create it.
    EXPECT_FALSE(std::filesystem::exists(missing)) << "opening an installation's database never creates it";

    // 4096 bytes of "x" make a file that exists but is not a database.
    const std::string garbage = dir.Write("garbage.db", std::string(4096, 'x'));
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { OpenDatabase("sqlite:" + garbage); }).find("not a database"),
              std::string::npos);

    const std::string file = dir.Folder() + "ro.db";
    // Only CreateIfMissing makes the file, here with one empty table.
    OpenDatabase("sqlite:" + file, TOpenMode::CreateIfMissing)->ExecuteScript("CREATE TABLE T (A INTEGER)");
    // A file: URI with mode=ro opens the database read-only, so the insert is refused and the
    // table stays empty.
    auto readOnly = OpenDatabase("sqlite:file:" + file + "?mode=ro");
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { readOnly->Execute("INSERT INTO T (A) VALUES (1)"); }).find("readonly"),
              std::string::npos);
    EXPECT_EQ(readOnly->Query("SELECT COUNT(*) AS N FROM T").FieldAsInt64("N"), 0);
}

TEST(PostgresConnectTest, AnUnreachableServerIsADatabaseError)
{
    TempDir dir;
    // A socket folder where no server listens, and a URI libpq cannot read.
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { OpenDatabase("postgresql:///x?host=" + dir.Folder() + "&connect_timeout=2"); })
                  .find("Cannot connect to the database"),
              std::string::npos);
    // A URI with an unclosed bracket that libpq cannot read is reported as a connection error as
    // well.
    EXPECT_NE(ErrorOf<EDatabaseError>([&] { OpenDatabase("postgresql://[::1"); }).find("Cannot connect to the database"),
              std::string::npos);
    // Without a timeout of its own, the string libpq gets (the default one
    // added) is read as well: the error is the connection's, not the string's.
    const std::string message = ErrorOf<EDatabaseError>([&] { OpenDatabase("postgresql:///x?host=" + dir.Folder()); });
    EXPECT_EQ(message.rfind("Cannot connect to the database: ", 0), 0u) << message;
    // Adding the default timeout did not make the string unreadable.
    EXPECT_EQ(message.find("invalid"), std::string::npos) << message;
}

TEST(PostgresConnectTest, AStringWithoutATimeoutGetsTheDefaultOneAndAnExplicitOneWins)
{
    // Both variables are set empty for this scope, since either one, when set, stops the default
    // timeout from being added, as the last two checks show.
    const ScopedEnv noEnvironmentTimeout("PGCONNECT_TIMEOUT", "");
    const ScopedEnv noEnvironmentService("PGSERVICE", "");
    struct Case {
        const char* given;
        const char* handedToLibpq;
    };
    // A URI with no query gets ?connect_timeout=10, one with a query gets &connect_timeout=10, a
    // trailing ? or & is reused, and key=value text gets the pair after a space.
    const Case cases[] = {
        {"postgresql://qvn@db.example/suite", "postgresql://qvn@db.example/suite?connect_timeout=10"},
        {"postgres://db.example:5433/suite?sslmode=require",
         "postgres://db.example:5433/suite?sslmode=require&connect_timeout=10"},
        {"postgresql://db.example/suite?", "postgresql://db.example/suite?connect_timeout=10"},
        {"postgresql:///suite?host=/run/postgresql&", "postgresql:///suite?host=/run/postgresql&connect_timeout=10"},
        {"host=db.example dbname=suite", "host=db.example dbname=suite connect_timeout=10"},
        // Set in the string: kept, zero (wait for ever) as well.
        {"postgresql://db.example/suite?connect_timeout=3", "postgresql://db.example/suite?connect_timeout=3"},
        {"postgresql://db.example/suite?sslmode=disable&connect_timeout=0",
         "postgresql://db.example/suite?sslmode=disable&connect_timeout=0"},
        {"host=db.example connect_timeout=5", "host=db.example connect_timeout=5"},
        // A service file may set one: its word stands.
        {"service=suite", "service=suite"},
        {"postgresql:///suite?service=suite", "postgresql:///suite?service=suite"},
        // Unreadable: libpq says why.
        {"postgresql://[::1", "postgresql://[::1"},
        {"postgresql://db.example/suite?nonsense=1", "postgresql://db.example/suite?nonsense=1"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithConnectTimeout(c.given), c.handedToLibpq) << c.given;

    {
        const ScopedEnv environmentService("PGSERVICE", "suite");
        // When PGSERVICE is set, the service may supply a timeout, so nothing is added.
        EXPECT_EQ(WithConnectTimeout("postgresql://db.example/suite"), "postgresql://db.example/suite");
    }
    const ScopedEnv environmentTimeout("PGCONNECT_TIMEOUT", "5");
    // When PGCONNECT_TIMEOUT is set, its value is used and the string is left as given.
    EXPECT_EQ(WithConnectTimeout("postgresql://db.example/suite"), "postgresql://db.example/suite");
}

TEST(NamedParamsTest, EachEngineGetsNumberedMarkers)
{
    struct Case {
        const char* sql;
        TMarkerStyle style;
        const char* text;
        std::vector<std::string> names;
    };
    // :A and :a share one marker, and the name is kept as first written. Quoted texts, quoted
    // identifiers, :: casts and both kinds of comment are left alone. A colon followed by a digit
    // or a blank is not a parameter, and an unclosed quote hides everything after it.
    const Case cases[] = {
        {"SELECT :A, :b, :A", TMarkerStyle::Dollar, "SELECT $1, $2, $1", {"A", "b"}},
        {"SELECT :A, :a", TMarkerStyle::Question, "SELECT ?1, ?1", {"A"}},
        {"SELECT ':X', \":Y\", x::text, :Z_1", TMarkerStyle::Dollar, "SELECT ':X', \":Y\", x::text, $1", {"Z_1"}},
        {"SELECT 'it''s :X' -- :Y\n, :Z /* :W */", TMarkerStyle::Question, "SELECT 'it''s :X' -- :Y\n, ?1 /* :W */", {"Z"}},
        {"SELECT ': 1', :1, 'open :X", TMarkerStyle::Dollar, "SELECT ': 1', :1, 'open :X", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const TParsedSql parsed = ParseNamedParams(c.sql, c.style);
        EXPECT_EQ(parsed.Text, c.text);
        EXPECT_EQ(parsed.Names, c.names);
    }
}

}  // namespace
}  // namespace qvn::test
