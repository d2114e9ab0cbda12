#pragma once
// What one run of the payable job is asked to do, read from the job array the
// caller hands to Execute (twelve elements, or seven for program type "B"):
// the start year-month, the payable objects (a range or a list of numbers;
// nothing chosen = all) and the log flag. The payable-object kind is not part
// of the job: a number selects the supplier and the employee of that number.

#include <set>
#include <string>

#include "platform/Variant.h"

namespace qvn::payable {

class ObjectSelection {
public:
    // Every payable object.
    static ObjectSelection All() { return ObjectSelection(); }
    // From first to last (ordinal text order); an empty end is open.
    static ObjectSelection Range(std::string first, std::string last);
    static ObjectSelection List(std::set<std::string> numbers);

    bool Matches(const std::string& number) const;
    bool IsAll() const { return kind_ == Kind::All; }
    bool IsRange() const { return kind_ == Kind::Range; }
    const std::string& First() const { return first_; }
    const std::string& Last() const { return last_; }
    const std::set<std::string>& Numbers() const { return numbers_; }

private:
    enum class Kind { All, Range, List };
    Kind kind_ = Kind::All;
    std::string first_;
    std::string last_;
    std::set<std::string> numbers_;
};

struct PayableJob {
    std::string Ticket;
    std::string JobNumber;
    std::string CompanyCode;
    std::string UserID;
    std::string CompanyDB;
    std::string StartMonth;  // "yyyymm"
    ObjectSelection Objects;
    bool WriteLog = false;
};

// Raises qvn::Exception naming what is wrong with a malformed job array.
PayableJob ReadPayableJob(const Variant& job);

// "yyyymm" with a month 01..12.
bool IsYearMonth(const std::string& text);
// The month after a valid year-month.
std::string NextYearMonth(const std::string& yearMonth);

}  // namespace qvn::payable
