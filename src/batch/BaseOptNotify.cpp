// The completion notice of the job: who is told when it has run.

#include "batch/BaseOpt.h"
#include "controls/BitCheckBox.h"
#include "controls/GSpeedButton.h"
#include "lang/XmlFile.h"
#include "platform/CodePage.h"

namespace qvn {
namespace {

// The current user alone, as a portal user with a system message. The
// declaration stays "GB2312" whatever the process code page: the server reads
// this text as it always has.
std::string DefaultReceiversXml(const std::string& userId)
{
    const std::string declaration = XmlDeclaration("GB2312");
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

}  // namespace

void TfrmBaseOpt::chkNotifyClick(TObject*)
{
    const bool on = chkNotify->Checked();
    btnNotify->SetEnabled(on);
    // Receivers chosen in between are kept.
    if (on && notifyXml_.empty()) notifyXml_ = DefaultReceiversXml(userID_);
}

void TfrmBaseOpt::btnNotifyClick(TObject*) { EditReceivers(); }

void TfrmBaseOpt::EditReceivers() {}

}  // namespace qvn
