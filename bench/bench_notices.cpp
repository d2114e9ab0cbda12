// Writing one completion notice (numbering and insert in one transaction)
// against a notice table that already holds 1,000,000 notices of other days
// and 10,000 of today, next to a bare parameterised insert of one row into the
// same table. The numbering reads the day's highest number from the end of the
// index, so it costs a few index steps however full the table is.
//
// Both engines run without flushing commits to disk (SQLite synchronous=OFF, the
// test cluster fsync=off), so the timings are the statements' own work.
// PostgreSQL: the server named by QVN_TEST_POSTGRESQL (scripts/pg-test-cluster.sh
// starts one); the tables go into a schema of their own, dropped at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "db/Database.h"
#include "db/NoticeStatements.h"
#include "db/NoticeWriter.h"

namespace qvn {
namespace {

constexpr int kOtherDaysRows = 1000000;
constexpr int kTodayRows = 10000;

std::string ReadScript(const char* name)
{
    std::ifstream in(std::string(QVN_SOURCE_DIR) + "/resources/db/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Other days' numbers: 1,000 made-up days before any real one, 1,000 notices each.
std::string FillSql(TDbKind kind)
{
    if (kind == TDbKind::SQLite)
        return "INSERT INTO ADMTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009, COMPANY, CREATOR,"
               " CREATE_DATE, FLAG)"
               " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < :LAST)"
               " SELECT printf('%08d%06d', :DAYBASE + i / 1000, i % 1000 + 1), 'DS', '<Root/>',"
               " printf('%08d120000000', :DAYBASE + i / 1000), 'N', 'title', '', 'text', '4', 'QVN01', 'DS',"
               " printf('%08d120000000', :DAYBASE + i / 1000), 1 FROM n";
    return "INSERT INTO ADMTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009, COMPANY, CREATOR,"
           " CREATE_DATE, FLAG)"
           " SELECT to_char(CAST(:DAYBASE AS integer) + i / 1000, 'FM00000000') || to_char(i % 1000 + 1, 'FM000000'),"
           " 'DS', '<Root/>', to_char(CAST(:DAYBASE AS integer) + i / 1000, 'FM00000000') || '120000000', 'N', 'title',"
           " '', 'text', '4', 'QVN01', 'DS', to_char(CAST(:DAYBASE AS integer) + i / 1000, 'FM00000000') || '120000000', 1"
           " FROM generate_series(0, CAST(:LAST AS integer)) AS i";
}

std::string TodayFillSql(TDbKind kind)
{
    if (kind == TDbKind::SQLite)
        return "INSERT INTO ADMTC (TC001, TC002, TC004, FLAG)"
               " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :LAST)"
               " SELECT :DAY || printf('%06d', i), 'DS', :DAY || '080000000', 1 FROM n";
    return "INSERT INTO ADMTC (TC001, TC002, TC004, FLAG)"
           " SELECT CAST(:DAY AS text) || to_char(i, 'FM000000'), 'DS', CAST(:DAY AS text) || '080000000', 1"
           " FROM generate_series(1, CAST(:LAST AS integer)) AS i";
}

// One filled database per kind for the whole run.
class BenchDatabase {
public:
    static BenchDatabase* Get(TDbKind kind, std::string& whyNot)
    {
        static std::map<TDbKind, std::unique_ptr<BenchDatabase>> all;
        auto& slot = all[kind];
        if (!slot) {
            try {
                slot.reset(new BenchDatabase(kind));
            } catch (const std::exception& e) {
                whyNot = e.what();
                return nullptr;
            }
        }
        return slot.get();
    }

    ~BenchDatabase()
    {
        db_.reset();
        if (!schema_.empty()) OpenDatabase(std::getenv("QVN_TEST_POSTGRESQL"))->ExecuteScript("DROP SCHEMA " + schema_ + " CASCADE");
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    TDatabase& Db() { return *db_; }
    int NextBareNumber() { return ++bareCounter_; }

private:
    explicit BenchDatabase(TDbKind kind)
    {
        if (kind == TDbKind::SQLite) {
            char templ[] = "/tmp/qvn-bench-XXXXXX";
            if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
            folder_ = templ;
            db_ = OpenDatabase("sqlite:" + folder_ + "/notices.db", TOpenMode::CreateIfMissing);
            // Without waiting for the disk, as the PostgreSQL test cluster runs: a
            // commit's flush would otherwise mask the statements' own work.
            db_->ExecuteScript("PRAGMA synchronous = OFF");
        } else {
            const char* server = std::getenv("QVN_TEST_POSTGRESQL");
            if (!server || !*server) throw std::runtime_error("QVN_TEST_POSTGRESQL is not set (scripts/pg-test-cluster.sh)");
            schema_ = "bench_" + std::to_string(getpid());
            OpenDatabase(server)->ExecuteScript("CREATE SCHEMA " + schema_);
            db_ = OpenDatabase(std::string(server) + (std::string(server).find('?') == std::string::npos ? "?" : "&") +
                               "options=-csearch_path%3D" + schema_);
        }
        db_->ExecuteScript(ReadScript("notice-tables.sql"));
        const std::string day = db_->Query(NoticeStatements(kind).ServerStamp).FieldAsString("DATEX").substr(0, 8);
        db_->Execute(FillSql(kind), {{"DAYBASE", Variant(19000000)}, {"LAST", Variant(kOtherDaysRows - 1)}});
        db_->Execute(TodayFillSql(kind), {{"DAY", Variant(day)}, {"LAST", Variant(kTodayRows)}});
        if (kind == TDbKind::PostgreSQL) db_->ExecuteScript("ANALYZE ADMTC; ANALYZE ADMTD");
    }

    std::unique_ptr<TDatabase> db_;
    std::string schema_;
    std::string folder_;
    int bareCounter_ = 0;
};

TNotice SampleNotice()
{
    return {"DS", "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"DS\" Name=\"\" Msg=\"YNN\"/></Root>",
            "应付账款批次作业", "", "VKLB58 处理完毕", "QVN01"};
}

void NoticeInsert(benchmark::State& state, TDbKind kind)
{
    std::string whyNot;
    BenchDatabase* bench = BenchDatabase::Get(kind, whyNot);
    if (!bench) return state.SkipWithError(whyNot.c_str());
    TNoticeWriter writer(bench->Db());
    const TNotice notice = SampleNotice();
    for (auto _ : state) benchmark::DoNotOptimize(writer.Insert(notice));
}

void BareInsert(benchmark::State& state, TDbKind kind)
{
    std::string whyNot;
    BenchDatabase* bench = BenchDatabase::Get(kind, whyNot);
    if (!bench) return state.SkipWithError(whyNot.c_str());
    TDatabase& db = bench->Db();
    const TNotice n = SampleNotice();
    const char* const insert =
        "INSERT INTO ADMTC (TC001, TC002, TC003, TC004, TC005, TC006, TC007, TC008, TC009, COMPANY, CREATOR, CREATE_DATE,"
        " FLAG) VALUES (:TC001, :TC002, :TC003, :TC004, :TC005, :TC006, :TC007, :TC008, :TC009, :COMPANY, :CREATOR,"
        " :CREATE_DATE, :FLAG)";
    char number[24];
    for (auto _ : state) {
        // Numbers of a made-up day of their own, so they never meet the others.
        std::snprintf(number, sizeof number, "18000000%06d", bench->NextBareNumber());
        db.Execute(insert, {{"TC001", Variant(number)}, {"TC002", Variant(n.UserID)}, {"TC003", Variant(n.Receivers)},
                            {"TC004", Variant("18000000120000000")}, {"TC005", Variant("N")}, {"TC006", Variant(n.Title)},
                            {"TC007", Variant(n.Remark)}, {"TC008", Variant(n.Text)}, {"TC009", Variant("4")},
                            {"COMPANY", Variant(n.CompanyCode)}, {"CREATOR", Variant(n.UserID)},
                            {"CREATE_DATE", Variant("18000000120000000")}, {"FLAG", Variant(1)}});
    }
}

void BM_NoticeInsert_SQLite(benchmark::State& state) { NoticeInsert(state, TDbKind::SQLite); }
void BM_BareInsert_SQLite(benchmark::State& state) { BareInsert(state, TDbKind::SQLite); }
void BM_NoticeInsert_PostgreSQL(benchmark::State& state) { NoticeInsert(state, TDbKind::PostgreSQL); }
void BM_BareInsert_PostgreSQL(benchmark::State& state) { BareInsert(state, TDbKind::PostgreSQL); }

BENCHMARK(BM_BareInsert_SQLite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NoticeInsert_SQLite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareInsert_PostgreSQL)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NoticeInsert_PostgreSQL)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace qvn
