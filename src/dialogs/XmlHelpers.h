#pragma once
#ifndef QVN_BASIC_EDITION
// The XML functions the notification dialogs and the completion notices
// share. Texts cross in the process code page and are handed to the document
// as Unicode, so a text is read by what its bytes are, whatever its
// declaration names (the system's writers put GBK text under a GB2312
// declaration, and Big5 text under a Big5 one).

#include <string_view>

#include "lang/XmlDocument.h"
#include "platform/Strings.h"

namespace qvn {

// A document without root element, ready to be built.
XmlDocument NewXmlDocument();

// The parsed text; a text that does not parse gives a document without root
// element (never an error): callers test for the root or the nodes they need.
XmlDocument LoadXmlText(const AnsiString& text);

// Adds what a text lacks in front of its root element: the declaration, its
// encoding (GB2312) and the entity declaration for "&stdd;" that the portal's
// answers use. Positions are those of the text itself: a byte-order mark and
// blanks or line breaks before the declaration are dropped (they would only
// stop the parser), and nothing else moves.
AnsiString FixXmlProlog(std::string_view text);

// LoadXmlText(FixXmlProlog(text)).
XmlDocument LoadXmlTextFixed(const AnsiString& text);

// The first element the XPath expression selects under node; when there is
// none and create is set, a new element named path appended to node (raises
// EOleError, as the document object does, when path is not an element name).
XmlElement ChildElement(XmlElement node, std::string_view path, bool create);

// The attribute's value in the process code page; empty when it is absent.
AnsiString GetAttr(XmlElement element, std::string_view name);
// Sets the characters of value that XML can carry (see XmlCharacters).
void SetAttr(XmlElement element, std::string_view name, const AnsiString& value);

// The text without the control characters XML cannot carry, not even as
// references (all below 0x20 but tab, LF and CR): one of them would make the
// whole document unreadable. No byte below 0x20 belongs to a double-byte character.
AnsiString XmlCharacters(std::string_view text);

// The element and its content as XML text in the process code page.
AnsiString ElementXmlText(const XmlDocument& doc, XmlElement element);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
