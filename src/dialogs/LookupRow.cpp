/*
 * Takes the first row out of a lookup answer, whatever array shape the answer has.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/LookupRow.h"

#include <cstddef>

namespace qvn {

std::vector<Variant> FirstLookupRow(const Variant& answer)
{
    if (!answer.IsArray()) return {};
    const VarArray& values = answer.ArrayRef();
    if (values.ElementCount() == 0) return {};
    const std::vector<Variant>& elements = values.Elements();
    if (values.DimCount() == 2) {
        // The first width elements are read as the first row; for example, bounds 0 to 3 in
        // dimension 2 give 4 values.
        const auto width = static_cast<std::ptrdiff_t>(values.HighBound(2) - values.LowBound(2) + 1);
        return {elements.begin(), elements.begin() + width};
    }
    const Variant& first = elements.front();
    // Only a nested row of one dimension is unwrapped; any other first element leaves the whole
    // array as the row.
    if (first.IsArray() && first.DimCount() == 1) return first.ArrayRef().Elements();
    return elements;
}

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
