/*
 * Works out how the bytes of an XML text are encoded. SixteenBitXmlOrder detects UTF-16 by its
 * byte-order mark or by a leading "<?" in 16-bit units. DeclaredXmlEncoding reads the declared
 * name: 8-bit text through FindXmlEncodingPlace, and UTF-16 text after AsciiHead reduces it to its
 * ASCII characters. XmlDecoderFor combines both results to choose a decoder that overrides the
 * parser's own reading, and XmlEncodingName maps a code page back to a declared name.
 */
#include "platform/XmlEncoding.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"

namespace qvn {
namespace {

// The ASCII characters of the first units of a UTF-16 text (enough for a declaration).
std::string AsciiHead(std::string_view b, XmlByteOrder order)
{
    std::string head;
    // low is the place of the ASCII byte within each unit, and a unit is kept when its other byte
    // is 0. For example, "<\0?\0" read as little-endian gives "<?".
    const size_t low = order == XmlByteOrder::Utf16LE ? 0 : 1;
    for (size_t i = 0; i + 1 < b.size() && head.size() < 256; i += 2)
        if (b[i + 1 - low] == '\0') head += b[i + low];
    return head;
}

bool NamesUtf16(std::string_view name)
{
    const std::string n = EncodingNameKey(name);
    // Keys let "UTF-16", "utf16" and "ISO-10646-UCS-2" all match. An empty name counts as well,
    // for a UTF-16 document that declares no encoding.
    return n.empty() || n == "UTF16" || n == "UCS2" || n == "ISO10646UCS2" || n == "UNICODE";
}

}  // namespace

std::string EncodingNameKey(std::string_view name)
{
    std::string out;
    // For example, "gb_2312" gives "GB2312".
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

XmlByteOrder SixteenBitXmlOrder(std::string_view b)
{
    if (b.substr(0, 2) == std::string_view("\xFF\xFE", 2) || b.substr(0, 4) == std::string_view("<\0?\0", 4))
        return XmlByteOrder::Utf16LE;
    if (b.substr(0, 2) == std::string_view("\xFE\xFF", 2) || b.substr(0, 4) == std::string_view("\0<\0?", 4))
        return XmlByteOrder::Utf16BE;
    return XmlByteOrder::None;
}

XmlEncodingPlace FindXmlEncodingPlace(std::string_view text)
{
    XmlEncodingPlace place;
    // Only a declaration at the very first byte counts.
    if (!text.starts_with("<?xml")) return place;
    place.declarationEnd = text.find("?>");
    const std::string_view decl =
        text.substr(0, place.declarationEnd == XmlEncodingPlace::npos ? std::min<size_t>(text.size(), 256)
                                                                      : place.declarationEnd);
    const size_t key = decl.find("encoding");
    if (key == std::string_view::npos) return place;
    // The name ends at the same kind of quote that opened it. For example, encoding='GBK' gives
    // "GBK".
    const size_t open = decl.find_first_of("\"'", key);
    if (open == std::string_view::npos) return place;
    const size_t close = decl.find(decl[open], open + 1);
    if (close == std::string_view::npos) return place;
    place.nameBegin = open + 1;
    place.nameEnd = close;
    return place;
}

std::string DeclaredXmlEncoding(std::string_view bytes)
{
    const XmlByteOrder order = SixteenBitXmlOrder(bytes);
    if (order != XmlByteOrder::None) {
        // A first byte that is neither '<' nor 0 is the two-byte byte-order mark, and it is
        // skipped.
        const size_t bom = bytes[0] == '<' || bytes[0] == '\0' ? 0 : 2;
        // The ASCII head is 8-bit text, so the recursive call takes the 8-bit path.
        return DeclaredXmlEncoding(AsciiHead(bytes.substr(bom), order));
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const XmlEncodingPlace place = FindXmlEncodingPlace(bytes);
    if (!place.Named()) return {};
    return std::string(bytes.substr(place.nameBegin, place.nameEnd - place.nameBegin));
}

std::string XmlDecoderFor(std::string_view bytes)
{
    const XmlByteOrder order = SixteenBitXmlOrder(bytes);
    if (order != XmlByteOrder::None)
        return NamesUtf16(DeclaredXmlEncoding(bytes)) ? (order == XmlByteOrder::Utf16LE ? "UTF-16LE" : "UTF-16BE") : "";
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {};
    // GB18030 and Big5-HKSCS are read by their own decoders (four-byte and
    // Hong Kong characters).
    const std::string declared = EncodingNameKey(DeclaredXmlEncoding(bytes));
    for (const char* name : {"GB2312", "CSGB2312", "EUCCN", "GBK", "CP936"})
        if (declared == name) return IconvCharsetName(CP_GBK);
    for (const char* name : {"BIG5", "CSBIG5", "CP950"})
        if (declared == name) return IconvCharsetName(CP_BIG5);
    return {};
}

std::string XmlEncodingName(int codePage)
{
    // Inverse of the mapping in XmlDecoderFor for these two code pages.
    switch (codePage) {
    case CP_GBK: return "GB2312";
    case CP_BIG5: return "Big5";
    default: return IconvCharsetName(codePage);
    }
}

}  // namespace qvn
