/*
 * Reads and writes the receivers XML. Reading keeps every child of the root whose name is R
 * followed by digits, in document order. Writing renumbers the receivers that have an ID from R1
 * up without gaps, under a declaration naming ReceiversXmlEncoding(). It returns "N" when none was
 * written.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/ReceiversXml.h"

#include <algorithm>
#include <cctype>

#include "dialogs/XmlHelpers.h"
#include "platform/CodePage.h"
#include "platform/XmlEncoding.h"

namespace qvn {
namespace {

constexpr char kNobody[] = "N";

bool IsReceiverElementName(std::string_view name)
{
    // "R12" counts; "R", "R1a" and "Rx" do not.
    return name.size() > 1 && name[0] == 'R' &&
           std::all_of(name.begin() + 1, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

Receiver ReceiverOf(XmlElement element)
{
    return Receiver{GetAttr(element, "ID"),   GetAttr(element, "Name"), GetAttr(element, "Mob"),
                    GetAttr(element, "Mail"), GetAttr(element, "Type"), GetAttr(element, "Msg")};
}

void SetAttrUnlessEmpty(XmlElement element, std::string_view name, const AnsiString& value)
{
    if (!value.empty()) SetAttr(element, name, value);
}

}  // namespace

std::vector<Receiver> ReadReceiversXml(const AnsiString& xml)
{
    const XmlDocument doc = LoadXmlText(xml);
    std::vector<Receiver> receivers;
    const XmlElement root = doc.Root();
    if (!root) return receivers;
    for (XmlElement element : root.SelectElements("*"))
        if (IsReceiverElementName(element.Name())) receivers.push_back(ReceiverOf(element));
    return receivers;
}

AnsiString WriteReceiversXml(const std::vector<Receiver>& receivers)
{
    const std::string declaration = XmlDeclaration(ReceiversXmlEncoding());
    const XmlDocument doc = LoadXmlText(declaration + "<Root/>");
    const XmlElement root = doc.Root();
    int written = 0;
    for (const Receiver& receiver : receivers) {
        // The ID is checked after control characters are dropped, so an ID made only of control
        // characters counts as none.
        const AnsiString id = XmlCharacters(receiver.Id);
        if (id.empty()) continue;
        // Numbered by receivers written, not by position: for IDs "", "A", "B" the elements are R1
        // and R2.
        const XmlElement element = ChildElement(root, "R" + std::to_string(++written), true);
        SetAttr(element, "ID", id);
        SetAttr(element, "Name", receiver.Name);
        SetAttrUnlessEmpty(element, "Mob", receiver.Mob);
        SetAttrUnlessEmpty(element, "Mail", receiver.Mail);
        SetAttrUnlessEmpty(element, "Type", receiver.Type);
        SetAttr(element, "Msg", receiver.Msg);
    }
    if (written == 0) return kNobody;
    // The declaration is put in front again because the root's own text carries none.
    return declaration + ElementXmlText(doc, root);
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
