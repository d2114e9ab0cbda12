/*
 * Wraps libxml2 documents for the notice texts, converting between the process code page and
 * Unicode at each read and write. Loading never fails: a text that does not parse gives a new
 * empty document. FixXmlProlog repairs a text before loading by supplying a missing declaration,
 * encoding or entity doctype. ChildElement, GetAttr and SetAttr are the lookups and updates the
 * callers build on.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/XmlHelpers.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cctype>

#include "lang/XmlFile.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace qvn {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDefaultDeclaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
constexpr std::string_view kEntityDoctype = "<!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">]>";
constexpr std::string_view kEncodingAttribute = " encoding=\"GB2312\"";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

size_t FindNoCase(std::string_view text, std::string_view what)
{
    for (size_t i = 0; i + what.size() <= text.size(); ++i)
        if (StartsWithNoCase(text.substr(i), what)) return i;
    return std::string_view::npos;
}

// Where the root element begins: the first '<' that opens neither a
// processing instruction nor a declaration or comment.
size_t RootElementStart(std::string_view text)
{
    // For "<?xml ...?><!-- c --><Root>" this returns the position of "<Root>". A text with no
    // element gives its length, so the whole text is searched for a doctype.
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1))
        if (i + 1 < text.size() && text[i + 1] != '?' && text[i + 1] != '!') return i;
    return text.size();
}

}  // namespace

XmlDocument NewXmlDocument()
{
    xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (doc == nullptr) throw EOleError("Cannot create an XML document");
    return XmlDocument(doc);
}

XmlDocument LoadXmlText(const AnsiString& text)
{
    XmlDocument doc;
    // The failure itself is not reported; callers see a document without a root.
    if (!LoadXmlWideText(AnsiToWide(text), doc).Ok) return NewXmlDocument();
    return doc;
}

AnsiString FixXmlProlog(std::string_view text)
{
    std::string_view body = text;
    // Dropped before the blank test, so blanks after the mark are trimmed too.
    if (body.starts_with(kUtf8ByteOrderMark)) body.remove_prefix(kUtf8ByteOrderMark.size());
    const auto firstNonBlank = std::find_if_not(body.begin(), body.end(), IsBlank);
    const std::string_view trimmed = body.substr(static_cast<size_t>(firstNonBlank - body.begin()));

    const bool hasDecl = StartsWithNoCase(trimmed, "<?xml");
    if (!hasDecl) {
        // The doctype is looked for only before the root element, so "<!DOCTYPE" inside the
        // content does not count.
        const bool hasDoctype = FindNoCase(body.substr(0, RootElementStart(body)), "<!doctype") != std::string_view::npos;
        AnsiString result(kDefaultDeclaration);
        if (!hasDoctype) result += kEntityDoctype;
        // For example, "<Root/>" becomes the GB2312 declaration, then the entity doctype, then
        // "<Root/>".
        return result += body;
    }
    const size_t declEnd = trimmed.find("?>");
    if (declEnd == std::string_view::npos) return AnsiString(trimmed);  // a broken declaration: the parser says so
    const std::string_view declaration = trimmed.substr(0, declEnd);
    const std::string_view rest = trimmed.substr(declEnd + 2);
    const bool hasEncoding = FindNoCase(declaration, "encoding=") != std::string_view::npos;
    const bool hasDoctype = FindNoCase(rest.substr(0, RootElementStart(rest)), "<!doctype") != std::string_view::npos;

    AnsiString result(declaration);
    // The encoding goes inside the declaration, before "?>": <?xml version="1.0"?> becomes <?xml
    // version="1.0" encoding="GB2312"?>.
    if (!hasEncoding) result += kEncodingAttribute;
    result += "?>";
    // Placed straight after the declaration, because a doctype must come before the root element.
    if (!hasDoctype) result += kEntityDoctype;
    return result += rest;
}

XmlDocument LoadXmlTextFixed(const AnsiString& text) { return LoadXmlText(FixXmlProlog(text)); }

XmlElement ChildElement(XmlElement node, std::string_view path, bool create)
{
    if (!node) return {};
    const std::vector<XmlElement> found = node.SelectElements(path);
    if (!found.empty()) return found.front();
    if (!create) return {};
    const std::string name(path);
    // Checked before appending, so that an XPath such as "Field[@name='Id']" is never used as a
    // name when nothing matched.
    if (xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) != 0)
        throw EOleError("Not a valid element name: " + name);
    return node.AppendElement(name);
}

AnsiString GetAttr(XmlElement element, std::string_view name)
{
    const XmlAttribute attribute = element.Attribute(name);
    // An absent attribute and an empty one both give an empty text.
    return attribute ? WideToAnsi(attribute.Value()) : AnsiString();
}

void SetAttr(XmlElement element, std::string_view name, const AnsiString& value)
{
    // Filtering first keeps a stray control byte from making the written document unreadable.
    element.SetAttribute(name, AnsiToWide(XmlCharacters(value)));
}

AnsiString XmlCharacters(std::string_view text)
{
    AnsiString kept;
    kept.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') kept += c;
    return kept;
}

AnsiString ElementXmlText(const XmlDocument& doc, XmlElement element) { return WideToAnsi(doc.ElementXml(element)); }

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
