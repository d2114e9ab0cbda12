/*
 * Converts variants to and from MessagePack bytes through the codec, and to and from lowercase
 * hexadecimal text of those bytes.
 */
#include "VariantBytes.h"

#include "platform/HexDigits.h"
#include "remote/VariantCodec.h"
#include "remote/WireError.h"

namespace qvn {

std::string VariantToBytes(const Variant& value)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    PackVariant(packer, value);
    return std::string(buffer.data(), buffer.size());
}

Variant VariantFromBytes(std::string_view bytes)
{
    std::size_t offset = 0;
    msgpack::object_handle handle;
    try {
        handle = msgpack::unpack(bytes.data(), bytes.size(), offset);
    } catch (const std::exception& e) {
        throw EWireError(std::string("Malformed variant: ") + e.what());
    }
    // One value must fill the bytes exactly; anything after it means the input is not one variant.
    if (offset != bytes.size()) throw EWireError("Malformed variant: bytes after the value");
    return UnpackVariant(handle.get());
}

std::string VariantToHex(const Variant& value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::string bytes = VariantToBytes(value);
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // High nibble first: a byte 0xA5 becomes "a5", so the text is twice the byte count.
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 0xF]);
    }
    return hex;
}

Variant VariantFromHex(std::string_view hex)
{
    // An odd length cannot pair into bytes and is refused before decoding.
    if (hex.size() % 2 != 0) throw EWireError("Malformed variant: odd hexadecimal text");
    std::string bytes(hex.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // HexByte decides which digit forms it accepts; one pair it rejects fails the whole text.
        const std::optional<unsigned char> byte = HexByte(hex[2 * i], hex[2 * i + 1]);
        if (!byte) throw EWireError("Malformed variant: not hexadecimal text");
        bytes[i] = static_cast<char>(*byte);
    }
    return VariantFromBytes(bytes);
}

}  // namespace qvn
