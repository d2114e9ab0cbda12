// The property list stored with condition schemes: one "name.property;" entry
// per control of the job's own pages that holds a condition. A selection
// panel and a radio group count as one control each; the framework's pages
// (system options, periodic schedule) hold no conditions.

#include <vector>

#include "batch/BaseOpt.h"
#include "controls/BitCheckBox.h"
#include "controls/ExtPageControl.h"
#include "controls/QvRadioButton.h"
#include "controls/QvRadioGroup.h"
#include "controls/SelectPnl.h"
#include "platform/AsciiText.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Memo.h"
#include "vcl/PageControl.h"
#include "vcl/RadioButton.h"

namespace qvn {
namespace {

// The property a scheme keeps of the control; empty when it keeps none.
const char* SavedProperty(const TWinControl* control)
{
    if (dynamic_cast<const TCustomMemo*>(control) != nullptr) return "";
    if (dynamic_cast<const TCustomEdit*>(control) != nullptr) return ".text";
    if (dynamic_cast<const TCustomComboBox*>(control) != nullptr) return ".itemindex";
    if (dynamic_cast<const TCustomCheckBox*>(control) != nullptr || dynamic_cast<const TBitCheckBox*>(control) != nullptr ||
        dynamic_cast<const TRadioButton*>(control) != nullptr || dynamic_cast<const TQvRadioButton*>(control) != nullptr)
        return ".checked";
    if (dynamic_cast<const TSelectPanel*>(control) != nullptr) return ".style";
    if (dynamic_cast<const TQvRadioGroup*>(control) != nullptr) return ".itemindex";
    return "";
}

// A part of a selection panel or of a radio group, which count as one control.
bool InsideCompoundControl(const TWinControl* control, const TWinControl* page)
{
    for (const TWinControl* parent = control->Parent(); parent != nullptr && parent != page; parent = parent->Parent())
        if (dynamic_cast<const TSelectPanel*>(parent) != nullptr || dynamic_cast<const TQvRadioGroup*>(parent) != nullptr)
            return true;
    return false;
}

}  // namespace

void TfrmBaseOpt::CollectSchemeFields()
{
    for (int p = 0; p < pgOption->PageCount(); ++p) {
        TTabSheet* page = pgOption->Pages(p);
        if (page == tsOption2 || page == tsPeriodOption) continue;
        std::vector<TWinControl*> controls;
        page->GetTabOrderList(controls);
        for (const TWinControl* control : controls) {
            if (TrimText(control->Name()).empty() || InsideCompoundControl(control, page)) continue;
            const std::string property = SavedProperty(control);
            if (!property.empty()) schemeProperties_ += control->Name() + property + ";";
        }
    }
}

}  // namespace qvn
