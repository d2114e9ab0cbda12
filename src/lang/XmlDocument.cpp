/*
 * Wraps a libxml2 tree in three small value types: XmlDocument owns the xmlDoc and frees it on
 * destruction or move-assignment, while XmlElement and XmlAttribute are non-owning pointers into
 * that tree, so they can be used only while the owning document lives. Reads convert the library's
 * UTF-8 to WideString, and texts the library allocates pass through TakeText to be freed. Both
 * XPath paths build a fresh context for each call, silence its errors, sort the node set into
 * document order and keep only what they can hand back, so an invalid expression yields an empty
 * result, not an exception.
 */
#include "lang/XmlDocument.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>

namespace qvn {
namespace {

// The pointer is into s and lives only as long as s; callers pass temporaries that last until the
// library call in the same expression returns.
const xmlChar* Xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A namespace without a prefix adds nothing, so prefix "x" with name "Item" gives "x:Item" but an
// unprefixed element gives just "Item".
std::string QualifiedName(const xmlChar* name, const xmlNs* ns)
{
    std::string result;
    if (ns != nullptr && ns->prefix != nullptr) result = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":";
    if (name != nullptr) result += reinterpret_cast<const char*>(name);
    return result;
}

// Matches the qualified name without building it: for "x:Item" the length must be 1 + 1 + 4 = 6,
// the text must start with "x", hold ':' at index 1 and end with "Item".
bool HasQualifiedName(const xmlNode* node, std::string_view name)
{
    const std::string_view local(reinterpret_cast<const char*>(node->name));
    if (node->ns == nullptr || node->ns->prefix == nullptr) return name == local;
    const std::string_view prefix(reinterpret_cast<const char*>(node->ns->prefix));
    return name.size() == prefix.size() + 1 + local.size() && name.starts_with(prefix) && name[prefix.size()] == ':' &&
           name.ends_with(local);
}

// Texts the library allocates are handed back to it.
WideString TakeText(xmlChar* text)
{
    if (text == nullptr) return {};
    WideString result = WideString::FromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

// Depth first, each element before its children and its children before the next sibling, which is
// document order; the recursion is as deep as the nesting.
XmlElement FirstElementIn(xmlNode* node, std::string_view name)
{
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (HasQualifiedName(node, name)) return XmlElement(node);
        if (XmlElement inner = FirstElementIn(node->children, name)) return inner;
    }
    return {};
}

// A selection that is not valid XPath selects nothing; the library's report
// of it goes to this context only.
void IgnoreXPathError(void*, xmlError*) {}

struct XPathContextFree {
    void operator()(xmlXPathContext* c) const { xmlXPathFreeContext(c); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObject* o) const { xmlXPathFreeObject(o); }
};
struct BufferFree {
    void operator()(xmlBuffer* b) const { xmlBufferFree(b); }
};

// The elements an expression selects around context (a node of doc), in document order.
std::vector<XmlElement> SelectElementsFrom(xmlDoc* doc, xmlNode* context, std::string_view xpath)
{
    std::vector<XmlElement> elements;
    if (doc == nullptr || context == nullptr) return elements;
    std::unique_ptr<xmlXPathContext, XPathContextFree> xpathContext(xmlXPathNewContext(doc));
    if (!xpathContext) return elements;
    xpathContext->error = IgnoreXPathError;
    // Relative expressions such as "./Item" start from the given node; absolute ones starting with
    // "/" still start from the document.
    xpathContext->node = context;
    std::unique_ptr<xmlXPathObject, XPathObjectFree> result(
        xmlXPathEvalExpression(Xml(std::string(xpath)), xpathContext.get()));
    // Numbers, strings and booleans an expression may yield count as selecting nothing.
    if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval)) return elements;
    // Sorted so callers get the nodes in document order.
    xmlXPathNodeSetSort(result->nodesetval);
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        xmlNode* node = result->nodesetval->nodeTab[i];
        // Attributes, text and other non-element nodes the expression selects are dropped.
        if (node->type == XML_ELEMENT_NODE) elements.emplace_back(node);
    }
    return elements;
}

}  // namespace

std::string XmlAttribute::Name() const
{
    return attribute_ == nullptr ? std::string() : QualifiedName(attribute_->name, attribute_->ns);
}

WideString XmlAttribute::Value() const
{
    if (attribute_ == nullptr) return {};
    // The last argument 1 substitutes entity references into the text; the copy the library makes
    // is freed by TakeText.
    return TakeText(xmlNodeListGetString(attribute_->doc, attribute_->children, 1));
}

XmlAttribute XmlAttribute::Next() const { return XmlAttribute(attribute_ == nullptr ? nullptr : attribute_->next); }

