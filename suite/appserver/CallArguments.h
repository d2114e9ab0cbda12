#pragma once
// Reading the arguments of a remote call in the shape the member expects.
// Anything else (too few or too many arguments, an array where a text belongs,
// a row of the wrong length) raises EOleError naming the member and the shape,
// before the member does anything.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

class TCallArguments {
public:
    TCallArguments(std::string_view member, std::span<Variant> args) : member_(member), args_(args) {}

    size_t Count() const { return args_.size(); }
    void ExpectCount(size_t count) const;
    Variant& At(size_t index) const { return args_[index]; }
    // A scalar as text (Empty and Null read as "").
    AnsiString Text(size_t index, std::string_view what) const;
    // A one-dimensional array of exactly `count` scalars, as texts in order.
    std::vector<AnsiString> TextRow(size_t index, size_t count, std::string_view shape) const;
    // The element `position` (0 = first) of a one-dimensional array, or
    // EOleError naming `shape` when the array is shorter or no array.
    const Variant& Element(const Variant& array, int position, std::string_view shape) const;

    [[noreturn]] void Refuse(std::string_view reason) const;

private:
    std::string member_;
    std::span<Variant> args_;
};

// A scalar as text; arrays and objects raise EVariantError.
AnsiString ScalarText(const Variant& value);

}  // namespace qvn
