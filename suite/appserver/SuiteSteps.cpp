/*
 * Builds the ordered step lists that create and seed a suite database, and runs them. Schema steps
 * run a table-creating script and answer how much the database's table count grew. Seed steps
 * insert through InsertOnce, so a second run adds nothing and answers 0. Each seed lambda holds
 * its own copy of the TSeedOptions. RunSuiteSteps gives every step its own transaction and stops
 * at the first step that throws; the steps before it stay committed.
 */
#include "SuiteSteps.h"

#include "JobTables.h"
#include "PayableSchema.h"
#include "PayableSeed.h"
#include "SchemaScripts.h"
#include "SchemeStore.h"
#include "SuiteMessages.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

// Inserts a row unless its key is there (a seed may run again); 1 when it did.
int64_t InsertOnce(TDatabase& db, std::string_view sql, const TDbParams& params)
{
    // The suffix is added to a plain INSERT and names no conflict target, so a clash on any unique
    // key of the table skips the row. SQLite and PostgreSQL both accept this form.
    return db.Execute(std::string(sql) + " ON CONFLICT DO NOTHING", params);
}

int64_t TableCount(TDatabase& db)
{
    const char* sql = db.Kind() == TDbKind::PostgreSQL
                          ? "SELECT COUNT(*) AS N FROM information_schema.tables WHERE table_schema = current_schema()"
                          : "SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'table'";
    return db.Query(sql).FieldAsInt64("N");
}

// A schema step answers the number of tables it created.
TSuiteStep SchemaStep(std::string name, std::function<void(TDatabase&)> create)
{
    return {std::move(name), [create = std::move(create)](TDatabase& db) {
                // Only the difference counts. With 12 tables before and 15 after, the step answers
                // 3; a script that creates nothing answers 0.
                const int64_t before = TableCount(db);
                create(db);
                return TableCount(db) - before;
            }};
}

bool HasColumn(TDatabase& db, const char* table, const char* column)
{
    // PostgreSQL stores unquoted identifiers in lower case, so both names are lowered. The SQLite
    // branch compares UPPER(name) with :C as given, so the column must be passed in upper case, as
    // every entry of AddLaterColumns is.
    const char* sql = db.Kind() == TDbKind::PostgreSQL
                          ? "SELECT COUNT(*) AS N FROM information_schema.columns WHERE table_schema = current_schema() "
                            "AND table_name = LOWER(:T) AND column_name = LOWER(:C)"
                          : "SELECT COUNT(*) AS N FROM pragma_table_info(:T) WHERE UPPER(name) = :C";
    return db.Query(sql, {{"T", Variant(table)}, {"C", Variant(column)}}).FieldAsInt64("N") > 0;
}

// Columns the system tables gained after installations were set up: a table
// made before gets them with their defaults. Answers the columns added.
int64_t AddLaterColumns(TDatabase& db)
{
    struct LaterColumn {
        const char* Table;
        const char* Column;
        const char* Definition;
    };
    const LaterColumn columns[] = {
        {"ADMMA", "MA006", "TEXT NOT NULL DEFAULT 'N'"},  // administrator right: granted to nobody
        {"QVNMA", "MA005", "TEXT NOT NULL DEFAULT ''"},   // the receiver's company
    };
    int64_t added = 0;
    for (const LaterColumn& c : columns) {
        // A column that is already there is skipped, so a rerun adds nothing and `added` counts
        // only new columns.
        if (HasColumn(db, c.Table, c.Column)) continue;
        // SQLite adds a NOT NULL column only when it has a non-null default, which both
        // definitions give.
        db.Execute(std::string("ALTER TABLE ") + c.Table + " ADD COLUMN " + c.Column + " " + c.Definition);
        ++added;
    }
    // Receivers kept before they had a company belong to the only company
    // there is; with several, an administrator assigns them (until then
    // only administrators see them).
    if (added > 0)
        db.Execute("UPDATE QVNMA SET MA005 = (SELECT MIN(MC001) FROM ADMMC) "
                   "WHERE MA005 = '' AND (SELECT COUNT(*) FROM ADMMC) = 1");
    // Answers columns, not rows: with both columns missing it answers 2, however many receivers
    // the UPDATE changed.
    return added;
}

