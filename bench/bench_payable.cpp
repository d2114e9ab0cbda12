// The payable job over a company of 2,000 payable objects (1,500 suppliers,
// 500 employees) with 500,000 payable documents and 200,000 payments over two
// years, recomputing the balances of the second year (12 months, 24,000
// balances replaced in one transaction), next to one hand-written aggregate
// query that computes the same balances and only reads them.
//
// SQLite runs without flushing commits to disk (synchronous=OFF), so the
// timings are the statements' own work. The first run of each checks that
// the job and the query agree.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PayableRecalculation.h"
#include "PayableSeed.h"
#include "SuiteSteps.h"
#include "db/Database.h"

namespace qvn {
namespace {

// Seeds one SQLite company database per process and times the year's payable recalculation against
// a single read-only aggregate query over the same data. PayableCompany builds the schema, the
// seeded movements for 2024 and 2025 and an ADMSP row, and Company() shares that one instance
// between both benchmarks. BM_PayableJob_SQLite rewrites the 2025 balances in ACPMB on every
// iteration. After its loop, JobMatchesQuery compares those stored rows with QueryBalances field
// by field.
constexpr const char* kFirstMonth = "202501";
constexpr const char* kLastMonth = "202512";

class PayableCompany {
public:
    // The file name carries the process id, and any leftover file of that name is removed so
    // seeding always starts from an empty database. The schema steps must run before SeedPayables,
    // which fills their tables; ANALYZE comes last so the planner sees the seeded row counts.
    PayableCompany()
        : file_(std::filesystem::temp_directory_path() / ("bench_payable_" + std::to_string(getpid()) + ".db"))
    {
        std::filesystem::remove(file_);
        db_ = OpenDatabase("sqlite:" + file_.string(), TOpenMode::CreateIfMissing);
        db_->ExecuteScript("PRAGMA synchronous=OFF");
        payable::PayableSeedOptions options;
        options.Suppliers = 1500;
        options.Employees = 500;
        options.Documents = 500000;
        options.Payments = 200000;
        options.FirstMonth = "202401";
        options.Months = 24;
        RunSuiteSteps(*db_, SuiteSchemaSteps());
        payable::SeedPayables(*db_, options);
        db_->ExecuteScript(
            "INSERT INTO ADMSP (SP001, SP002, SP003) VALUES ('C01', 'SYS030', '202412');"
            "ANALYZE");
    }
    ~PayableCompany()
    {
        // The database object is released before its file is deleted.
        db_.reset();
        std::filesystem::remove(file_);
    }

