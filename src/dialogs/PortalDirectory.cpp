/*
 * Fetches the portal's user directory and turns its answer into users. GetPortalUsers builds the
 * request from the access data and the form's code page, then calls the web service. It returns
 * the raw answer only when the answer's first Status element has code "0"; each failure is shown
 * on the dialog and gives an empty text. PortalUsersFromAnswer then parses that text again and
 * reads one user from each Record.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/PortalDirectory.h"

#include "dialogs/PortalRequest.h"
#include "dialogs/XmlHelpers.h"
#include "lang/QVForm.h"
#include "platform/AsciiText.h"
#include "vcl/MessageDialog.h"

namespace qvn {
namespace {

constexpr char kPortalError[] = "Call portal webservice error! ";

void ShowPortalError(TQVForm& dialog, const AnsiString& text) { dialog.ShowMessageDlg(text, mtError, {mbOK}); }

AnsiString FirstAttribute(const XmlDocument& doc, const char* xpath, std::string_view name)
{
    const std::vector<XmlElement> found = doc.SelectElements(xpath);
    // An answer without the element gives an empty description rather than an error.
    return found.empty() ? AnsiString() : GetAttr(found.front(), name);
}

}  // namespace

AnsiString GetPortalUsers(TQVForm& dialog, const PortalAccess& access, const WebServiceOptions& options)
{
    // The address comes from a fixed-width column, blank-padded.
    const std::string address = TrimText(access.Address);
    if (address.empty()) return {};
    const AnsiString request =
        PortalUsersRequest(access.User, access.Organization, PortalLocale(dialog.GetSystemCodePage()));
    AnsiString answer;
    try {
        answer = InvokeWebService(address, kPortalUsersMethod, request, options);
    } catch (const Exception& e) {
        ShowPortalError(dialog, kPortalError + e.Message() + "\n\rResult:" + answer);
        return {};
    }
    // Also empty when the library or its function is missing; nothing has been shown then, so
    // nothing is shown here either.
    if (answer.empty()) return {};

    const XmlDocument doc = LoadXmlTextFixed(answer);
    const std::vector<XmlElement> status = doc.SelectElements("//Status[@code]");
    if (status.empty()) {
        ShowPortalError(dialog, AnsiString(kPortalError) + "\n\rNo status in the portal's answer");
        return {};
    }
    // Only the first Status that has a code counts. Any code but "0", such as "1" or an empty one,
    // is an error.
    if (GetAttr(status.front(), "code") != "0") {
        ShowPortalError(dialog, kPortalError + AnsiString("\n\r") + FirstAttribute(doc, "//Status[@Description]", "Description"));
        return {};
    }
    return answer;
}

std::vector<PortalUser> PortalUsersFromAnswer(const AnsiString& answer)
{
    std::vector<PortalUser> users;
    const XmlDocument doc = LoadXmlTextFixed(answer);
    for (const XmlElement record : doc.SelectElements("//Record"))
        users.push_back({GetAttr(ChildElement(record, "Field[@name='Id']", false), "value"),
                         GetAttr(ChildElement(record, "Field[@name='Name']", false), "value")});
    return users;
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
