/*
 * Recomputes the stored monthly payable balances for one job inside a single transaction.
 * RecalculatePayables checks the months and refuses a start at or before the company's closed
 * month. It registers the selected kind '1' objects from PURMA and kind '2' objects from CMSMV in
 * a BalanceSheet, then adds ACPTA sums as increases and ACPTB sums as decreases. Finally it
 * replaces the ACPMB rows from the start month on and may add an ACPLG row. RangeCondition and
 * RangeParams must be given the same selection, so that every :FIRST and :LAST placeholder gets a
 * bound value.
 */
#include "PayableRecalculation.h"

#include "PayableBalances.h"
#include "db/Database.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn::payable {
namespace {

// The range of object numbers as a condition on `column`; the values are bound.
std::string RangeCondition(const ObjectSelection& objects, const char* column)
{
    if (!objects.IsRange()) return {};
    // Only a range narrows the SQL; All adds nothing, and a list is filtered afterwards by
    // Matches. Example: the range "A".."" gives " AND MA001 >= :FIRST".
    std::string sql = std::string(" AND ") + column + " >= :FIRST";
    if (!objects.Last().empty()) sql += std::string(" AND ") + column + " <= :LAST";
    return sql;
}

// params is taken by value, so callers can pass FROM/TO and get them back with the range values
// added.
TDbParams RangeParams(const ObjectSelection& objects, TDbParams params = {})
{
    if (objects.IsRange()) {
        params.Set("FIRST", Variant(objects.First()));
        if (!objects.Last().empty()) params.Set("LAST", Variant(objects.Last()));
    }
    return params;
}

void AddSelectedObjects(TDatabase& db, const ObjectSelection& objects, BalanceSheet& sheet)
{
    // The constant K column keeps a kind '1' and a kind '2' object with the same number apart in
    // the sheet.
    TRowSet rows = db.Query("SELECT '1' AS K, MA001 AS N FROM PURMA WHERE 1 = 1" + RangeCondition(objects, "MA001") +
                                " UNION ALL SELECT '2' AS K, MV001 AS N FROM CMSMV WHERE 1 = 1" +
                                RangeCondition(objects, "MV001"),
                            RangeParams(objects));
    for (rows.First(); !rows.Eof(); rows.Next()) {
        std::string number = rows.FieldAsString("N");
        // Matches repeats the range test and also applies list membership, which the SQL never
        // expresses.
        if (objects.Matches(number)) sheet.AddObject({rows.FieldAsString("K"), std::move(number)});
    }
}

// One pass over a movement table: what lies before the first month (month
// text empty) and each month up to the last, summed by object.
template <typename Add>
void SumMovements(TDatabase& db, const char* table, const char* prefix, const ObjectSelection& objects,
                  const std::string& fromDate, const std::string& toDate, Add add)
{
    const std::string p(prefix);
    // Rows dated before FROM fall into the '' month; later rows are grouped by their first six
    // characters. Example: FROM 20240101, TO 20240401 puts 20231215 into '' and 20240210 into
    // "202402". The date column is compared as text, so this relies on yyyymmdd values. There is
    // no lower bound, so all earlier history reaches the opening balance.
    const std::string sql = "SELECT " + p + "002 AS K, " + p + "003 AS N, CASE WHEN " + p + "004 < :FROM THEN '' ELSE SUBSTR(" +
                            p + "004, 1, 6) END AS M, CAST(SUM(" + p + "005) AS BIGINT) AS S FROM " + table +
                            " WHERE " + p + "004 < :TO" + RangeCondition(objects, (p + "003").c_str()) +
                            " GROUP BY 1, 2, 3";
    TRowSet rows = db.Query(sql, RangeParams(objects, {{"FROM", Variant(fromDate)}, {"TO", Variant(toDate)}}));
    for (rows.First(); !rows.Eof(); rows.Next())
        add(ObjectKey{rows.FieldAsString("K"), rows.FieldAsString("N")}, rows.FieldAsString("M"), rows.FieldAsInt64("S"));
}

void DeleteOldBalances(TDatabase& db, const PayableJob& job)
{
    const TDbParams from{{"FROM", Variant(job.StartMonth)}};
    // For a list, one delete runs per number and matches MB003 only, so both kinds with that
    // number are removed, in line with a number selecting both kinds.
    if (!job.Objects.IsAll() && !job.Objects.IsRange()) {
        for (const std::string& number : job.Objects.Numbers())
            db.Execute("DELETE FROM ACPMB WHERE MB001 >= :FROM AND MB003 = :NUMBER",
                       {{"FROM", Variant(job.StartMonth)}, {"NUMBER", Variant(number)}});
        return;
    }
    db.Execute("DELETE FROM ACPMB WHERE MB001 >= :FROM" + RangeCondition(job.Objects, "MB003"),
               RangeParams(job.Objects, from));
}

void WriteBalances(TDatabase& db, const std::vector<MonthlyBalance>& balances)
{
    // One insert per row, in Balances order: month by month, objects in key order.
    for (const MonthlyBalance& b : balances)
        db.Execute("INSERT INTO ACPMB (MB001, MB002, MB003, MB004, MB005, MB006, MB007) "
                   "VALUES (:MONTH, :KIND, :NUMBER, :OPENING, :INCREASE, :DECREASE, :CLOSING)",
                   {{"MONTH", Variant(b.Month)},
                    {"KIND", Variant(b.Object.first)},
                    {"NUMBER", Variant(b.Object.second)},
                    {"OPENING", Variant(b.Opening)},
                    {"INCREASE", Variant(b.Increase)},
                    {"DECREASE", Variant(b.Decrease)},
                    {"CLOSING", Variant(b.Closing)}});
}

void WriteLog(TDatabase& db, const PayableJob& job, const std::string& lastMonth, const std::string& runTime,
              const PayableRunCounts& counts)
{
    db.Execute("INSERT INTO ACPLG (LG001, LG002, LG003, LG004, LG005, LG006, LG007, LG008) "
               "VALUES (:JOB, :TIME, :TICKET, :USER, :FIRST, :LAST, :OBJECTS, :BALANCES)",
               {{"JOB", Variant(job.JobNumber)},
                {"TIME", Variant(runTime)},
                {"TICKET", Variant(job.Ticket)},
                {"USER", Variant(job.UserID)},
                {"FIRST", Variant(job.StartMonth)},
                {"LAST", Variant(lastMonth)},
                {"OBJECTS", Variant(static_cast<int64_t>(counts.Objects))},
                {"BALANCES", Variant(static_cast<int64_t>(counts.Balances))}});
}

}  // namespace

