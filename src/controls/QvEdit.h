#pragma once
#ifndef QVN_BASIC_EDITION
// TQvEdit: an edit that carries its own caption label ("EditLabel"). The
// published Caption is the label's text; Text stays the edit's text.

#include "controls/EditLabel.h"
#include "vcl/Edit.h"

namespace qvn {

class TQvEdit : public TLabelledEdit<TEdit> {
    QVN_CLASS_INFO()
public:
    explicit TQvEdit(TComponent* owner) : TLabelledEdit(owner) {}
};

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
