#pragma once
// A variant shown as a cell's or a field's text, where a value that has no plain
// text (an array, an object, a conversion that fails) shows nothing rather than
// stopping the list it belongs to.

#include <exception>
#include <string>

#include "platform/Variant.h"

namespace qvn {

inline std::string PlainTextOf(const Variant& value)
{
    if (value.IsArray()) return {};
    try {
        return value.ToString();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace qvn
