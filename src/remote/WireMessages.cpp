/*
 * Frames the messages between the module and its application server. On the wire, each frame is a
 * 4-byte big-endian payload length, then one MessagePack array: [version, kind, fields...].
 * EncodeFrame packs a WireMessage through BodyPacker and then fills in the length. A reader uses
 * FramePayloadLength on the header, may call PeekFrameKind to look at the kind without a full
 * parse, and calls DecodeFramePayload. That function parses within limits through Parse and then
 * builds the message with MessageOf, which reads its fields through FieldReader. Failures raise
 * EWireError, and shape errors carry the prefix "Malformed frame:".
 */
#include "remote/WireMessages.h"

#include <msgpack.hpp>

#include "remote/MessagePackShape.h"
#include "remote/VariantCodec.h"
#include "remote/WireError.h"

namespace qvn {

namespace {

using Kind = WireKind;

using Packer = msgpack::packer<msgpack::sbuffer>;

// A str header with the byte length, then the bytes as they are.
void PackText(Packer& packer, const std::string& text)
{
    packer.pack_str(static_cast<uint32_t>(text.size()));
    packer.pack_str_body(text.data(), text.size());
}

// The count first, then each value. PackVariant may raise an error for a dispatch object or for
// arrays nested too deep.
void PackVariants(Packer& packer, const std::vector<Variant>& values)
{
    packer.pack_array(static_cast<uint32_t>(values.size()));
    for (const Variant& value : values) PackVariant(packer, value);
}

// The array counts the version and the kind as well as the fields: Refused, with one field, is an
// array of 3.
void PackHead(Packer& packer, Kind kind, uint32_t fields)
{
    packer.pack_array(2 + fields);
    packer.pack_uint32(kWireVersion);
    packer.pack_uint8(static_cast<uint8_t>(kind));
}

struct BodyPacker {
    Packer& packer;
    void operator()(const WireHello& m)
    {
        // Without a login the greeting keeps its first form, which every server reads.
        PackHead(packer, Kind::Hello, m.Login.Given() ? 2 : 1);
        PackText(packer, m.ServerName);
        if (!m.Login.Given()) return;
        packer.pack_array(3);
        PackText(packer, m.Login.Company);
        PackText(packer, m.Login.User);
        PackText(packer, m.Login.Password);
    }
    void operator()(const WireWelcome&) { PackHead(packer, Kind::Welcome, 0); }
    void operator()(const WireRefused& m) { PackHead(packer, Kind::Refused, 1); PackText(packer, m.Message); }
    void operator()(const WireCall& m)
    {
        // An empty RequestKey is not sent at all, and the reader then leaves the key empty, so
        // both forms decode alike.
        PackHead(packer, Kind::Call, m.RequestKey.empty() ? 3 : 4);
        PackText(packer, m.Member);
        // Sent as a single byte; CallKindOf on the reading side refuses any code above
        // PropertyPut.
        packer.pack_uint8(static_cast<uint8_t>(m.Kind));
        PackVariants(packer, m.Args);
        if (!m.RequestKey.empty()) PackText(packer, m.RequestKey);
    }
    void operator()(const WireResult& m)
    {
        PackHead(packer, Kind::Result, 2);
        PackVariant(packer, m.Value);
        PackVariants(packer, m.Args);
    }
    void operator()(const WireRaised& m)
    {
        PackHead(packer, Kind::Raised, 2);
        PackText(packer, m.ClassName);
        PackText(packer, m.Message);
    }
};

[[noreturn]] void Malformed(const std::string& reason) { throw EWireError("Malformed frame: " + reason); }

// ---- Reading ---------------------------------------------------------------

class FieldReader {
public:
    // Holds only a reference to the parsed array, so it must not outlive the object_handle from
    // Parse.
    explicit FieldReader(const msgpack::object_array& fields) : fields_(fields) {}
    uint32_t Count() const { return fields_.size; }
    // No bounds check here; MessageOf checks Count before each field is read.
    const msgpack::object& At(uint32_t i) const { return fields_.ptr[i]; }
    uint64_t Unsigned(uint32_t i, const char* what) const
    {
        // A negative number has another MessagePack type and is refused here.
        if (At(i).type != msgpack::type::POSITIVE_INTEGER) Malformed(std::string(what) + " is not a number");
        return At(i).via.u64;
    }
    std::string Text(uint32_t i, const char* what) const
    {
        if (At(i).type != msgpack::type::STR) Malformed(std::string(what) + " is not a text");
        // The text is copied out of the payload, so the result does not depend on the payload.
        return std::string(At(i).via.str.ptr, At(i).via.str.size);
    }
    WireLogin Login(uint32_t i) const
    {
        // Exactly three texts, in this order.
        if (At(i).type != msgpack::type::ARRAY || At(i).via.array.size != 3)
            Malformed("the login is not [company, user, password]");
        const FieldReader login(At(i).via.array);
        return WireLogin{login.Text(0, "the company"), login.Text(1, "the user"), login.Text(2, "the password")};
    }
    std::vector<Variant> Variants(uint32_t i) const
    {
        if (At(i).type != msgpack::type::ARRAY) Malformed("the arguments are not a list");
        const msgpack::object_array& list = At(i).via.array;
        std::vector<Variant> values;
        values.reserve(list.size);
        // UnpackVariant raises EWireError for a value the packer would not have written, and that
        // error ends the whole message.
        for (uint32_t k = 0; k < list.size; ++k) values.push_back(UnpackVariant(list.ptr[k]));
        return values;
    }

private:
    const msgpack::object_array& fields_;
};

CallKind CallKindOf(uint64_t code)
{
    // Codes above PropertyPut are refused before the cast, so no out-of-range CallKind is made.
    if (code > static_cast<uint64_t>(CallKind::PropertyPut)) Malformed("unknown call kind " + std::to_string(code));
    return static_cast<CallKind>(code);
}

WireMessage MessageOf(const FieldReader& f, Kind kind)
{
    // The message counts fields without the version and the kind: a Refused array of 4 items is
    // reported as having 2 fields.
    auto expect = [&](uint32_t fields) {
        if (f.Count() != 2 + fields)
            Malformed("message kind " + std::to_string(static_cast<int>(kind)) + " with " + std::to_string(f.Count() - 2) +
                      " fields");
    };
    switch (kind) {
    case Kind::Hello:
        // Three items are a greeting without a login; any other count must be 4.
        if (f.Count() == 3) return WireHello{f.Text(2, "the server name"), {}};
        expect(2);
        return WireHello{f.Text(2, "the server name"), f.Login(3)};
    case Kind::Welcome: expect(0); return WireWelcome{};
    case Kind::Refused: expect(1); return WireRefused{f.Text(2, "the refusal")};
    case Kind::Call: {
        // Six items carry a request key; any other count must be the 5 of a call without one.
        if (f.Count() != 2 + 4) expect(3);
        WireCall call{f.Text(2, "the member"), CallKindOf(f.Unsigned(3, "the call kind")), f.Variants(4), {}};
        if (f.Count() == 2 + 4) call.RequestKey = f.Text(5, "the request key");
        return call;
    }
    case Kind::Result: expect(2); return WireResult{UnpackVariant(f.At(2)), f.Variants(3)};
    case Kind::Raised: expect(2); return WireRaised{f.Text(2, "the exception class"), f.Text(3, "the exception message")};
    }
    // Reached only for kind values that the switch does not list.
    Malformed("unknown message kind " + std::to_string(static_cast<int>(kind)));
}

// Texts and extension bytes are read where they lie in the payload, which
// outlives the parsed message: one copy less for every text of a large array.
bool ReferenceInPlace(msgpack::type::object_type, size_t, void*) { return true; }

// The message's own array and its argument list around the variants' nesting.
constexpr int kMaxMessageNesting = kMaxVariantNesting + 4;

msgpack::object_handle Parse(std::span<const std::byte> payload)
{
    const char* data = reinterpret_cast<const char*>(payload.data());
    // What the bytes really hold, counted before the parser reserves room
    // for any declared count: a count is then at most the values that follow.
    const TMessagePackShape shape = MessagePackShapeOf(payload, kMaxMessageNesting);
    // The first value must take up the whole payload.
    if (shape.Bytes != payload.size()) Malformed(std::to_string(payload.size() - shape.Bytes) + " bytes after the message");
    if (shape.Values > kMaxFrameValues)
        throw EWireError("A message of " + std::to_string(shape.Values) + " values is more than the " +
                         std::to_string(kMaxFrameValues) + " a frame may hold");
    const auto most = static_cast<uint32_t>(shape.Values);
    // Arrays may declare at most as many entries as the payload really holds. Maps and binaries
    // with any entries are refused, strings and extensions may be no longer than the payload, and
    // the depth is limited.
    const msgpack::unpack_limit limits(most, 0, payload.size(), 0, payload.size(), kMaxMessageNesting);
    size_t offset = 0;
    msgpack::object_handle handle;
    try {
        // ReferenceInPlace makes the handle point into the payload, so the payload must stay alive
        // while the handle is used.
        handle = msgpack::unpack(data, payload.size(), offset, ReferenceInPlace, nullptr, limits);
    } catch (const std::exception& e) {
        // The parser's own exceptions, such as a limit being exceeded, become malformed-frame
        // errors.
        Malformed(e.what());
    }
    // The parser must also stop exactly at the end of the payload.
    if (offset != payload.size()) Malformed(std::to_string(payload.size() - offset) + " bytes after the message");
    return handle;
}

}  // namespace

std::string EncodeFrame(const WireMessage& message)
{
    msgpack::sbuffer buffer;
    // Four bytes are reserved for the length, because the length is known only after packing.
    buffer.write("\0\0\0\0", kFrameHeaderBytes);
    Packer packer(buffer);
    std::visit(BodyPacker{packer}, message);
    const size_t payload = buffer.size() - kFrameHeaderBytes;
    // The length is checked before the header is filled in, so an oversized message is never
    // framed.
    if (payload > kMaxFrameBytes)
        throw EWireError("A message of " + std::to_string(payload) + " bytes is longer than the " +
                         std::to_string(kMaxFrameBytes) + " bytes a frame may hold");
    char* head = buffer.data();
    // Big-endian: a payload of 300 bytes gives the header 00 00 01 2C.
    for (int i = 3; i >= 0; --i) head[3 - i] = static_cast<char>((payload >> (8 * i)) & 0xFF);
    return std::string(buffer.data(), buffer.size());
}

uint32_t FramePayloadLength(std::span<const std::byte, kFrameHeaderBytes> header, uint32_t maxBytes)
{
    uint32_t length = 0;
    // 00 00 01 2C gives 300; maxBytes comes from the caller, so each side sets its own limit.
    for (std::byte b : header) length = (length << 8) | std::to_integer<uint32_t>(b);
    if (length > maxBytes)
        throw EWireError("A frame of " + std::to_string(length) + " bytes is longer than the " + std::to_string(maxBytes) +
                         " bytes allowed");
    return length;
}

// Reads only the array head and the first two values, without parsing or limiting the rest of the
// payload.
WireKind PeekFrameKind(std::span<const std::byte> payload)
{
    // [version, kind, ...]: an array head, then two unsigned integers, in
    // whichever width the sender chose.
    size_t at = 0;
    auto byteAt = [&](size_t i) {
        if (i >= payload.size()) Malformed("not a message");
        return std::to_integer<uint8_t>(payload[i]);
    };
    auto number = [&](size_t width) {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i) value = (value << 8) | byteAt(at + i);
        at += width;
        return value;
    };
    const uint8_t head = byteAt(at++);
    uint64_t count = 0;
    // A fixarray (0x90 to 0x9F) keeps its count in the low four bits; 0xDC and 0xDD are array 16
    // and array 32, with the count following.
    if (head >= 0x90 && head <= 0x9F) count = head & 0x0Fu;
    else if (head == 0xDC) count = number(2);
    else if (head == 0xDD) count = number(4);
    else Malformed("not a message");
    // An array needs at least the version and the kind.
    if (count < 2) Malformed("not a message");
    auto unsignedValue = [&](const char* what) -> uint64_t {
        const uint8_t lead = byteAt(at++);
        // A positive fixint is its own value.
        if (lead <= 0x7F) return lead;
        // uint8 to uint64: 0xCC to 0xCF give widths 1, 2, 4 and 8; 0xCE, for example, gives 1 << 2
        // = 4 bytes.
        if (lead >= 0xCC && lead <= 0xCF) return number(size_t{1} << (lead - 0xCC));
        // A signed width holding a value that is not negative is read as the parser reads it.
        if (lead >= 0xD0 && lead <= 0xD3) {
            const size_t width = size_t{1} << (lead - 0xD0);
            // A set top bit means a negative value: D0 05 reads as 5, while D0 FF is refused.
            if (byteAt(at) & 0x80) Malformed(std::string(what) + " is not a number");
            return number(width);
        }
        // Negative fixints, floats and any other types end here.
        Malformed(std::string(what) + " is not a number");
    };
    const uint64_t version = unsignedValue("the protocol version");
    // A foreign version is its own EWireError rather than a malformed frame, so its message names
    // both versions.
    if (version != kWireVersion)
        throw EWireError("Protocol version " + std::to_string(version) + " is not spoken here (version " +
                         std::to_string(kWireVersion) + ")");
    const uint64_t kind = unsignedValue("the message kind");
    // Kinds outside Hello to Raised are refused before the cast.
    if (kind < static_cast<uint64_t>(Kind::Hello) || kind > static_cast<uint64_t>(Kind::Raised))
        Malformed("unknown message kind " + std::to_string(kind));
    return static_cast<WireKind>(kind);
}

WireMessage DecodeFramePayload(std::span<const std::byte> payload)
{
    msgpack::object_handle handle = Parse(payload);
    const msgpack::object& root = handle.get();
    // The root must be an array holding at least the version and the kind; MessageOf checks the
    // field count for each kind.
    if (root.type != msgpack::type::ARRAY || root.via.array.size < 2) Malformed("not a message");
    const FieldReader fields(root.via.array);
    const uint64_t version = fields.Unsigned(0, "the protocol version");
    if (version != kWireVersion)
        throw EWireError("Protocol version " + std::to_string(version) + " is not spoken here (version " +
                         std::to_string(kWireVersion) + ")");
    const uint64_t kind = fields.Unsigned(1, "the message kind");
    if (kind < static_cast<uint64_t>(Kind::Hello) || kind > static_cast<uint64_t>(Kind::Raised))
        Malformed("unknown message kind " + std::to_string(kind));
    return MessageOf(fields, static_cast<Kind>(kind));
}

}  // namespace qvn
