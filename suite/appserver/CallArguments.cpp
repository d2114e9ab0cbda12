/*
 * Reads the arguments of a remote call in the shape a member expects. Each reader converts one
 * argument or array element, and on any mismatch calls Refuse, which throws EOleError prefixed
 * with the member's name.
 */
#include "CallArguments.h"

#include "platform/Exceptions.h"

namespace qvn {

AnsiString ScalarText(const Variant& value)
{
    switch (value.Type()) {
    case VarType::Empty:
    // Empty and Null read as an empty text, so an omitted argument and "" cannot be told apart.
    case VarType::Null: return {};
    case VarType::Array:
    case VarType::Dispatch: throw EVariantError(std::string("A text was expected, not ") + VarTypeName(value.Type()));
    default: return value.ToString();
    }
}

void TCallArguments::Refuse(std::string_view reason) const
{
    throw EOleError(member_ + ": " + std::string(reason));
}

void TCallArguments::ExpectCount(size_t count) const
{
    if (args_.size() != count)
        Refuse("expects " + std::to_string(count) + " arguments, got " + std::to_string(args_.size()));
}

AnsiString TCallArguments::Text(size_t index, std::string_view what) const
{
    try {
        return ScalarText(args_[index]);
    } catch (const EVariantError&) {
        // Refuse never returns, so control cannot fall off the end without a value.
        Refuse(std::string(what) + " must be a text, not " + VarTypeName(args_[index].Type()));
    }
}

const Variant& TCallArguments::Element(const Variant& array, int position, std::string_view shape) const
{
    if (!array.IsArray() || array.ArrayRef().DimCount() != 1 || array.ArrayRef().ElementCount() <= position)
        Refuse("expects " + std::string(shape));
    // position counts from the array's lower bound: with bounds 1 to 3, position 0 is element 1. A
    // count of 3 accepts positions 0 to 2 and refuses 3.
    return array[array.LowBound() + position];
}

std::vector<AnsiString> TCallArguments::TextRow(size_t index, size_t count, std::string_view shape) const
{
    const Variant& row = args_[index];
    // The length must match exactly, so a row with an extra element is refused as well as a short
    // one.
    if (!row.IsArray() || row.ArrayRef().DimCount() != 1 || row.ArrayRef().ElementCount() != static_cast<int>(count))
        Refuse("expects " + std::string(shape));
    std::vector<AnsiString> texts;
    for (const Variant& element : row.ArrayRef().Elements()) {
        try {
            texts.push_back(ScalarText(element));
        } catch (const EVariantError&) {
            // One non-scalar element refuses the whole row with its shape, without naming which
            // element failed.
            Refuse("expects " + std::string(shape));
        }
    }
    return texts;
}

}  // namespace qvn
