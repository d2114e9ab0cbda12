#ifndef QVN_BASIC_EDITION
#include "dialogs/PortalRequest.h"

namespace qvn {

std::string PortalLocale(std::string_view systemCodePage)
{
    if (systemCodePage == "936") return "zh_CN";
    if (systemCodePage == "950") return "zh_TW";
    return "ch_US";
}

// Byte by byte: the trailing bytes of GBK and Big5 characters lie above 0x3F,
// so none of them is taken for a character that needs escaping.
AnsiString EscapeXmlAttribute(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default:
            // Other control characters cannot appear in XML at all.
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    }
    return out;
}

AnsiString PortalUsersRequest(const AnsiString& user, const AnsiString& organization, std::string_view locale)
{
    AnsiString request =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"";
    request += EscapeXmlAttribute(user);
    request += "\" password=\"\"/> ";
    request += "    <Connection application=\"NORVANE\" source=\"\"/> ";
    request += "    <Organization name=\"";
    request += EscapeXmlAttribute(organization);
    request += "\"/> ";
    request += "    <Locale language=\"";
    request += EscapeXmlAttribute(locale);
    request += "\"/> ";
    request += "  </Access> ";
    request += "  <RequestContent/> ";
    request += "</Request>";
    return request;
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
