#pragma once
// The encoding of an XML text: what its declaration names, which decoder its
// bytes need, and the name a declaration gives a code page. Two declarations
// mean more than their names say: GB2312 and Big5 are the Windows code pages
// 936 and 950 (the system's own writers put GBK text under a GB2312
// declaration), and UCS-2 is UTF-16 in the byte order the document starts
// with. The XML layer, the dialogs and the web-service library share it.

#include <cstddef>
#include <string>
#include <string_view>

namespace qvn {

// An encoding name with its letters in upper case and without anything but
// letters and digits: "gb-2312" and "GB2312" give the same key.
std::string EncodingNameKey(std::string_view name);

// A text in 16-bit units: by its byte-order mark, or by a first "<?" in
// 16-bit units.
enum class XmlByteOrder { None, Utf16LE, Utf16BE };
XmlByteOrder SixteenBitXmlOrder(std::string_view bytes);

// Where the declaration at the very start of text (8-bit, no byte-order mark)
// names its encoding: the name lies between nameBegin and nameEnd (its closing
// quote). declarationEnd is the position of "?>"; a declaration without one is
// searched in its first 256 characters. npos for what is not there.
struct XmlEncodingPlace {
    static constexpr size_t npos = std::string_view::npos;
    size_t declarationEnd = npos;
    size_t nameBegin = npos;
    size_t nameEnd = npos;

    bool Named() const { return nameBegin != npos; }
};
XmlEncodingPlace FindXmlEncodingPlace(std::string_view text);

// The encoding the parser is to use in place of the declared one; empty when
// the parser's own reading of the document is right.
std::string XmlDecoderFor(std::string_view bytes);

// The encoding named by the XML declaration at the start of bytes ("" when
// none); a declaration in UTF-16 is read as well.
std::string DeclaredXmlEncoding(std::string_view bytes);

// The name a declaration gives a code page: "GB2312" for 936, "Big5" for 950,
// else the converter's name of it ("" for a code page it does not know).
std::string XmlEncodingName(int codePage);

}  // namespace qvn
