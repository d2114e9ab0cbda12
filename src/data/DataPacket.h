#pragma once
// The data packet a provider answers for a client dataset: a one-dimensional
// variant array of two elements,
//   [0] the field names: a one-dimensional array of texts, one per column;
//   [1] the rows: a one-dimensional array of one-dimensional arrays, each
//       holding one value per column, in the order of the names.
// Any bounds are allowed. Values are scalars (Empty, Null, Boolean, numbers,
// dates, texts). See docs/remote-data.md.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

struct TDataPacket {
    std::vector<std::string> FieldNames;
    std::vector<std::vector<Variant>> Rows;  // each as long as FieldNames
};

// Reads a provider's answer; raises EDatabaseError naming the provider and
// what is wrong (not an array, names that are not texts or repeat, rows of
// the wrong length, values that are arrays or objects).
TDataPacket ReadDataPacket(const Variant& answer, std::string_view providerName);

// The packet of those names and rows (bounds from 0), as a provider answers it.
Variant DataPacketOf(const std::vector<std::string>& fieldNames, const std::vector<std::vector<Variant>>& rows);

}  // namespace qvn
