// The completion notice of the job: who is told when it has run.

#include "batch/BaseOpt.h"
#include "controls/BitCheckBox.h"
#include "controls/GSpeedButton.h"
#include "dialogs/ReceiversXml.h"
#include "lang/XmlFile.h"
#include "platform/CodePage.h"

#ifndef QVN_BASIC_EDITION
#include "dialogs/LookupRow.h"
#include "dialogs/NotifyCF.h"
#endif

namespace qvn {
namespace {

// The current user alone, as a portal user with a system message, declared as
// every receivers XML is.
std::string DefaultReceiversXml(const std::string& userId)
{
    const std::string declaration = XmlDeclaration(ReceiversXmlEncoding());
    XmlDocument doc;
    LoadXmlText("<Root/>", doc);
    XmlElement root = doc.Root();
    XmlElement receiver = root.AppendElement("R1");
    receiver.SetAttribute("ID", AnsiToWide(userId));
    receiver.SetAttribute("Name", WideString());
    receiver.SetAttribute("Type", AnsiToWide("5"));
    receiver.SetAttribute("Msg", AnsiToWide("YNN"));
    return declaration + WideToAnsi(doc.ElementXml(root));
}

#ifndef QVN_BASIC_EDITION
// The database options the receivers dialog needs: whether the portal is
// started, and the address of its web service.
constexpr const char* kStartupPortalSql = "SELECT MA003 FROM QVNINTMA WHERE MA001='StartupPortal' ";
constexpr const char* kPortalWsSql = "SELECT MA003 FROM QVNINTMA WHERE MA001='Portal WS' ";
constexpr const char* kOptionColumn = "MA003";
#endif

}  // namespace

void TfrmBaseOpt::chkNotifyClick(TObject*)
{
    const bool on = chkNotify->Checked();
    btnNotify->SetEnabled(on);
    // Receivers chosen in between are kept.
    if (on && notifyXml_.empty()) notifyXml_ = DefaultReceiversXml(userID_);
}

void TfrmBaseOpt::btnNotifyClick(TObject*) { EditReceivers(); }

void TfrmBaseOpt::EditReceivers()
{
#ifndef QVN_BASIC_EDITION
    ReadDatabaseOption(kStartupPortalSql, startupPortal_);
    ReadDatabaseOption(kPortalWsSql, portalWsAddress_);
    ReceiverSources sources;
    sources.RequestF2Data = [this](const AnsiString& table, const AnsiString& keyKind, const Variant& params,
                                   const AnsiString& currentText, bool multi) {
        Variant answer;
        RequestF2Data(table, keyKind, params, currentText, multi, answer);
        return answer;
    };
    sources.UserID = userID_;
    sources.CompanyCode = companyCode_;
    AnsiString edited;
    EditNotifyReceivers(this, notifyXml_, startupPortal_, edited, portalWsAddress_, sources);
    notifyXml_ = edited;
#endif
}

#ifndef QVN_BASIC_EDITION
void TfrmBaseOpt::ReadDatabaseOption(const char* statement, std::string& value)
{
    Variant query = VarArrayOf({Variant(statement), Variant(kOptionColumn)});
    const std::vector<Variant> row = FirstLookupRow(GetServerSetting("SimpleSQL", query));
    // An answer without a value keeps what the option was.
    if (row.empty()) return;
    try {
        value = row.front().ToString();
    } catch (const EVariantError&) {
        // An array or object in the cell is no value either.
    }
}
#endif

}  // namespace qvn
