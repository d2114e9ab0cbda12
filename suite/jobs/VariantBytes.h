#pragma once
// A variant as bytes and back, exactly as the wire protocol carries it
// (remote/VariantCodec.h): the job parameters kept in the job table and the
// job array handed to the run process both travel this way.

#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace qvn {

std::string VariantToBytes(const Variant& value);
// Raises EWireError for bytes that hold no variant (or more than one).
Variant VariantFromBytes(std::string_view bytes);

// The same as hexadecimal text, for a text column of either database.
std::string VariantToHex(const Variant& value);
// Raises EWireError for text that is not the hexadecimal form of a variant.
Variant VariantFromHex(std::string_view hex);

}  // namespace qvn
