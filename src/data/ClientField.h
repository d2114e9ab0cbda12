#pragma once
// TClientField: a column of a client dataset. A field made by the program
// (a persistent field: its display label and text handlers are set before the
// dataset is opened and survive closing and reopening) is bound by name to
// the packet's column each time the dataset opens; when a dataset has no such
// fields it makes one per column itself and frees them when it closes.
//
// The value is the packet's variant; AsString reads it as text (Null and
// Empty as ""), and writing a text stores it converted to the field's type.

#include <string>

#include "platform/Variant.h"
#include "vcl/Field.h"

namespace qvn {

class TClientDataSet;

enum TFieldType { ftUnknown, ftString, ftMemo, ftInteger, ftLargeint, ftFloat, ftBoolean, ftDateTime };

// The field type of a value as a provider sends it (ftUnknown for Empty and Null).
TFieldType FieldTypeOfValue(const Variant& value);

class TClientField : public TField {
    QVN_CLASS_INFO()
public:
    TClientField(TComponent* owner, TClientDataSet* dataset, std::string fieldName, TFieldType dataType = ftString);

    TFieldType DataType() const { return dataType_; }
    // The current record's value; Null when the dataset is closed or empty.
    Variant Value() const;
    // Raises EDatabaseError unless the dataset edits a record.
    void SetValue(const Variant& value);
    bool IsNull() const;
    bool IsPersistent() const { return !madeByDataSet_; }

protected:
    std::string ReadString() const override;
    // Raises EDatabaseError when the text is not a value of the field's type.
    void WriteString(const std::string& value) override;

private:
    friend class TClientDataSet;
    TClientDataSet* Rows() const;
    [[noreturn]] void RaiseInvalidText(const std::string& text) const;

    TFieldType dataType_;
    int column_ = -1;  // column of the open packet, -1 while unbound
    bool madeByDataSet_ = false;
};

}  // namespace qvn
