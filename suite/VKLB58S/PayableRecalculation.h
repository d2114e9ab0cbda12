#pragma once
// One run of the payable job against a company database: checks the start
// month against the closed month (system parameter SYS030 of the company in
// ADMSP), sums payable documents and payments by object and month, and
// replaces the selected objects' balances from the start month on, with the
// log document when asked, in one transaction. A run that fails writes nothing.

#include <cstdint>
#include <string>

#include "PayableConditions.h"

namespace qvn {
class TDatabase;
}

namespace qvn::payable {

struct PayableRunCounts {
    size_t Months = 0;
    size_t Objects = 0;
    size_t Balances = 0;
    bool Logged = false;
};

// currentMonth: the last month recomputed ("yyyymm"); runTime: "yyyymmddhhnnss"
// for the log document. Raises qvn::Exception when the start month is closed,
// the database refuses, or the job is malformed.
PayableRunCounts RecalculatePayables(TDatabase& db, const PayableJob& job, const std::string& currentMonth,
                                     const std::string& runTime);

// The closed month of the company ("yyyymm"), empty when none is set.
std::string ClosedMonth(TDatabase& db, const std::string& companyCode);

}  // namespace qvn::payable
