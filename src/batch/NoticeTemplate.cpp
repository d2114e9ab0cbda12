#ifndef QVN_BASIC_EDITION
#include "batch/NoticeTemplate.h"

#include <string>
#include <vector>

#include "dialogs/ReceiversXml.h"
#include "lang/XmlFile.h"
#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "util/Fields.h"
#include "util/TextUtils.h"

namespace qvn {
namespace {

constexpr std::string_view kPartSeparator = "||";
constexpr std::string_view kPlaceholder = "[**********]";
constexpr std::string_view kReceiversPath = "//MD007/Receiver";
constexpr std::string_view kTitlePath = "//MD007/Title/@Value";

AnsiString PartText(const std::string& utf8) { return WideToAnsi(WideString::FromUtf8(utf8)); }

}  // namespace

std::optional<TNoticeContent> ReadNoticeTemplate(const AnsiString& md007)
{
    if (TrimView(md007).empty()) return std::nullopt;
    const std::string text = AnsiToWide(md007).Utf8();

    XmlDocument doc;
    const XmlLoadResult loaded = LoadXmlWideText(WideString::FromUtf8(GetField(text, kPartSeparator, 1)), doc);
    if (!loaded.Ok) throw ENoticeTemplateError("The receivers and title of the template are not XML: " + loaded.Reason);
    const std::vector<XmlElement> receivers = doc.SelectElements(kReceiversPath);
    if (receivers.empty()) throw ENoticeTemplateError("The template names no receivers (" + std::string(kReceiversPath) + ")");
    const std::optional<WideString> title = doc.SelectSingleText(kTitlePath);
    if (!title) throw ENoticeTemplateError("The template has no title (" + std::string(kTitlePath) + ")");

    XmlElement receiverList = receivers.front();
    receiverList.SetName("Root");
    TNoticeContent content;
    content.Receivers = XmlDeclaration(ReceiversXmlEncoding()) + TrimText(WideToAnsi(doc.ElementXml(receiverList)));
    content.Title = WideToAnsi(*title);
    content.Text = PartText(ReplaceAll(GetField(text, kPartSeparator, 2), kPlaceholder, "", true));
    content.Remark = PartText(GetField(text, kPartSeparator, 3));
    return content;
}

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
