/*
 * Builds monthly balance rows for each payable object. The constructor fixes the month list,
 * AddObject gives an object zeroed slots for every month, and the Add methods add amounts into
 * those slots. Balances then carries each month's closing into the next month's opening. Amounts
 * for objects never added, or for months outside the list, are dropped, so objects must be added
 * before their amounts.
 */
#include "PayableBalances.h"

#include <algorithm>

#include "PayableConditions.h"

namespace qvn::payable {

BalanceSheet::BalanceSheet(const std::string& firstMonth, const std::string& lastMonth)
{
    // Year-months as "yyyymm" text sort in calendar order, so the loop runs e.g. 202311, 202312,
    // 202401 and stops after lastMonth.
    for (std::string month = firstMonth; month <= lastMonth; month = NextYearMonth(month)) months_.push_back(month);
}

BalanceSheet::Movements* BalanceSheet::Find(const ObjectKey& object)
{
    const auto it = objects_.find(object);
    return it != objects_.end() ? &it->second : nullptr;
}

int BalanceSheet::MonthIndex(const std::string& month) const
{
    // months_ is built in ascending order, so a binary search works. -1 means the month is outside
    // the sheet, e.g. one after lastMonth.
    const auto it = std::lower_bound(months_.begin(), months_.end(), month);
    return it != months_.end() && *it == month ? static_cast<int>(it - months_.begin()) : -1;
}

void BalanceSheet::AddObject(const ObjectKey& object)
{
    Movements& m = objects_[object];
    // Adding an object a second time resets its monthly amounts to zero but keeps its before
    // amount.
    m.increase.assign(months_.size(), 0);
    m.decrease.assign(months_.size(), 0);
}

void BalanceSheet::AddBefore(const ObjectKey& object, int64_t increase, int64_t decrease)
{
    if (Movements* m = Find(object)) m->before += increase - decrease;
}

void BalanceSheet::AddIncrease(const ObjectKey& object, const std::string& month, int64_t amount)
{
    Movements* m = Find(object);
    if (const int i = MonthIndex(month); m != nullptr && i >= 0) m->increase[static_cast<size_t>(i)] += amount;
}

void BalanceSheet::AddDecrease(const ObjectKey& object, const std::string& month, int64_t amount)
{
    Movements* m = Find(object);
    if (const int i = MonthIndex(month); m != nullptr && i >= 0) m->decrease[static_cast<size_t>(i)] += amount;
}

std::vector<MonthlyBalance> BalanceSheet::Balances() const
{
    std::vector<MonthlyBalance> out;
    out.reserve(months_.size() * objects_.size());
    std::vector<int64_t> opening;
    opening.reserve(objects_.size());
    // opening holds each object's running balance, indexed in map order. The inner loop visits
    // objects in that same order every month. Example: before 100, increase 30, decrease 50 gives
    // closing 80, which opens the next month.
    for (const auto& entry : objects_) opening.push_back(entry.second.before);
    for (size_t m = 0; m < months_.size(); ++m) {
        size_t k = 0;
        for (const auto& [object, movements] : objects_) {
            MonthlyBalance b;
            b.Month = months_[m];
            b.Object = object;
            b.Opening = opening[k];
            b.Increase = movements.increase[m];
            b.Decrease = movements.decrease[m];
            b.Closing = b.Opening + b.Increase - b.Decrease;
            opening[k++] = b.Closing;
            out.push_back(std::move(b));
        }
    }
    return out;
}

}  // namespace qvn::payable
