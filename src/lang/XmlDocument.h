#pragma once
// An XML document in memory (libxml2 underneath) with light handles on its
// elements and attributes. Names and texts are UTF-8; attribute values come
// back with their entity references expanded. Loading from bytes or files is
// XmlFile's job.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Strings.h"

struct _xmlDoc;
struct _xmlNode;
struct _xmlAttr;

namespace qvn {

class XmlAttribute {
public:
    XmlAttribute() = default;
    explicit XmlAttribute(_xmlAttr* attribute) : attribute_(attribute) {}
    explicit operator bool() const { return attribute_ != nullptr; }
    // The qualified name ("prefix:name" when the attribute has a prefix).
    std::string Name() const;
    WideString Value() const;
    XmlAttribute Next() const;
    friend bool operator==(const XmlAttribute&, const XmlAttribute&) = default;

private:
    _xmlAttr* attribute_ = nullptr;
};

class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(_xmlNode* node) : node_(node) {}
    explicit operator bool() const { return node_ != nullptr; }
    std::string Name() const;
    // Renames the element in its document; namespace, attributes and content stay.
    void SetName(std::string_view name);
    XmlAttribute FirstAttribute() const;
    XmlAttribute Attribute(std::string_view name) const;
    // An existing attribute keeps its place; a new one goes after the others,
    // so attributes are written in the order they were first set.
    void SetAttribute(std::string_view name, const WideString& value);
    XmlElement AppendElement(std::string_view name);
    // The elements the XPath 1.0 expression selects with this element as the
    // context node, in document order; none when it is not valid XPath.
    std::vector<XmlElement> SelectElements(std::string_view xpath) const;
    _xmlNode* Handle() const { return node_; }
    friend bool operator==(const XmlElement&, const XmlElement&) = default;

private:
    _xmlNode* node_ = nullptr;
};

class XmlDocument {
public:
    XmlDocument() = default;
    explicit XmlDocument(_xmlDoc* owned) : doc_(owned) {}
    ~XmlDocument();
    XmlDocument(XmlDocument&& other) noexcept : doc_(other.doc_) { other.doc_ = nullptr; }
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Nothing when the document is empty (never loaded, or its text did not parse).
    XmlElement Root() const;
    // The first element of that qualified name in document order, the root included.
    XmlElement FirstElementNamed(std::string_view name) const;
    // The first node the XPath 1.0 expression selects, in document order: the
    // text of an attribute, the empty text for any other node; nothing when
    // the expression selects nothing or is not valid XPath.
    std::optional<WideString> SelectSingleText(std::string_view xpath) const;
    // The elements the expression selects from the document node, in document order.
    std::vector<XmlElement> SelectElements(std::string_view xpath) const;
    // The element and its content as XML: no declaration, no whitespace added,
    // empty elements self-closing, attributes in their order, values escaped.
    WideString ElementXml(XmlElement element) const;

private:
    _xmlDoc* doc_ = nullptr;
};

// `<?xml version="1.0" encoding="<encoding>"?>`: the documents this system
// writes put it directly in front of their root element.
std::string XmlDeclaration(std::string_view encoding);

}  // namespace qvn
