#include "XmlTextEncoding.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"

namespace qvn::webservice {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr int kGB18030 = 54936;

std::string Upper(std::string_view s)
{
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The value of the declaration's encoding, with the positions of its quotes.
struct DeclaredEncoding {
    size_t declEnd = std::string_view::npos;  // position of "?>"
    size_t valueBegin = std::string_view::npos;
    size_t valueEnd = std::string_view::npos;
};

DeclaredEncoding FindDeclaredEncoding(std::string_view text)
{
    DeclaredEncoding found;
    if (!text.starts_with("<?xml")) return found;
    found.declEnd = text.find("?>");
    if (found.declEnd == std::string_view::npos) return found;
    const std::string_view decl = text.substr(0, found.declEnd);
    const size_t key = decl.find("encoding");
    if (key == std::string_view::npos) return found;
    const size_t open = decl.find_first_of("\"'", key);
    if (open == std::string_view::npos) return found;
    const size_t close = decl.find(decl[open], open + 1);
    if (close == std::string_view::npos) return found;
    found.valueBegin = open + 1;
    found.valueEnd = close;
    return found;
}

int CodePageOfName(std::string_view name)
{
    if (Upper(name) == "GB18030") return kGB18030;
    return CodePageFromCharsetName(name);
}

// A declaration in UTF-16 (with or without byte-order mark).
std::optional<int> SixteenBitCodePage(std::string_view b)
{
    if (b.starts_with(std::string_view("\xFF\xFE", 2)) || b.starts_with(std::string_view("<\0?\0", 4))) return 1200;
    if (b.starts_with(std::string_view("\xFE\xFF", 2)) || b.starts_with(std::string_view("\0<\0?", 4))) return 1201;
    return std::nullopt;
}

}  // namespace

std::optional<WideString> DecodeXmlBytes(std::string_view bytes, std::string_view transportCharset)
{
    int codePage = CP_UTF8;
    if (const std::optional<int> sixteen = SixteenBitCodePage(bytes)) {
        codePage = *sixteen;
        if (bytes.starts_with(std::string_view("\xFF\xFE", 2)) || bytes.starts_with(std::string_view("\xFE\xFF", 2)))
            bytes.remove_prefix(2);
    } else if (bytes.starts_with(kUtf8Bom)) {
        bytes.remove_prefix(kUtf8Bom.size());
    } else {
        const DeclaredEncoding declared = FindDeclaredEncoding(bytes);
        std::string_view name = transportCharset;
        if (declared.valueBegin != std::string_view::npos)
            name = bytes.substr(declared.valueBegin, declared.valueEnd - declared.valueBegin);
        if (!name.empty()) codePage = CodePageOfName(name);
        if (codePage == 0) return std::nullopt;
    }
    return ToWide(bytes, codePage, ConvertMode::Strict);
}

std::string WithDeclaredEncoding(std::string_view text, std::string_view encodingName)
{
    const DeclaredEncoding declared = FindDeclaredEncoding(text);
    if (declared.valueBegin != std::string_view::npos)
        return std::string(text.substr(0, declared.valueBegin)) + std::string(encodingName) +
               std::string(text.substr(declared.valueEnd));
    if (declared.declEnd != std::string_view::npos)
        return std::string(text.substr(0, declared.declEnd)) + " encoding=\"" + std::string(encodingName) + "\"" +
               std::string(text.substr(declared.declEnd));
    if (text.starts_with("<") && !text.starts_with("<?"))
        return "<?xml version=\"1.0\" encoding=\"" + std::string(encodingName) + "\"?>" + std::string(text);
    return std::string(text);
}

std::string XmlEncodingName(int codePage)
{
    switch (codePage) {
    case CP_GBK: return "GB2312";
    case CP_BIG5: return "Big5";
    case CP_UTF8: return "UTF-8";
    default: return IconvCharsetName(codePage);
    }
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
