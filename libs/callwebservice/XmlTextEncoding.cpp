/*
 * Turns answer bytes into Unicode text and moves text into another encoding. DecodeXmlBytes picks
 * a code page from a 16-bit byte order, then a UTF-8 mark, then a complete declaration's name,
 * then the transport charset, and uses UTF-8 when none applies; strict conversion gives nothing
 * for invalid bytes. WithDeclaredEncoding makes the declaration name the new encoding, and
 * ToCodePageWithReferences writes what the code page lacks as numeric references.
 */
#include "XmlTextEncoding.h"

#include "platform/CodePage.h"
#include "platform/XmlEncoding.h"

namespace qvn::webservice {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr int kGB18030 = 54936;

// The declaration's encoding, read only from a declaration that ends.
XmlEncodingPlace CompleteDeclaration(std::string_view text)
{
    const XmlEncodingPlace place = FindXmlEncodingPlace(text);
    // A place whose declarationEnd is npos becomes an empty place, so no name is read from a
    // declaration that never ends.
    return place.declarationEnd == XmlEncodingPlace::npos ? XmlEncodingPlace{} : place;
}

int CodePageOfName(std::string_view name)
{
    if (EncodingNameKey(name) == "GB18030") return kGB18030;
    return CodePageFromCharsetName(name);
}

}  // namespace

std::optional<WideString> DecodeXmlBytes(std::string_view bytes, std::string_view transportCharset)
{
    int codePage = CP_UTF8;
    if (const XmlByteOrder order = SixteenBitXmlOrder(bytes); order != XmlByteOrder::None) {
        // 1200 is little-endian UTF-16 and 1201 big-endian. Only a two-byte mark is removed, so
        // 16-bit text without a mark keeps all its bytes.
        codePage = order == XmlByteOrder::Utf16LE ? 1200 : 1201;
        if (bytes.starts_with(std::string_view("\xFF\xFE", 2)) || bytes.starts_with(std::string_view("\xFE\xFF", 2)))
            bytes.remove_prefix(2);
    } else if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    } else {
        const XmlEncodingPlace declared = CompleteDeclaration(bytes);
        std::string_view name = transportCharset;
        // The declared name wins over the transport charset. An unknown name maps to 0 and fails
        // the decode instead of falling back to UTF-8.
        if (declared.Named()) name = bytes.substr(declared.nameBegin, declared.nameEnd - declared.nameBegin);
        if (!name.empty()) codePage = CodePageOfName(name);
        if (codePage == 0) return std::nullopt;
    }
    return ToWide(bytes, codePage, ConvertMode::Strict);
}

std::string WithDeclaredEncoding(std::string_view text, std::string_view encodingName)
{
    const XmlEncodingPlace declared = CompleteDeclaration(text);
    if (declared.Named())
        return std::string(text.substr(0, declared.nameBegin)) + std::string(encodingName) +
               std::string(text.substr(declared.nameEnd));
    if (declared.declarationEnd != XmlEncodingPlace::npos)
        return std::string(text.substr(0, declared.declarationEnd)) + " encoding=\"" + std::string(encodingName) + "\"" +
               std::string(text.substr(declared.declarationEnd));
    // Example: "<a/>" becomes "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>". Text that starts
    // with whitespace is returned as it is.
    if (text.starts_with("<") && !text.starts_with("<?"))
        return "<?xml version=\"1.0\" encoding=\"" + std::string(encodingName) + "\"?>" + std::string(text);
    return std::string(text);
}

std::string ToCodePageWithReferences(const WideString& text, int codePage)
{
    if (std::optional<AnsiString> whole = FromWide(text, codePage, ConvertMode::Strict)) return *whole;
    // Character by character (UTF-8 sequences), only for the texts that need it.
    std::string out;
    const std::string& utf8 = text.Utf8();
    size_t i = 0;
    while (i < utf8.size()) {
        size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) ++length;
        const std::string_view unit(utf8.data() + i, length);
        if (std::optional<AnsiString> one = FromWide(WideString::FromUtf8(unit), codePage, ConvertMode::Strict)) {
            out += *one;
        } else {
            char32_t cp = static_cast<unsigned char>(unit[0]);
            if (length > 1) {
                // The mask keeps the lead byte's payload bits. Example: "€" is E2 82 AC with
                // length 3, so 0xE2 & 0x0F = 2, then 0x82, then 0x20AC, written as "&#8364;".
                cp &= 0xFFu >> (length + 1);
                for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(unit[k]) & 0x3F);
            }
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        }
        i += length;
    }
    return out;
}

}  // namespace qvn::webservice
