#pragma once
#ifndef QVN_BASIC_EDITION
// TQvDBEdit: the data-aware edit with its own caption label ("EditLabel").
// While a form is being designed, binding a field that exists takes the
// field's display label as caption.

#include <string>

#include "controls/EditLabel.h"
#include "vcl/MaskEdit.h"

namespace qvn {

class TQvDBEdit : public TLabelledEdit<TMaskEdit> {
    QVN_CLASS_INFO()
public:
    explicit TQvDBEdit(TComponent* owner) : TLabelledEdit(owner) {}

    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& field);

private:
    std::string dataField_;
};

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
