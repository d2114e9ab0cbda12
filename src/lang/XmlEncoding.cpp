/*
 * Decides from the first bytes of an XML document which decoder, if any, should replace the
 * parser's own choice. Both public functions first test for 16-bit text, by mark or by "<?" in
 * 16-bit units; a 16-bit declaration is narrowed to its ASCII characters and read by the same
 * 8-bit scan. Encoding names are compared after Normalised strips punctuation and upper-cases
 * them.
 */
#include "lang/XmlEncoding.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"

namespace qvn {
namespace {

enum class ByteOrder { None, Utf16LE, Utf16BE };

// A byte-order mark, or the first characters "<?" in 16-bit units.
ByteOrder SixteenBitOrder(std::string_view b)
{
    if (b.substr(0, 2) == std::string_view("\xFF\xFE", 2) || b.substr(0, 4) == std::string_view("<\0?\0", 4))
        return ByteOrder::Utf16LE;
    if (b.substr(0, 2) == std::string_view("\xFE\xFF", 2) || b.substr(0, 4) == std::string_view("\0<\0?", 4))
        return ByteOrder::Utf16BE;
    return ByteOrder::None;
}

// The ASCII characters of the first units of a UTF-16 text (enough for a declaration).
std::string AsciiHead(std::string_view b, ByteOrder order)
{
    std::string head;
    // low is the index of the byte holding the ASCII code in each unit: first in little-endian,
    // second in big-endian; a unit whose other byte is not zero is skipped.
    const size_t low = order == ByteOrder::Utf16LE ? 0 : 1;
    for (size_t i = 0; i + 1 < b.size() && head.size() < 256; i += 2)
        if (b[i + 1 - low] == '\0') head += b[i + low];
    return head;
}

// "utf-16" becomes "UTF16" and "ISO-10646-UCS-2" becomes "ISO10646UCS2".
std::string Normalised(std::string_view name)
{
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool NamesUtf16(std::string_view name)
{
    const std::string n = Normalised(name);
    // An empty name counts too, so 16-bit text with no declared encoding is read as UTF-16.
    return n.empty() || n == "UTF16" || n == "UCS2" || n == "ISO10646UCS2" || n == "UNICODE";
}

}  // namespace

std::string DeclaredXmlEncoding(std::string_view bytes)
{
    const ByteOrder order = SixteenBitOrder(bytes);
    if (order != ByteOrder::None) {
        // Skips the two-byte mark unless the text starts with "<" or a zero byte.
        const size_t bom = bytes[0] == '<' || bytes[0] == '\0' ? 0 : 2;
        return DeclaredXmlEncoding(AsciiHead(bytes.substr(bom), order));
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml") return {};
    const size_t end = bytes.find("?>");
    // Without a closing "?>" at most the first 256 bytes are searched.
    const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? std::min<size_t>(bytes.size(), 256) : end);
    const size_t key = decl.find("encoding");
    if (key == std::string_view::npos) return {};
    const size_t open = decl.find_first_of("\"'", key);
    if (open == std::string_view::npos) return {};
    // The value ends at the same quote character that opened it, so encoding='gb2312' yields
    // gb2312.
    const size_t close = decl.find(decl[open], open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(decl.substr(open + 1, close - open - 1));
}

std::string XmlDecoderFor(std::string_view bytes)
{
    const ByteOrder order = SixteenBitOrder(bytes);
    // A 16-bit document declaring any other encoding gets no override and is left to the parser.
    if (order != ByteOrder::None)
        return NamesUtf16(DeclaredXmlEncoding(bytes)) ? (order == ByteOrder::Utf16LE ? "UTF-16LE" : "UTF-16BE") : "";
    // With a UTF-8 mark no override is chosen, whatever the declaration names.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return {};
    // GB18030 and Big5-HKSCS are read by their own decoders (four-byte and
    // Hong Kong characters).
    const std::string declared = Normalised(DeclaredXmlEncoding(bytes));
    // Names of the GB2312 family map to the GBK decoder, e.g. "euc-cn" normalises to "EUCCN";
    // declarations outside both lists get no override.
    for (const char* name : {"GB2312", "CSGB2312", "EUCCN", "GBK", "CP936"})
        if (declared == name) return IconvCharsetName(CP_GBK);
    for (const char* name : {"BIG5", "CSBIG5", "CP950"})
        if (declared == name) return IconvCharsetName(CP_BIG5);
    return {};
}

}  // namespace qvn