int64_t SeedCompany(TDatabase& db, const TSeedOptions& o)
{
    // When the row clashes with one already there, nothing changes, so a rerun with another
    // CompanyDB keeps the MC003 stored first.
    return InsertOnce(db, "INSERT INTO ADMMC (MC001, MC002, MC003) VALUES (:CODE, :NAME, :DB)",
                      {{"CODE", Variant(o.CompanyCode)}, {"NAME", Variant(u8"示范公司")}, {"DB", Variant(o.CompanyDB)}});
}

// Seeding again sets the password given now; the same password keeps its
// stored hash (a new salt would change the row for nothing).
int64_t SeedPassword(TDatabase& db, const TSeedOptions& o)
{
    TRowSet stored = db.Query("SELECT MA003 FROM ADMMA WHERE MA001 = :USER", {{"USER", Variant(o.User)}});
    // A matching password answers 0 without writing. Otherwise the upsert either creates the user
    // with MA006 'Y' or replaces only MA003 of the existing row, so its name and MA006 stay as
    // they are.
    if (!stored.Eof() && PasswordMatches(stored.FieldAsString("MA003"), o.Password)) return 0;
    // The user an installation is set up with is its administrator; setting
    // up again leaves the right as it has been granted since.
    return db.Execute("INSERT INTO ADMMA (MA001, MA002, MA003, MA006) VALUES (:USER, :NAME, :HASH, 'Y') "
                      "ON CONFLICT (MA001) DO UPDATE SET MA003 = excluded.MA003",
                      {{"USER", Variant(o.User)}, {"NAME", Variant(u8"系统管理员")},
                       {"HASH", Variant(HashPassword(o.Password, o.Cost))}});
}

int64_t SeedUser(TDatabase& db, const TSeedOptions& o)
{
    // The check comes before any row is written. RunSuiteSteps reports the error under "sample
    // user".
    if (o.Password.empty()) throw Exception("The sample user needs a password");
    // Sums the password row, the user–company link and the user's right row for VKLB58. A first
    // run answers 3; a rerun with the same password answers 0.
    return SeedPassword(db, o) +
           InsertOnce(db, "INSERT INTO ADMMU (MU001, MU002) VALUES (:USER, :CODE)",
                      {{"USER", Variant(o.User)}, {"CODE", Variant(o.CompanyCode)}}) +
           InsertOnce(db, "INSERT INTO ADMMR (MR001, MR002, MR003) VALUES (:USER, 'VKLB58', 'YYYYYYYY')",
                      {{"USER", Variant(o.User)}});
}

int64_t SeedPrograms(TDatabase& db)
{
    return InsertOnce(db,
                      "INSERT INTO ADMMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007) "
                      "VALUES ('VKLB58', :NAME, 'Payable balance recalculation', 'B', 'N', 'Y', 'VKLB58S.Class1')",
                      {{"NAME", Variant(u8"应付账款余额重算")}});
}

int64_t SeedSystemParameters(TDatabase& db, const TSeedOptions& o)
{
    // Each parameter is keyed to the seed company. A value already stored is kept on a rerun, even
    // if it differs from the one here.
    const std::pair<const char*, Variant> parameters[] = {
        {"SYS001", Variant("1")},       // date format kind: yyyy/mm/dd
        {"SYS002", Variant("/")},       // date separator
        {"SYS029", Variant("200401")},  // first month of the books
        {"SYS030", Variant("202312")},  // last closed month
        {"QVN002", Variant(u8"示范公司")},
    };
    int64_t added = 0;
    // Each insert adds 0 or 1, so a first run answers 5 and a rerun answers 0.
    for (const auto& [name, value] : parameters)
        added += InsertOnce(db, "INSERT INTO ADMSP (SP001, SP002, SP003) VALUES (:CODE, :NAME, :VALUE)",
                            {{"CODE", Variant(o.CompanyCode)}, {"NAME", Variant(name)}, {"VALUE", value}});
    return added;
}

