#pragma once
// The order of field values in an index of a client dataset, and so what a
// key matches: Empty and Null come first and equal each other; numbers,
// Booleans and dates compare by value; anything else compares as text, byte
// by byte (8-bit text in the process code page, as the server stores it), so
// a key given as a number finds a text column holding its digits.

#include "platform/Variant.h"

namespace qvn {

// Negative, zero or positive as a sorts before, with or after b.
int CompareFieldValues(const Variant& a, const Variant& b);

}  // namespace qvn