std::string ClosedMonth(TDatabase& db, const std::string& companyCode)
{
    // Returns empty text when no row matches, which RecalculatePayables treats as no closed month.
    TRowSet rows = db.Query("SELECT SP003 FROM ADMSP WHERE SP001 = :CODE AND SP002 = 'SYS030'",
                            {{"CODE", Variant(companyCode)}});
    rows.First();
    return rows.Eof() ? std::string() : TrimText(rows.FieldAsString("SP003"));
}

PayableRunCounts RecalculatePayables(TDatabase& db, const PayableJob& job, const std::string& currentMonth,
                                     const std::string& runTime)
{
    if (!IsYearMonth(job.StartMonth)) throw Exception("Payable job: the start year-month is no year-month");
    if (!IsYearMonth(currentMonth)) throw Exception("Payable job: the current month is no year-month");
    // The write lock first: what is read below stays true until the commit.
    TTransaction transaction(db);
    const std::string closed = ClosedMonth(db, job.CompanyCode);
    // Both values are "yyyymm" text, so text order is month order: with closed 202403, start
    // 202403 is refused and 202404 goes ahead.
    if (!closed.empty() && job.StartMonth <= closed)
        throw Exception("Payable job: " + job.StartMonth + " is at or before the closed month " + closed);

    // A currentMonth before StartMonth gives no months: nothing is deleted or written and the
    // counts stay zero.
    BalanceSheet sheet(job.StartMonth, currentMonth);
    PayableRunCounts counts;
    if (!sheet.Months().empty()) {
        AddSelectedObjects(db, job.Objects, sheet);
        // Half-open date window: start 202403 and current 202405 give "20240301" up to, but not
        // including, "20240601".
        const std::string from = job.StartMonth + "01";
        const std::string to = NextYearMonth(currentMonth) + "01";
        SumMovements(db, "ACPTA", "TA", job.Objects, from, to,
                     [&](const ObjectKey& object, const std::string& month, int64_t amount) {
                         if (month.empty()) sheet.AddBefore(object, amount, 0);
                         else sheet.AddIncrease(object, month, amount);
                     });
        SumMovements(db, "ACPTB", "TB", job.Objects, from, to,
                     [&](const ObjectKey& object, const std::string& month, int64_t amount) {
                         if (month.empty()) sheet.AddBefore(object, 0, amount);
                         else sheet.AddDecrease(object, month, amount);
                     });
        const std::vector<MonthlyBalance> balances = sheet.Balances();
        // Old rows are deleted only after every read and summing step, right before the new rows
        // go in; their contents are never used.
        DeleteOldBalances(db, job);
        WriteBalances(db, balances);
        counts.Months = sheet.Months().size();
        counts.Objects = sheet.ObjectCount();
        counts.Balances = balances.size();
    }
    // The log row is written even when no months were computed, and then carries zero counts.
    if (job.WriteLog) {
        WriteLog(db, job, currentMonth, runTime, counts);
        counts.Logged = true;
    }
    // Any exception above leaves this line unreached, so Commit runs only after all deletes,
    // inserts and the log succeed.
    transaction.Commit();
    return counts;
}

}  // namespace qvn::payable