int64_t SeedMessages(TDatabase& db)
{
    int64_t added = 0;
    // One row per entry of SuiteMessages(), so the answer is at most its size.
    for (const TSuiteMessage& m : SuiteMessages())
        added += InsertOnce(db, "INSERT INTO ADMMG (MG001, MG002, MG003, MG004) VALUES (:TYPE, :CODE, :CHINESE, :ENGLISH)",
                            {{"TYPE", Variant(m.Type)}, {"CODE", Variant(m.Code)}, {"CHINESE", Variant(m.Chinese)},
                             {"ENGLISH", Variant(m.English)}});
    return added;
}

int64_t SeedNoticeReceivers(TDatabase& db, const TSeedOptions& o)
{
    // The seed user and two fixed sample IDs, all given the seed company in MA005.
    const std::tuple<Variant, Variant, Variant, Variant> receivers[] = {
        {Variant(o.User), Variant(u8"系统管理员"), Variant(""), Variant("admin@example.com")},
        {Variant("U001"), Variant(u8"张三"), Variant("13800000001"), Variant("zhangsan@example.com")},
        {Variant("U002"), Variant(u8"李四"), Variant("13800000002"), Variant("lisi@example.com")},
    };
    int64_t added = 0;
    for (const auto& [id, name, mobile, mail] : receivers)
        added += InsertOnce(db,
                            "INSERT INTO QVNMA (MA001, MA002, MA003, MA004, MA005) "
                            "VALUES (:ID, :NAME, :MOBILE, :MAIL, :CODE)",
                            {{"ID", id}, {"NAME", name}, {"MOBILE", mobile}, {"MAIL", mail}, {"CODE", Variant(o.CompanyCode)}});
    return added;
}

// A scheme the user has already (perhaps changed) stays as it is.
int64_t SeedSampleScheme(TDatabase& db, const TSeedOptions& o)
{
    TSchemeStore schemes(db);
    // Looks only at the seed user's schemes for VKLB58. A scheme of that name, edited or not,
    // makes the step answer 0 and leaves it untouched.
    for (const TSchemeRecord& scheme : schemes.List(o.User, "VKLB58"))
        if (scheme.Name == kSampleSchemeName) return 0;
    TSchemeRecord scheme = SamplePayableScheme();
    scheme.Creator = o.User;
    scheme.CreateDate = FormatDateTime("yyyymmdd", Now());
    // Insert answers an empty string on success and the reason otherwise. Throwing it leaves the
    // step's transaction uncommitted.
    const std::string refused = schemes.Insert(scheme, false);
    if (!refused.empty()) throw Exception(refused);
    return 1;
}

// The payable job's completion notice: its title and text, to the sample user
// by system message.
int64_t SeedCompletionNotice(TDatabase& db, const TSeedOptions& o)
{
    // u8 literals are char8_t arrays in C++20 and cannot be joined to std::string directly; this
    // copies their UTF-8 bytes.
    const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
    // The receiver element carries o.User as the ID. After the closing tag, "||"-separated parts
    // follow, the second holding the notice text.
    const std::string definition = "<MD007><Receiver><R1 ID=\"" + o.User +
                                   "\" Name=\"\" Type=\"1\" Msg=\"YNN\"/></Receiver><Title Value=\"" +
                                   utf8(u8"应付账款批次处理完毕") + "\"/></MD007>||[**********]" +
                                   utf8(u8"应付账款余额已重算") + "||";
    // A header row and its detail row, so the step answers 0 to 2.
    int64_t added = InsertOnce(db, "INSERT INTO TMCMC (MC001, MC002, MC003, MC005) VALUES ('M', 'VKLB58', :NAME, 'VKLB58')",
                               {{"NAME", Variant(u8"应付账款批次作业")}});
    added += InsertOnce(db, "INSERT INTO TMCMD (MD001, MD002, MD003, MD004, MD007) VALUES ('M', 'VKLB58', '1', '6', :T)",
                        {{"T", Variant(WideString::FromUtf8(definition))}});
    return added;
}

}  // namespace

