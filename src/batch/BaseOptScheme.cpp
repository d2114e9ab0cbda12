// Saving the conditions as a scheme: the name comes from the scheme save
// dialog, the property list from the job's own pages.

#include <exception>

#include "batch/BaseOpt.h"
#include "batch/GeneConditionCF.h"
#include "platform/AsciiText.h"

namespace qvn {

Variant TfrmBaseOpt::AskSchemeSave() { return AskSchemeName(*this); }

void TfrmBaseOpt::btnInsertClick(TObject* sender)
{
    TfrmBaseGene::btnInsertClick(sender);
    if (CheckFailed()) return;
    const Variant answer = AskSchemeSave();
    std::string name;
    bool replace = false;
    try {
        if (answer.IsArray() && answer.DimCount() == 1 && answer.LowBound() <= 0 && answer.HighBound() >= 2) {
            name = answer[0].ToString();
            replace = answer[2].ToBool();
        }
    } catch (const std::exception&) {
        name.clear();
    }
    // A refused save has shown its reason.
    if (!name.empty()) SaveCondition(schemeProperties_, name, replace);
    // Whatever happened, the list shows what the server holds now.
    RefreshConditionList();
}

}  // namespace qvn
