#ifndef QVN_BASIC_EDITION
#include "controls/QvDBEdit.h"

#include "controls/FieldLabel.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TQvDBEdit, TMaskEdit, [](TPropTable& t) {
    PublishEditLabel<TQvDBEdit>(t);
    AddStrProp<TQvDBEdit, &TQvDBEdit::DataField, &TQvDBEdit::SetDataField>(t, "DataField");
})

void TQvDBEdit::SetDataField(const std::string& field)
{
    dataField_ = field;
    if (!HasState(csDesigning)) return;
    if (const auto label = FieldDisplayLabel(this)) SetLabelCaption(*label);
}

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
