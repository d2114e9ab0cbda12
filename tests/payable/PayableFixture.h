#pragma once
// A small company on either database whose payable balances are worked out
// by hand: suppliers S001..S003, employee E001, the closed month 202312.
//
//   object  before 2024      Jan 2024        Feb 2024    Mar 2024
//   S001    +1000 -400       +500 -600       +300        -
//   S002    -                +200            -           -200
//   S003    -                -               -           -        (+999 in April: after the period)
//   E001    +50              -               -30         +70
// A document of X999 (no such object) never counts.

#include <string>
#include <vector>

#include "PayableRecalculation.h"
#include "db/DbFixture.h"

namespace qvn::test {

class PayableTest : public DbTest {
protected:
    void SetUp() override;
    // Puts the hand-checked rows back (and nothing else).
    void FillData();

    // Rows of ACPMB as "month kind number opening increase decrease closing", in key order.
    std::vector<std::string> Balances() const;
    payable::PayableJob Job(const std::string& startMonth, payable::ObjectSelection objects, bool log = false) const;
};

}  // namespace qvn::test
