/*
 * Compares two field values for index order: blanks first, then numbers and dates by value, and
 * anything else by its text.
 */
#include "data/FieldValueOrder.h"

namespace qvn {

namespace {

bool IsBlank(const Variant& v) { return v.IsEmpty() || v.IsNull(); }
// IsNumeric decides which other types compare by value.
bool ComparesByValue(const Variant& v) { return v.IsNumeric() || v.Type() == VarType::Date; }
// Large integers lose digits as doubles: compare them as integers.
bool IsWhole(const Variant& v)
{
    return v.Type() == VarType::Boolean || v.Type() == VarType::Integer || v.Type() == VarType::Int64;
}

template <typename T>
int Order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int CompareFieldValues(const Variant& a, const Variant& b)
{
    // Order(false, true) is -1, so a blank sorts before a non-blank, and two blanks compare equal.
    if (IsBlank(a) || IsBlank(b)) return Order(!IsBlank(a), !IsBlank(b));
    if (ComparesByValue(a) && ComparesByValue(b)) {
        // Whole numbers are compared as Int64 so large values keep every digit; a Double on either
        // side makes both doubles.
        if (IsWhole(a) && IsWhole(b)) return Order(a.ToInt64(), b.ToInt64());
        return Order(a.ToDouble(), b.ToDouble());
    }
    // Integer 12 and text "12" compare equal, but 12 sorts before "9" because "1" is below "9".
    const int c = a.ToString().compare(b.ToString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace qvn
