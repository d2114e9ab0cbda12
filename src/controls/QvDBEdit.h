#pragma once
#ifndef QVN_BASIC_EDITION
// TQvDBEdit: the data-aware edit with its own caption label ("EditLabel").
// While a form is being designed, binding a field that exists takes the
// field's display label as caption.

#include <string>

#include "controls/EditLabel.h"
#include "vcl/DBEdit.h"

namespace qvn {

class TQvDBEdit : public TLabelledEdit<TDBEdit> {
    QVN_CLASS_INFO()
public:
    explicit TQvDBEdit(TComponent* owner) : TLabelledEdit(owner) {}

    // While the form is designed, a field that exists gives the caption.
    void SetDataField(const std::string& field) override;
};

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