    TDatabase& Db() { return *db_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<TDatabase> db_;
};

PayableCompany& Company()
{
    // This is built on the first call, before either benchmark's timed loop. Seeding therefore
    // never falls inside a measurement, and both benchmarks read the same data.
    static PayableCompany company;
    return company;
}

payable::PayableJob YearJob()
{
    payable::PayableJob job;
    job.Ticket = "20260101120000";
    job.JobNumber = "202601010001";
    job.CompanyCode = "C01";
    job.UserID = "ADMIN";
    job.CompanyDB = "DEMO";
    job.StartMonth = kFirstMonth;
    return job;
}

std::string MonthValues()
{
    std::string values;
    // For m=1 this appends "('202501')" and for m=10 it appends ", ('202510')". The result lists
    // the twelve months 202501 to 202512.
    for (int m = 1; m <= 12; ++m) values += (m > 1 ? ", " : "") + std::string("('2025") + (m < 10 ? "0" : "") + std::to_string(m) + "')";
    return values;
}

// Every object and month with opening, increase, decrease and closing, as the job writes them.
TRowSet QueryBalances(TDatabase& db)
{
    // Movements dated before :FROM get month '' and are summed into each object's opening base.
    // The grid crosses every object with all 12 months, so objects with no movements still get
    // rows. Closing is the base plus the running net, and opening is closing minus that month's
    // net. For example, with base 100 and January I=30, D=10, January opens at 100 and closes at
    // 120, and February opens at 120.
    static const std::string sql =
        "WITH months(M) AS (VALUES " + MonthValues() + "),"
        " objs(K, N) AS (SELECT '1', MA001 FROM PURMA UNION ALL SELECT '2', MV001 FROM CMSMV),"
        " mv(K, N, M, I, D) AS ("
        "  SELECT TA002, TA003, CASE WHEN TA004 < :FROM THEN '' ELSE SUBSTR(TA004, 1, 6) END, SUM(TA005), 0"
        "  FROM ACPTA WHERE TA004 < :TO GROUP BY 1, 2, 3"
        "  UNION ALL"
        "  SELECT TB002, TB003, CASE WHEN TB004 < :FROM THEN '' ELSE SUBSTR(TB004, 1, 6) END, 0, SUM(TB005)"
        "  FROM ACPTB WHERE TB004 < :TO GROUP BY 1, 2, 3),"
        " before(K, N, B) AS (SELECT K, N, SUM(I - D) FROM mv WHERE M = '' GROUP BY K, N),"
        " monthly(K, N, M, I, D) AS (SELECT K, N, M, SUM(I), SUM(D) FROM mv WHERE M <> '' GROUP BY K, N, M),"
        " grid(K, N, M, I, D) AS (SELECT o.K, o.N, m.M, COALESCE(x.I, 0), COALESCE(x.D, 0)"
        "  FROM objs o CROSS JOIN months m LEFT JOIN monthly x ON x.K = o.K AND x.N = o.N AND x.M = m.M)"
        " SELECT g.M AS M, g.K AS K, g.N AS N,"
        "  COALESCE(b.B, 0) + SUM(g.I - g.D) OVER w - (g.I - g.D) AS OPENING, g.I AS I, g.D AS D,"
        "  COALESCE(b.B, 0) + SUM(g.I - g.D) OVER w AS CLOSING"
        " FROM grid g LEFT JOIN before b ON b.K = g.K AND b.N = g.N"
        " WINDOW w AS (PARTITION BY g.K, g.N ORDER BY g.M ROWS UNBOUNDED PRECEDING)"
        " ORDER BY 1, 2, 3";
    // :FROM becomes "20250101" and :TO "20260101". Both are compared as strings against the date
    // columns.
    return db.Query(sql, {{"FROM", Variant(std::string(kFirstMonth) + "01")}, {"TO", Variant("20260101")}});
}

bool JobMatchesQuery(TDatabase& db)
{
    TRowSet written = db.Query("SELECT MB001 AS M, MB002 AS K, MB003 AS N, MB004 AS OPENING, MB005 AS I, MB006 AS D,"
                               " MB007 AS CLOSING FROM ACPMB WHERE MB001 >= '202501' ORDER BY 1, 2, 3");
    TRowSet queried = QueryBalances(db);
    // 24,000 is 2,000 objects times 12 months.
    if (written.RecordCount() != queried.RecordCount() || written.RecordCount() != 24000) return false;
    // Both row sets are ordered by month, kind and object, so they are walked in step, row for
    // row.
    for (written.First(), queried.First(); !written.Eof(); written.Next(), queried.Next()) {
        for (const char* field : {"M", "K", "N"})
            if (written.FieldAsString(field) != queried.FieldAsString(field)) return false;
        for (const char* amount : {"OPENING", "I", "D", "CLOSING"})
            if (written.FieldAsInt64(amount) != queried.FieldAsInt64(amount)) return false;
    }
    return true;
}

void BM_PayableJob_SQLite(benchmark::State& state)
{
    TDatabase& db = Company().Db();
    const payable::PayableJob job = YearJob();
    for (auto _ : state) {
        const payable::PayableRunCounts counts = payable::RecalculatePayables(db, job, kLastMonth, "20260101120000");
        benchmark::DoNotOptimize(counts.Balances);
    }
    // This runs after the loop, so it checks the balances written by the last iteration.
    if (!JobMatchesQuery(db)) state.SkipWithError("the job's balances differ from the query's");
}

void BM_PayableQuery_SQLite(benchmark::State& state)
{
    TDatabase& db = Company().Db();
    for (auto _ : state) {
        TRowSet rows = QueryBalances(db);
        benchmark::DoNotOptimize(rows.RecordCount());
    }
}

BENCHMARK(BM_PayableJob_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PayableQuery_SQLite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qvn
