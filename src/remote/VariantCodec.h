#pragma once
// Variants on the wire, in MessagePack with extension types so that every
// distinction the automation variant makes survives the trip:
//   Empty -> nil               Null    -> ext 1 (no bytes)
//   Boolean -> bool            Integer -> int
//   Int64 -> ext 2 (8 bytes, big-endian two's complement)
//   Double -> float64          Date    -> ext 3 (the 8 bytes of the float64)
//   8-bit text -> ext 4 (code page as 2 bytes big-endian, then the bytes)
//   wide text -> str (UTF-8)
//   array -> array whose first element is ext 5 (the bounds: low, high per
//            dimension, 4 bytes big-endian each) followed by the elements in
//            storage order (last index fastest); elements may be arrays.
// Dispatch objects do not travel.

#include <msgpack.hpp>

#include "platform/Variant.h"

namespace qvn {

// Arrays nested deeper than this are refused on both sides.
constexpr int kMaxVariantNesting = 32;

// Raises EWireError for a dispatch object or arrays nested too deep.
void PackVariant(msgpack::packer<msgpack::sbuffer>& packer, const Variant& value);

// Raises EWireError "Malformed variant: <reason>" for anything the packer
// would not have written. 8-bit texts of another code page than the
// process's are converted to it.
Variant UnpackVariant(const msgpack::object& object);

}  // namespace qvn
