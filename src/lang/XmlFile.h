#pragma once
// Loading XML documents with a conforming parser. A document that is not
// well-formed (namespaces included) is refused with the parser's reason and
// line. The byte-order mark and the declaration decide the decoding; without
// either the text is UTF-8. Entities declared inside the document are
// expanded when their text is read; nothing outside it is ever loaded (no
// external DTD or entity, no network), and the parser's limits on entity
// expansion stay in force.

#include <string>
#include <string_view>

#include "lang/XmlDocument.h"

namespace qvn {

struct XmlLoadResult {
    bool Ok = false;
    std::string Reason;  // the parser's reason and line when not Ok (process code page)
};

// doc is emptied first and holds the document only when Ok.
XmlLoadResult LoadXmlText(std::string_view bytes, XmlDocument& doc);
XmlLoadResult LoadXmlFile(const std::string& fileName, XmlDocument& doc);
// A text that is decoded already: its declaration's encoding is not applied again.
XmlLoadResult LoadXmlWideText(const WideString& text, XmlDocument& doc);

}  // namespace qvn