std::vector<TSuiteStep> NoticeDatabaseSteps()
{
    return {SchemaStep("notice tables", [](TDatabase& db) { db.ExecuteScript(NoticeTablesScript()); })};
}

std::vector<TSuiteStep> MessageCenterSteps(const TSeedOptions& options)
{
    // The completion notice writes into tables that the first step creates, so the list has to run
    // in this order against the same database.
    return {
        SchemaStep("message-center tables", [](TDatabase& db) { db.ExecuteScript(MessageCenterTablesScript()); }),
        {"completion notice", [options](TDatabase& db) { return SeedCompletionNotice(db, options); }},
    };
}

TSchemeRecord SamplePayableScheme()
{
    TSchemeRecord scheme;
    scheme.Name = kSampleSchemeName;
    scheme.Program = "VKLB58";
    // Every payable object from the first month after the closed one
    // (SYS030 "202312") on: the whole sample is recomputed.
    scheme.Props = "ed01.text;cbo03.itemindex;sp02.style;";
    // Values holds three CRLF-terminated lines, and Props names three semicolon-terminated
    // properties.
    scheme.Values = "202401\r\n"
                    "2\r\n"
                    "sp_UserChoice\x03True\x03\x03\r\n";
    return scheme;
}

std::vector<TSuiteStep> SuiteSchemaSteps()
{
    // The "columns added later" step reads and alters ADMMA and QVNMA, so it follows the system
    // tables. It counts columns itself, because it creates no tables.
    return {
        SchemaStep("system tables", [](TDatabase& db) { db.ExecuteScript(SystemTablesScript(db.Kind())); }),
        {"columns added later", [](TDatabase& db) { return AddLaterColumns(db); }},
        SchemaStep("job tables", [](TDatabase& db) { CreateJobTables(db); }),
        SchemaStep("payable tables", [](TDatabase& db) { payable::CreatePayableTables(db); }),
    };
}

std::vector<TSuiteStep> SuiteSeedSteps(const TSeedOptions& options)
{
    // Each lambda captures options by value, so the list stays usable after the caller's
    // TSeedOptions is gone. The payable sample takes default PayableSeedOptions, not these.
    return {
        {"sample company", [options](TDatabase& db) { return SeedCompany(db, options); }},
        {"sample user", [options](TDatabase& db) { return SeedUser(db, options); }},
        {"programs", [](TDatabase& db) { return SeedPrograms(db); }},
        {"system parameters", [options](TDatabase& db) { return SeedSystemParameters(db, options); }},
        {"messages", [](TDatabase& db) { return SeedMessages(db); }},
        {"notice receivers", [options](TDatabase& db) { return SeedNoticeReceivers(db, options); }},
        {"payable sample", [](TDatabase& db) { return payable::AddPayableSample(db, payable::PayableSeedOptions{}); }},
        {"sample scheme", [options](TDatabase& db) { return SeedSampleScheme(db, options); }},
    };
}

std::vector<TSuiteStepOutcome> RunSuiteSteps(TDatabase& db, const std::vector<TSuiteStep>& steps)
{
    std::vector<TSuiteStepOutcome> outcomes;
    for (const TSuiteStep& step : steps) {
        try {
            // One transaction per step: a failure undoes only the step that failed.
            TTransaction transaction(db);
            const int64_t changes = step.Run(db);
            transaction.Commit();
            // Only committed steps are recorded. On a failure the vector is dropped with the
            // throw.
            outcomes.push_back({step.Name, changes});
        } catch (const Exception& e) {
            // Only Exception is rewrapped; other exception types pass through unchanged. For
            // example: Setting up the suite database failed at "sample user": The sample user
            // needs a password.
            throw EDatabaseError("Setting up the suite database failed at \"" + step.Name + "\": " + e.Message());
        }
    }
    return outcomes;
}

}  // namespace qvn
