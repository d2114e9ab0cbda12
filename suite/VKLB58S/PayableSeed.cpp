/*
 * Generates a repeatable sample for AddPayableSample. Object rows are inserted first, then payable
 * documents and payments drawn from one shared number stream, and every insert skips rows already
 * present. Because documents and payments share the stream, changing Documents also changes which
 * payments are drawn, so the same options give the same rows only while this order stays.
 * SeedPayables adds table creation and a transaction around it.
 */
#include "PayableSeed.h"

#include <cstdio>
#include <vector>

#include "PayableConditions.h"
#include "PayableSchema.h"
#include "db/Database.h"
#include "platform/Exceptions.h"

namespace qvn::payable {
namespace {

// A small generator of our own: the standard distributions differ between
// libraries, and the sample must be the same everywhere.
class SampleNumbers {
public:
    // The +1 keeps seed 0 from starting at state 0, from which the shifts would only ever give 0.
    explicit SampleNumbers(uint64_t seed) : state_(seed * 2654435761u + 1) {}
    // 0 .. bound-1
    uint64_t Below(uint64_t bound)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The state advances even when bound is 0, so a zero bound still uses up one draw of the
        // stream.
        return bound == 0 ? 0 : state_ % bound;
    }

private:
    uint64_t state_;
};

std::string Numbered(char prefix, int number, int width)
{
    char text[32];
    // The number is zero-padded to width digits after the prefix, so Numbered('S', 7, 4) gives
    // "S0007"; a number with more digits than width is written in full.
    std::snprintf(text, sizeof text, "%c%0*d", prefix, width, number);
    return text;
}

struct SampleObject {
    std::string Kind;
    std::string Number;
};

// Suppliers come first with kind "1", then employees with kind "2". added grows by what Execute
// reports, which adds nothing for a number already in the table. The returned list holds every
// object either way, so movements may name objects seeded by an earlier run.
std::vector<SampleObject> SeedObjects(TDatabase& db, const PayableSeedOptions& o, int64_t& added)
{
    std::vector<SampleObject> objects;
    for (int i = 1; i <= o.Suppliers; ++i) {
        objects.push_back({"1", Numbered('S', i, 4)});
        added += db.Execute("INSERT INTO PURMA (MA001, MA002) VALUES (:NUMBER, :NAME) ON CONFLICT DO NOTHING",
                   {{"NUMBER", Variant(objects.back().Number)}, {"NAME", Variant("Supplier " + std::to_string(i))}});
    }
    for (int i = 1; i <= o.Employees; ++i) {
        objects.push_back({"2", Numbered('E', i, 4)});
        added += db.Execute("INSERT INTO CMSMV (MV001, MV002) VALUES (:NUMBER, :NAME) ON CONFLICT DO NOTHING",
                   {{"NUMBER", Variant(objects.back().Number)}, {"NAME", Variant("Employee " + std::to_string(i))}});
    }
    return objects;
}

int64_t SeedMovements(TDatabase& db, const std::vector<SampleObject>& objects, const std::vector<std::string>& months,
                   SampleNumbers& numbers, const char* table, const char* prefix, char numberPrefix, int count,
                   uint64_t maxCents)
{
    const std::string p(prefix);
    // With table "ACPTA" and prefix "TA" the columns are TA001 to TA005, bound in order to number,
    // kind, object, day and amount.
    const std::string sql = "INSERT INTO " + std::string(table) + " (" + p + "001, " + p + "002, " + p + "003, " + p +
                            "004, " + p + "005) VALUES (:NUMBER, :KIND, :OBJECT, :DAY, :AMOUNT) ON CONFLICT DO NOTHING";
    int64_t added = 0;
    for (int i = 1; i <= count; ++i) {
        // Callers pass a non-empty objects list. months holds at least one entry because
        // CheckOptions requires Months >= 1.
        const SampleObject& object = objects[numbers.Below(objects.size())];
        // Days 01 to 28: in every month.
        const int dayOfMonth = static_cast<int>(numbers.Below(28)) + 1;
        // Two digits built by hand: 9 gives "09" and 28 gives "28". Appended to a month such as
        // "202403" this makes the day "20240309".
        const std::string day{static_cast<char>('0' + dayOfMonth / 10), static_cast<char>('0' + dayOfMonth % 10)};
        // Amounts run from 1 to maxCents cents and are never 0. Numbers restart at 1 for each
        // table, and the prefix letter keeps the two tables' numbers apart.
        added += db.Execute(sql, {{"NUMBER", Variant(Numbered(numberPrefix, i, 9))},
                         {"KIND", Variant(object.Kind)},
                         {"OBJECT", Variant(object.Number)},
                         {"DAY", Variant(months[numbers.Below(months.size())] + day)},
                         {"AMOUNT", Variant(static_cast<int64_t>(numbers.Below(maxCents) + 1))}});
    }
    return added;
}

void CheckOptions(const PayableSeedOptions& o)
{
    // Zero counts are allowed and simply seed nothing of that kind; Months below 1 would leave no
    // month to draw from.
    if (!IsYearMonth(o.FirstMonth) || o.Months < 1 || o.Suppliers < 0 || o.Employees < 0 || o.Documents < 0 ||
        o.Payments < 0)
        throw Exception("Payable sample: invalid options");
}

}  // namespace

int64_t AddPayableSample(TDatabase& db, const PayableSeedOptions& o)
{
    CheckOptions(o);
    int64_t added = 0;
    const std::vector<SampleObject> objects = SeedObjects(db, o, added);
    std::vector<std::string> months{o.FirstMonth};
    while (static_cast<int>(months.size()) < o.Months) months.push_back(NextYearMonth(months.back()));
    SampleNumbers numbers(o.Seed);
    // With no suppliers and no employees no movement could name an object, so none are drawn.
    if (!objects.empty()) {
        added += SeedMovements(db, objects, months, numbers, "ACPTA", "TA", 'A', o.Documents, 1000000);
        added += SeedMovements(db, objects, months, numbers, "ACPTB", "TB", 'B', o.Payments, 500000);
    }
    return added;
}

void SeedPayables(TDatabase& db, const PayableSeedOptions& o)
{
    // Checked before anything is created, so bad options leave the database untouched; the tables
    // are created before the transaction opens.
    CheckOptions(o);
    CreatePayableTables(db);
    TTransaction transaction(db);
    AddPayableSample(db, o);
    // Reached only when every insert succeeded, since an exception leaves before the commit.
    transaction.Commit();
}

}  // namespace qvn::payable
