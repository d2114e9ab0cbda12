/*
 * Converts Variants to MessagePack and back, in the layout that VariantCodec.h tabulates. PackAt
 * switches on the variant's type and writes plain MessagePack or one of the extension types below.
 * Arrays go through PackArray, which calls PackAt again for each element. Reading mirrors this:
 * UnpackAt dispatches on the MessagePack type to UnpackArray or UnpackExt. Depth starts at 0 on
 * both sides and grows by one for each array, and either side refuses anything beyond
 * kMaxVariantNesting. Every reading failure raises EWireError through Malformed.
 */
#include "remote/VariantCodec.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "platform/CodePage.h"
#include "remote/WireError.h"

namespace qvn {

namespace {

// Extension type codes; the writer and the reader both depend on these exact values.
enum WireExt : int8_t { ExtNull = 1, ExtInt64 = 2, ExtDate = 3, ExtAnsi = 4, ExtBounds = 5 };

// Writes the low `bytes` bytes of value, most significant first: value 0x0102 with bytes 2 gives
// 01 02.
void PutBigEndian(char* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) out[i] = static_cast<char>(value & 0xFF);
}

uint64_t GetBigEndian(const char* in, int bytes)
{
    uint64_t value = 0;
    // The inverse of PutBigEndian: 01 02 read with bytes 2 gives 0x0102.
    for (int i = 0; i < bytes; ++i) value = (value << 8) | static_cast<unsigned char>(in[i]);
    return value;
}

[[noreturn]] void Malformed(const std::string& reason) { throw EWireError("Malformed variant: " + reason); }

// Int64 and Date both travel as an extension of exactly 8 bytes, and FixedExtBits refuses any
// other size.
void PackFixedExt(msgpack::packer<msgpack::sbuffer>& packer, WireExt type, uint64_t bits)
{
    char bytes[8];
    PutBigEndian(bytes, bits, 8);
    packer.pack_ext(8, type);
    packer.pack_ext_body(bytes, 8);
}

// The packer writes a whole double as an integer; the type must survive.
void PackFloat64(msgpack::packer<msgpack::sbuffer>& packer, double value)
{
    // 0xCB followed by the 8 big-endian bits is MessagePack's float64 form, written by hand. For
    // example, 1.0 goes out as CB 3F F0 00 00 00 00 00 00.
    char bytes[9];
    bytes[0] = static_cast<char>(0xCB);
    PutBigEndian(bytes + 1, std::bit_cast<uint64_t>(value), 8);
    packer.pack_str_body(bytes, 9);  // raw bytes: the body writer adds no header
}

void PackAnsi(msgpack::packer<msgpack::sbuffer>& packer, const AnsiString& text)
{
    // The sender's code page leads the bytes so that the reader can reinterpret them; the
    // extension's length is therefore the text's size plus 2.
    char codePage[2];
    PutBigEndian(codePage, static_cast<uint16_t>(ProcessCodePage()), 2);
    packer.pack_ext(static_cast<uint32_t>(text.size() + 2), ExtAnsi);
    packer.pack_ext_body(codePage, 2);
    packer.pack_ext_body(text.data(), text.size());
}

void PackArray(msgpack::packer<msgpack::sbuffer>& packer, const VarArray& array, int depth);

void PackAt(msgpack::packer<msgpack::sbuffer>& packer, const Variant& value, int depth)
{
    switch (value.Type()) {
    case VarType::Empty: packer.pack_nil(); return;
    case VarType::Null: packer.pack_ext(0, ExtNull); return;
    case VarType::Boolean: value.ToBool() ? packer.pack_true() : packer.pack_false(); return;
    // Written as an int32 value; the reader accepts any MessagePack integer width that stays
    // within int32.
    case VarType::Integer: packer.pack_int32(*value.IntegerIf()); return;
    // The two's complement bits travel unchanged: -1 goes as FF repeated 8 times and comes back as
    // -1 through the signed cast.
    case VarType::Int64: PackFixedExt(packer, ExtInt64, static_cast<uint64_t>(value.ToInt64())); return;
    case VarType::Double: PackFloat64(packer, value.ToDouble()); return;
    // The date's double is sent as its raw bits, so it comes back exactly as it went.
    case VarType::Date: PackFixedExt(packer, ExtDate, std::bit_cast<uint64_t>(value.ToDate().Value)); return;
    case VarType::String: PackAnsi(packer, value.AnsiRef()); return;
    case VarType::OleStr: {
        const std::string& utf8 = value.WideRef().Utf8();
        packer.pack_str(static_cast<uint32_t>(utf8.size()));
        packer.pack_str_body(utf8.data(), utf8.size());
        return;
    }
    case VarType::Dispatch: throw EWireError("An automation object cannot be sent to the application server");
    // The array's own level counts, so a top-level array is checked at depth 1.
    case VarType::Array: PackArray(packer, value.ArrayRef(), depth + 1); return;
    }
}

void PackArray(msgpack::packer<msgpack::sbuffer>& packer, const VarArray& array, int depth)
{
    if (depth > kMaxVariantNesting)
        throw EWireError("Arrays nested deeper than " + std::to_string(kMaxVariantNesting) + " levels cannot be sent");
    const std::vector<Variant>& elements = array.Elements();
    // One slot more than the elements, because the bounds extension comes first.
    packer.pack_array(static_cast<uint32_t>(elements.size() + 1));
    const int dims = array.DimCount();
    char bounds[16];
    // Each dimension takes 8 bytes, low then high. Negative bounds go as two's complement through
    // the uint32 cast: a low bound of -1 becomes FF FF FF FF.
    for (int d = 0; d < dims; ++d) {
        PutBigEndian(bounds + 8 * d, static_cast<uint32_t>(array.LowBound(d + 1)), 4);
        PutBigEndian(bounds + 8 * d + 4, static_cast<uint32_t>(array.HighBound(d + 1)), 4);
    }
    // The extension holds 8 bytes per dimension, and the reader accepts only 8 or 16 of them.
    packer.pack_ext(static_cast<uint32_t>(8 * dims), ExtBounds);
    packer.pack_ext_body(bounds, static_cast<size_t>(8 * dims));
    // Elements are written at the array's depth; a nested array adds its own level through PackAt.
    for (const Variant& element : elements) PackAt(packer, element, depth);
}

// ---- Reading ---------------------------------------------------------------

uint64_t FixedExtBits(const msgpack::object_ext& ext, const char* what)
{
    if (ext.size != 8) Malformed(std::string(what) + " of " + std::to_string(ext.size) + " bytes");
    return GetBigEndian(ext.data(), 8);
}

Variant UnpackAnsi(const msgpack::object_ext& ext)
{
    // Even an empty text carries the 2 bytes of its code page.
    if (ext.size < 2) Malformed("8-bit text without its code page");
    const int codePage = static_cast<int>(GetBigEndian(ext.data(), 2));
    std::string_view bytes(ext.data() + 2, ext.size - 2);
    // The bytes are kept unchanged when they come from this process's code page or IsAsciiText
    // accepts them; otherwise they go through wide text.
    if (codePage == ProcessCodePage() || IsAsciiText(bytes)) return Variant(AnsiString(bytes));
    // The same characters in this process's code page: the bytes alone would
    // mean other characters here.
    std::optional<WideString> wide = ToWide(bytes, codePage);
    // ToWide gives nullopt for a code page it cannot convert, and such text is refused.
    if (!wide) Malformed("8-bit text in unknown code page " + std::to_string(codePage));
    return Variant(WideToAnsi(*wide));
}

Variant UnpackAt(const msgpack::object& object, int depth);

// Undoes the writer's uint32 cast: FF FF FF FF reads as -1.
int32_t BoundAt(const char* bytes) { return static_cast<int32_t>(static_cast<uint32_t>(GetBigEndian(bytes, 4))); }

VarBound BoundOf(const char* bytes)
{
    VarBound bound{BoundAt(bytes), BoundAt(bytes + 4)};
    // Computed in int64 so that High - Low cannot overflow. Low = INT32_MIN with High = INT32_MAX
    // gives 2^32 and is refused. High = Low - 1 gives 0, an empty dimension, which is allowed.
    const int64_t count = int64_t{bound.High} - bound.Low + 1;
    // An array counts its elements per dimension in an int: even an empty
    // second dimension must not carry a first one that overflows it.
    if (count < 0 || count > std::numeric_limits<int32_t>::max())
        Malformed("array bounds " + std::to_string(bound.Low) + ".." + std::to_string(bound.High));
    return bound;
}

Variant UnpackArray(const msgpack::object_array& items, int depth)
{
    // The same limit the writer applies, so a peer cannot push the recursion deeper than the
    // writer would go.
    if (depth > kMaxVariantNesting) Malformed("arrays nested deeper than " + std::to_string(kMaxVariantNesting));
    // The bounds extension must come first; without it the shape of the elements cannot be known.
    if (items.size == 0 || items.ptr[0].type != msgpack::type::EXT || items.ptr[0].via.ext.type() != ExtBounds)
        Malformed("an array without its bounds");
    const msgpack::object_ext& boundsExt = items.ptr[0].via.ext;
    // Only one or two dimensions are read.
    if (boundsExt.size != 8 && boundsExt.size != 16) Malformed("array bounds of " + std::to_string(boundsExt.size) + " bytes");
    const bool twoDims = boundsExt.size == 16;
    const VarBound first = BoundOf(boundsExt.data());
    const VarBound second = twoDims ? BoundOf(boundsExt.data() + 8) : VarBound{};
    // The product of the counts of each dimension, with an empty dimension counting 0. Bounds 1..3
    // and 0..1 expect 3 * 2 = 6 elements, so the array must hold 7 items. Each count fits in
    // int32, so the product fits in int64.
    const int64_t expected = static_cast<int64_t>(first.Low <= first.High ? int64_t{first.High} - first.Low + 1 : 0) *
                             (twoDims ? (second.Low <= second.High ? int64_t{second.High} - second.Low + 1 : 0) : 1);
    // The element count must match the bounds exactly; otherwise the elements could not be laid
    // out in storage order.
    if (expected != static_cast<int64_t>(items.size) - 1)
        Malformed("an array of " + std::to_string(expected) + " elements holds " + std::to_string(items.size - 1));
    VarArray array = twoDims ? VarArray(first, second) : VarArray(first.Low, first.High);
    std::vector<Variant>& elements = array.MutableElements();
    // Item i goes to storage slot i - 1, and the depth stays the same because UnpackAt adds one
    // only for a nested array.
    for (uint32_t i = 1; i < items.size; ++i) elements[i - 1] = UnpackAt(items.ptr[i], depth);
    return Variant(std::move(array));
}

Variant UnpackExt(const msgpack::object_ext& ext)
{
    switch (ext.type()) {
    case ExtNull:
        // Null has no value, so any bytes make the extension malformed.
        if (ext.size != 0) Malformed("Null with a value");
        return Variant::Null();
    // The signed cast restores negative values from their two's complement bits.
    case ExtInt64: return Variant(static_cast<int64_t>(FixedExtBits(ext, "Int64")));
    case ExtDate: return Variant(TDateTime(std::bit_cast<double>(FixedExtBits(ext, "Date"))));
    case ExtAnsi: return UnpackAnsi(ext);
    default: Malformed("unknown extension type " + std::to_string(ext.type()));
    }
}

Variant UnpackAt(const msgpack::object& object, int depth)
{
    switch (object.type) {
    case msgpack::type::NIL: return Variant();
    case msgpack::type::BOOLEAN: return Variant(object.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        // The writer sends larger integers as ext 2, so a plain integer beyond int32 was not
        // written by PackVariant.
        if (object.via.u64 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Malformed("Integer out of range");
        return Variant(static_cast<int>(object.via.u64));
    case msgpack::type::NEGATIVE_INTEGER:
        if (object.via.i64 < std::numeric_limits<int32_t>::min()) Malformed("Integer out of range");
        return Variant(static_cast<int>(object.via.i64));
    // Only float64 is read; a float32 falls to the default case and is refused.
    case msgpack::type::FLOAT64: return Variant(object.via.f64);
    // A plain MessagePack string always becomes wide text, because 8-bit text travels only as ext
    // 4.
    case msgpack::type::STR: return Variant(WideString::FromUtf8(std::string(object.via.str.ptr, object.via.str.size)));
    case msgpack::type::ARRAY: return UnpackArray(object.via.array, depth + 1);
    case msgpack::type::EXT: return UnpackExt(object.via.ext);
    default: Malformed("unexpected MessagePack type " + std::to_string(static_cast<int>(object.type)));
    }
}

}  // namespace

// The top-level value starts at depth 0.
void PackVariant(msgpack::packer<msgpack::sbuffer>& packer, const Variant& value) { PackAt(packer, value, 0); }

Variant UnpackVariant(const msgpack::object& object) { return UnpackAt(object, 0); }

}  // namespace qvn
