/*
 * Validates and sizes the first MessagePack object in a byte span without building it: ShapeWalker
 * reads value heads one after another, skipping scalar bodies and pushing the element count of
 * each array or map onto a stack, so nesting costs no call depth. Walk drives the loop, Value
 * decodes one head, and Number, Need and Skip advance a shared offset, each refusing to read past
 * the end.
 */
#include "remote/MessagePackShape.h"

#include <cstdint>
#include <string>
#include <vector>

#include "remote/WireError.h"

namespace qvn {

namespace {

[[noreturn]] void Malformed(const std::string& reason) { throw EWireError("Malformed frame: " + reason); }

class ShapeWalker {
public:
    ShapeWalker(std::span<const std::byte> bytes, int maxDepth) : bytes_(bytes), maxDepth_(maxDepth) {}

    TMessagePackShape Walk()
    {
        // Values still owed by each open container, innermost last.
        std::vector<uint64_t> owed;
        // The lone 1 stands for the top-level object; once it and everything it opened are
        // consumed the stack empties and the walk stops, leaving later bytes unread. For 92 01 A1
        // 78 the stack goes [1], [0,2], [0,1], [0,0], then pops empty, giving Values 3 and Bytes
        // 4.
        owed.push_back(1);
        TMessagePackShape shape;
        while (!owed.empty()) {
            if (owed.back() == 0) {
                owed.pop_back();
                continue;
            }
            --owed.back();
            ++shape.Values;
            const uint64_t children = Value();
            if (children == 0) continue;
            // Only a non-empty container is checked; owed.size() is one more than the containers
            // around it, so with maxDepth 1 a top-level array passes but a non-empty array inside
            // it raises.
            if (static_cast<int>(owed.size()) > maxDepth_)
                Malformed("values nested deeper than " + std::to_string(maxDepth_));
            // Every value takes at least one byte: a count beyond the bytes left is a lie.
            if (children > bytes_.size() - offset_) Malformed("the message is truncated");
            owed.push_back(children);
        }
        shape.Bytes = offset_;
        return shape;
    }

private:
    uint64_t Number(size_t size)
    {
        Need(size);
        uint64_t value = 0;
        // Big-endian, as MessagePack stores lengths and counts.
        for (size_t i = 0; i < size; ++i) value = (value << 8) | std::to_integer<uint64_t>(bytes_[offset_ + i]);
        offset_ += size;
        return value;
    }
    void Need(size_t size) const
    {
        // Comparing against the bytes left rather than adding to offset_ keeps a huge size from
        // wrapping around.
        if (size > bytes_.size() - offset_) Malformed("the message is truncated");
    }
    void Skip(uint64_t size)
    {
        // Takes uint64_t so Number(4) + 1 cannot wrap, and checks before narrowing to size_t.
        if (size > bytes_.size() - offset_) Malformed("the message is truncated");
        offset_ += static_cast<size_t>(size);
    }

    // Reads one value's head (and skips its body); answers how many values it contains.
    uint64_t Value()
    {
        Need(1);
        const auto lead = std::to_integer<uint8_t>(bytes_[offset_++]);
        if (lead <= 0x7F || lead >= 0xE0) return 0;              // fixint
        // A map of n pairs holds 2n values, keys and values alike.
        if (lead <= 0x8F) return 2 * uint64_t{lead & 0x0Fu};      // fixmap
        if (lead <= 0x9F) return lead & 0x0Fu;                    // fixarray
        if (lead <= 0xBF) { Skip(lead & 0x1Fu); return 0; }       // fixstr
        switch (lead) {
        case 0xC0: case 0xC2: case 0xC3: return 0;                // nil, false, true
        case 0xC4: case 0xD9: Skip(Number(1)); return 0;          // bin 8, str 8
        case 0xC5: case 0xDA: Skip(Number(2)); return 0;
        case 0xC6: case 0xDB: Skip(Number(4)); return 0;
        // The extra byte is the extension's type, which the size does not count.
        case 0xC7: Skip(Number(1) + 1); return 0;                 // ext 8: size, type, data
        case 0xC8: Skip(Number(2) + 1); return 0;
        case 0xC9: Skip(Number(4) + 1); return 0;
        case 0xCA: Skip(4); return 0;                             // float 32
        case 0xCB: Skip(8); return 0;                             // float 64
        case 0xCC: case 0xD0: Skip(1); return 0;
        case 0xCD: case 0xD1: Skip(2); return 0;
        case 0xCE: case 0xD2: Skip(4); return 0;
        case 0xCF: case 0xD3: Skip(8); return 0;
        case 0xD4: Skip(2); return 0;                             // fixext 1..16: type, data
        case 0xD5: Skip(3); return 0;
        case 0xD6: Skip(5); return 0;
        case 0xD7: Skip(9); return 0;
        case 0xD8: Skip(17); return 0;
        case 0xDC: return Number(2);                              // array 16, 32
        case 0xDD: return Number(4);
        case 0xDE: return 2 * Number(2);                          // map 16, 32
        case 0xDF: return 2 * Number(4);
        default: Malformed("parse error");                        // 0xC1, never used
        }
    }

    std::span<const std::byte> bytes_;
    int maxDepth_;
    size_t offset_ = 0;
};

}  // namespace

TMessagePackShape MessagePackShapeOf(std::span<const std::byte> bytes, int maxDepth)
{
    return ShapeWalker(bytes, maxDepth).Walk();
}

}  // namespace qvn
