#pragma once
// Which decoder the bytes of an XML document need. The parser reads the
// byte-order mark and the declaration itself; two declarations mean more than
// their names say: GB2312 and Big5 are the Windows code pages 936 and 950 (the
// system's own writers put GBK text under a GB2312 declaration), and UCS-2 is
// UTF-16 in the byte order the document starts with.

#include <string>
#include <string_view>

namespace qvn {

// The encoding the parser is to use in place of the declared one; empty when
// the parser's own reading of the document is right.
std::string XmlDecoderFor(std::string_view bytes);

// The encoding named by the XML declaration at the start of bytes ("" when
// none); a declaration in UTF-16 is read as well.
std::string DeclaredXmlEncoding(std::string_view bytes);

}  // namespace qvn
