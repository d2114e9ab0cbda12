#pragma once
// Variants written as text, so that seed inputs of the fuzz targets can be read
// and written by hand:
//   E  N  T  F            Empty, Null, true, false
//   12  -3  9000000000    Integer, or Int64 when it does not fit
//   1.5  D45000.25        Double, Date
//   "text"  W"text"       8-bit text, wide text ("" is a quote inside)
//   [a,b,...]             array of one dimension from 0; @-2[a,b] from -2
//   {[a,b],[c,d]}         array of two dimensions, one row per inner list
// Anything else reads as an 8-bit text up to the next ',' ']' '}' or line end.
// Nesting is cut at a small depth; reading never fails.
#include <string_view>

#include "platform/Variant.h"

namespace qvn::fuzz {

// Reads one variant from the front of text and removes what it read.
Variant ReadVariant(std::string_view& text, int depth = 4);

// The whole text as one variant (what follows the first is ignored).
Variant VariantFromText(std::string_view text);

}  // namespace qvn::fuzz
