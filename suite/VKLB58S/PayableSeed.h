#pragma once
// A generated sample of payable data: suppliers "S0001".., employees
// "E0001".., payable documents "A000000001".. and payments "B000000001.."
// spread over the months from FirstMonth on, amounts in cents. The same
// options always give the same rows; seeding again adds nothing that is there.

#include <cstdint>
#include <string>

namespace qvn {
class TDatabase;
}

namespace qvn::payable {

struct PayableSeedOptions {
    int Suppliers = 20;
    int Employees = 10;
    int Documents = 2000;
    int Payments = 1000;
    std::string FirstMonth = "202401";  // "yyyymm"
    int Months = 24;
    uint64_t Seed = 58;
};

// Creates the payable tables when missing and adds the sample, in one transaction.
void SeedPayables(TDatabase& db, const PayableSeedOptions& options);
// Adds the sample in the caller's transaction to tables that exist; the
// number of rows added (0 when the sample is there already).
int64_t AddPayableSample(TDatabase& db, const PayableSeedOptions& options);

}  // namespace qvn::payable
