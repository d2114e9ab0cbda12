#pragma once
#ifndef QVN_BASIC_EDITION
// The first row of an answer from the server manager's lookups and setting
// queries, whatever its shape.

#include <vector>

#include "platform/Variant.h"

namespace qvn {

// The values of the first row: the answer itself when it is a row of values,
// its first element when that is a row, or the first row of a
// two-dimensional array. None when the answer is no array or an empty one.
std::vector<Variant> FirstLookupRow(const Variant& answer);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
