/*
 * Registers the data-aware labelled edit's published label. At design time only, it takes a bound
 * field's display label as caption once the field name is set.
 */
#ifndef QVN_BASIC_EDITION
#include "controls/QvDBEdit.h"

#include "vcl/Field.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TQvDBEdit, TDBEdit, PublishEditLabel<TQvDBEdit>)

void TQvDBEdit::SetDataField(const std::string& field)
{
    TDBEdit::SetDataField(field);
    if (!HasState(csDesigning)) return;
    if (const TField* bound = Field()) SetLabelCaption(bound->DisplayLabel());
}

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
