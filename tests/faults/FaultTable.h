#pragma once
// The table of faults and outcomes the fault tests print at the end of their run.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace qvn::test {

class FaultTable : public ::testing::Environment {
public:
    static void Add(const std::string& fault, const std::string& engine, const std::string& outcome)
    {
        std::lock_guard lock(mutex_);
        rows_.push_back({fault, engine, outcome});
    }
    void TearDown() override
    {
        std::printf("\n%-58s %-10s %s\n", "fault", "database", "outcome");
        for (const auto& row : rows_) std::printf("%-58s %-10s %s\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
    }

private:
    static inline std::mutex mutex_;
    static inline std::vector<std::array<std::string, 3>> rows_;
};

// One table for the whole test program, printed after its last test.
inline const ::testing::Environment* const kFaultTableRegistration =
    ::testing::AddGlobalTestEnvironment(new FaultTable);

}  // namespace qvn::test