std::string XmlElement::Name() const { return node_ == nullptr ? std::string() : QualifiedName(node_->name, node_->ns); }

void XmlElement::SetName(std::string_view name)
{
    if (node_ != nullptr) xmlNodeSetName(node_, Xml(std::string(name)));
}

XmlAttribute XmlElement::FirstAttribute() const { return XmlAttribute(node_ == nullptr ? nullptr : node_->properties); }

XmlAttribute XmlElement::Attribute(std::string_view name) const
{
    // A linear scan over qualified names; the first attribute with that name wins, and an unknown
    // name gives an empty handle.
    for (XmlAttribute a = FirstAttribute(); a; a = a.Next())
        if (a.Name() == name) return a;
    return {};
}

void XmlElement::SetAttribute(std::string_view name, const WideString& value)
{
    if (node_ != nullptr) xmlSetProp(node_, Xml(std::string(name)), Xml(value.Utf8()));
}

XmlElement XmlElement::AppendElement(std::string_view name)
{
    if (node_ == nullptr) return {};
    // The new element goes after any existing children, with no content and no namespace argument;
    // a null element returns an empty handle.
    return XmlElement(xmlNewChild(node_, nullptr, Xml(std::string(name)), nullptr));
}

std::vector<XmlElement> XmlElement::SelectElements(std::string_view xpath) const
{
    return node_ == nullptr ? std::vector<XmlElement>() : SelectElementsFrom(node_->doc, node_, xpath);
}

XmlDocument::~XmlDocument()
{
    // Freeing the tree ends every element and attribute handle taken from it.
    if (doc_ != nullptr) xmlFreeDoc(doc_);
}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept
{
    if (this != &other) {
        // The tree held so far is freed before the other's is taken over, and the other is left
        // empty so its destructor frees nothing.
        if (doc_ != nullptr) xmlFreeDoc(doc_);
        doc_ = other.doc_;
        other.doc_ = nullptr;
    }
    return *this;
}

XmlElement XmlDocument::Root() const { return XmlElement(doc_ == nullptr ? nullptr : xmlDocGetRootElement(doc_)); }

XmlElement XmlDocument::FirstElementNamed(std::string_view name) const
{
    // Starts at the document's top-level nodes, so the root itself can match; a document never
    // loaded finds nothing.
    return doc_ == nullptr ? XmlElement() : FirstElementIn(doc_->children, name);
}

std::optional<WideString> XmlDocument::SelectSingleText(std::string_view xpath) const
{
    if (doc_ == nullptr) return std::nullopt;
    std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(doc_));
    if (!context) return std::nullopt;
    context->error = IgnoreXPathError;
    // No context node is set, so the expression is evaluated from the document node.
    std::unique_ptr<xmlXPathObject, XPathObjectFree> result(xmlXPathEvalExpression(Xml(std::string(xpath)), context.get()));
    if (!result || result->type != XPATH_NODESET || xmlXPathNodeSetIsEmpty(result->nodesetval)) return std::nullopt;
    xmlXPathNodeSetSort(result->nodesetval);
    // After sorting, the first entry is the earliest node, e.g. the Msg of the first matching
    // element for "//Name/@Msg".
    xmlNode* first = result->nodesetval->nodeTab[0];
    if (first->type != XML_ATTRIBUTE_NODE) return WideString();
    return TakeText(xmlNodeGetContent(first));
}

std::vector<XmlElement> XmlDocument::SelectElements(std::string_view xpath) const
{
    // The document node itself serves as context; with no document the null pointer makes
    // SelectElementsFrom return nothing.
    return SelectElementsFrom(doc_, reinterpret_cast<xmlNode*>(doc_), xpath);
}

WideString XmlDocument::ElementXml(XmlElement element) const
{
    if (doc_ == nullptr || !element) return {};
    // Without a document encoding the library writes every non-ASCII character
    // of an attribute as a character reference; the text stays readable as is.
    if (doc_->encoding == nullptr) doc_->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    std::unique_ptr<xmlBuffer, BufferFree> buffer(xmlBufferCreate());
    // Without XML_SAVE_FORMAT no indentation is added, and XML_SAVE_NO_DECL leaves out the
    // declaration.
    xmlSaveCtxt* save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (save == nullptr) return {};
    xmlSaveTree(save, element.Handle());
    // Closing flushes the writer into the buffer, so the content is read only afterwards.
    xmlSaveClose(save);
    return WideString::FromUtf8(
        std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), xmlBufferLength(buffer.get())));
}

std::string XmlDeclaration(std::string_view encoding)
{
    // No line break follows the declaration, so the root element the caller appends sits directly
    // after it.
    return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>";
}

}  // namespace qvn
