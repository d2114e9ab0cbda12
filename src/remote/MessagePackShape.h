#pragma once
// A walk over the MessagePack of a frame before it is parsed: it checks that
// every value a count declares is really there and counts them, without
// allocating anything. The parser reserves room for an array's declared
// elements up front and turns every value, however small on the wire, into
// an object of its own; only a count of what the bytes really hold can bound
// what parsing them costs.

#include <cstddef>
#include <span>

namespace qvn {

struct TMessagePackShape {
    size_t Values = 0;  // every value, container and map key included
    size_t Bytes = 0;   // the bytes of the first object; the rest follows it
};

// The shape of the object at the start of bytes. Raises EWireError
// "Malformed frame: <reason>" when it is truncated, uses the byte MessagePack
// never uses, or nests containers deeper than maxDepth.
TMessagePackShape MessagePackShapeOf(std::span<const std::byte> bytes, int maxDepth);

}  // namespace qvn
