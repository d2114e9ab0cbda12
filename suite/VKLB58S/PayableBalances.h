#pragma once
// The monthly balance of each payable object from the movements summed by
// month: the first month opens with everything before it (documents less
// payments), each month closes with opening + increase - decrease, and the
// next month opens with that.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvn::payable {

// Kind ('1' supplier, '2' employee) and number.
using ObjectKey = std::pair<std::string, std::string>;

struct MonthlyBalance {
    std::string Month;
    ObjectKey Object;
    int64_t Opening = 0;
    int64_t Increase = 0;
    int64_t Decrease = 0;
    int64_t Closing = 0;
    friend bool operator==(const MonthlyBalance&, const MonthlyBalance&) = default;
};

class BalanceSheet {
public:
    // Months first..last (year-months, inclusive); none when last is before first.
    BalanceSheet(const std::string& firstMonth, const std::string& lastMonth);

    void AddObject(const ObjectKey& object);
    bool HasObject(const ObjectKey& object) const { return objects_.contains(object); }
    // Amounts of objects never added are ignored.
    // Amounts dated before the first month count into its opening balance.
    void AddBefore(const ObjectKey& object, int64_t increase, int64_t decrease);
    // Amounts of one month; months outside the sheet are ignored.
    void AddIncrease(const ObjectKey& object, const std::string& month, int64_t amount);
    void AddDecrease(const ObjectKey& object, const std::string& month, int64_t amount);

    const std::vector<std::string>& Months() const { return months_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Month by month, objects in key order within a month.
    std::vector<MonthlyBalance> Balances() const;

private:
    struct Movements {
        int64_t before = 0;
        std::vector<int64_t> increase;
        std::vector<int64_t> decrease;
    };
    Movements* Find(const ObjectKey& object);
    int MonthIndex(const std::string& month) const;

    std::vector<std::string> months_;
    std::map<ObjectKey, Movements> objects_;
};

}  // namespace qvn::payable
