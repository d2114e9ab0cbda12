#pragma once
// The company's system parameters as the counter service answered them:
// name=value pairs, names compared without regard to case. A reload replaces
// what was there.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Variant.h"

namespace qvn {

class TSysParamCache {
public:
    // Replaces the cache with the answer of GetSysInfo: a two-dimensional
    // array, names in row 0 and values in row 1, one column per parameter.
    // An answer of another shape leaves the cache empty and answers false.
    bool Load(const Variant& answer);
    void Clear() { values_.clear(); }
    // Empty when the name is not cached.
    std::string Get(std::string_view name) const;
    size_t Count() const { return values_.size(); }

private:
    std::unordered_map<std::string, std::string> values_;
};

}  // namespace qvn
