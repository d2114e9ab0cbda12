#include "SuiteSteps.h"

#include "JobTables.h"
#include "SchemaScripts.h"
#include "SuiteMessages.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

// Inserts a row unless its key is there (a seed may run again).
void InsertOnce(TDatabase& db, std::string_view sql, const TDbParams& params)
{
    db.Execute(std::string(sql) + " ON CONFLICT DO NOTHING", params);
}

void SeedCompany(TDatabase& db, const TSeedOptions& o)
{
    InsertOnce(db, "INSERT INTO ADMMC (MC001, MC002, MC003) VALUES (:CODE, :NAME, :DB)",
               {{"CODE", Variant(o.CompanyCode)}, {"NAME", Variant(u8"示范公司")}, {"DB", Variant(o.CompanyDB)}});
}

void SeedUser(TDatabase& db, const TSeedOptions& o)
{
    if (o.Password.empty()) throw Exception("The sample user needs a password");
    // Seeding again sets the password given now.
    db.Execute("INSERT INTO ADMMA (MA001, MA002, MA003) VALUES (:USER, :NAME, :HASH) "
               "ON CONFLICT (MA001) DO UPDATE SET MA003 = excluded.MA003",
               {{"USER", Variant(o.User)}, {"NAME", Variant(u8"系统管理员")},
                {"HASH", Variant(HashPassword(o.Password, o.Cost))}});
    InsertOnce(db, "INSERT INTO ADMMU (MU001, MU002) VALUES (:USER, :CODE)",
               {{"USER", Variant(o.User)}, {"CODE", Variant(o.CompanyCode)}});
    InsertOnce(db, "INSERT INTO ADMMR (MR001, MR002, MR003) VALUES (:USER, 'VKLB58', 'YYYYYYYY')",
               {{"USER", Variant(o.User)}});
}

void SeedPrograms(TDatabase& db)
{
    InsertOnce(db,
               "INSERT INTO ADMMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007) "
               "VALUES ('VKLB58', :NAME, 'Payable balance recalculation', 'B', 'N', 'Y', 'VKLB58S.Class1')",
               {{"NAME", Variant(u8"应付账款余额重算")}});
}

void SeedSystemParameters(TDatabase& db, const TSeedOptions& o)
{
    const std::pair<const char*, Variant> parameters[] = {
        {"SYS001", Variant("1")},       // date format kind: yyyy/mm/dd
        {"SYS002", Variant("/")},       // date separator
        {"SYS029", Variant("200401")},  // first month of the books
        {"SYS030", Variant("202312")},  // last closed month
        {"QVN002", Variant(u8"示范公司")},
    };
    for (const auto& [name, value] : parameters)
        InsertOnce(db, "INSERT INTO ADMSP (SP001, SP002, SP003) VALUES (:CODE, :NAME, :VALUE)",
                   {{"CODE", Variant(o.CompanyCode)}, {"NAME", Variant(name)}, {"VALUE", value}});
}

void SeedMessages(TDatabase& db)
{
    for (const TSuiteMessage& m : SuiteMessages())
        InsertOnce(db, "INSERT INTO ADMMG (MG001, MG002, MG003, MG004) VALUES (:TYPE, :CODE, :CHINESE, :ENGLISH)",
                   {{"TYPE", Variant(m.Type)}, {"CODE", Variant(m.Code)}, {"CHINESE", Variant(m.Chinese)},
                    {"ENGLISH", Variant(m.English)}});
}

void SeedNoticeReceivers(TDatabase& db, const TSeedOptions& o)
{
    const std::tuple<Variant, Variant, Variant, Variant> receivers[] = {
        {Variant(o.User), Variant(u8"系统管理员"), Variant(""), Variant("admin@example.com")},
        {Variant("U001"), Variant(u8"张三"), Variant("13800000001"), Variant("zhangsan@example.com")},
        {Variant("U002"), Variant(u8"李四"), Variant("13800000002"), Variant("lisi@example.com")},
    };
    for (const auto& [id, name, mobile, mail] : receivers)
        InsertOnce(db, "INSERT INTO QVNMA (MA001, MA002, MA003, MA004) VALUES (:ID, :NAME, :MOBILE, :MAIL)",
                   {{"ID", id}, {"NAME", name}, {"MOBILE", mobile}, {"MAIL", mail}});
}

}  // namespace

std::vector<TSuiteStep> SuiteSchemaSteps()
{
    return {
        {"system tables", [](TDatabase& db) { db.ExecuteScript(SystemTablesScript(db.Kind())); }},
        {"job tables", [](TDatabase& db) { CreateJobTables(db); }},
    };
}

std::vector<TSuiteStep> SuiteSeedSteps(const TSeedOptions& options)
{
    return {
        {"sample company", [options](TDatabase& db) { SeedCompany(db, options); }},
        {"sample user", [options](TDatabase& db) { SeedUser(db, options); }},
        {"programs", [](TDatabase& db) { SeedPrograms(db); }},
        {"system parameters", [options](TDatabase& db) { SeedSystemParameters(db, options); }},
        {"messages", [](TDatabase& db) { SeedMessages(db); }},
        {"notice receivers", [options](TDatabase& db) { SeedNoticeReceivers(db, options); }},
    };
}

void RunSuiteSteps(TDatabase& db, const std::vector<TSuiteStep>& steps)
{
    for (const TSuiteStep& step : steps) {
        try {
            TTransaction transaction(db);
            step.Run(db);
            transaction.Commit();
        } catch (const Exception& e) {
            throw EDatabaseError("Setting up the suite database failed at \"" + step.Name + "\": " + e.Message());
        }
    }
}

}  // namespace qvn
