/*
 * Links a field to the current record of its client dataset: reads fetch the value at the field's
 * bound column through CurrentValue, and writes go through CurrentValueForEdit while the dataset
 * is editing. Text written to a field is first converted to the field's type, and a failed
 * conversion becomes an EDatabaseError naming the text and the field. FieldTypeOfValue picks a
 * field type from the type of a value a provider sent.
 */
#include "data/ClientField.h"

#include "data/ClientDataSet.h"
#include "platform/Exceptions.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TClientField, TField)

TFieldType FieldTypeOfValue(const Variant& value)
{
    // Both 8-bit and wide texts map to ftString; Empty, Null and any other variant type fall to
    // ftUnknown.
    switch (value.Type()) {
    case VarType::String:
    case VarType::OleStr: return ftString;
    case VarType::Integer: return ftInteger;
    case VarType::Int64: return ftLargeint;
    case VarType::Double: return ftFloat;
    case VarType::Boolean: return ftBoolean;
    case VarType::Date: return ftDateTime;
    default: return ftUnknown;
    }
}

namespace {

// What a text written into a field of that type stores: itself in a text
// field, Null when empty in any other, else the text converted.
Variant TextAsType(const std::string& text, TFieldType type)
{
    // ftUnknown keeps the text as it is, like a text field.
    if (type == ftString || type == ftMemo || type == ftUnknown) return Variant(text);
    if (text.empty()) return Variant::Null();
    // Converting goes through a text variant, so the variant's own conversions apply: "42" into
    // ftInteger stores Integer 42, and "" into it stores Null.
    const Variant v(text);
    switch (type) {
    case ftInteger: return Variant(v.ToInt());
    case ftLargeint: return Variant(v.ToInt64());
    case ftFloat: return Variant(v.ToDouble());
    case ftBoolean: return Variant(v.ToBool());
    case ftDateTime: return Variant(v.ToDate());
    default: return v;
    }
}

}  // namespace

TClientField::TClientField(TComponent* owner, TClientDataSet* dataset, std::string fieldName, TFieldType dataType)
    : TField(owner, dataset, std::move(fieldName)), dataType_(dataType)
{
}

TClientDataSet* TClientField::Rows() const
{
    // Only a client dataset takes a client field (see the constructor).
    return static_cast<TClientDataSet*>(DataSet());
}

Variant TClientField::Value() const
{
    const TClientDataSet* rows = Rows();
    if (rows == nullptr) return Variant::Null();
    return rows->CurrentValue(column_);
}

void TClientField::SetValue(const Variant& value)
{
    TClientDataSet* rows = Rows();
    // Writing a value checks the dataset's edit state here; without it, the value would land
    // outside an edit.
    if (rows == nullptr || !rows->Editing()) throw EDatabaseError("Dataset not in edit or insert mode");
    rows->CurrentValueForEdit(column_) = value;
    // Tells the dataset which field changed, after the value is stored.
    rows->DataEvent(TDataEvent::FieldChange, this);
}

bool TClientField::IsNull() const
{
    const Variant v = Value();
    // Empty counts as null as well as Null.
    return v.IsNull() || v.IsEmpty();
}

std::string TClientField::ReadString() const { return Value().ToString(); }

void TClientField::WriteString(const std::string& value)
{
    Variant& stored = Rows()->CurrentValueForEdit(column_);
    try {
        // TextAsType runs before the assignment, so a failed conversion leaves the stored value as
        // it was.
        stored = TextAsType(value, dataType_);
    } catch (const EVariantError&) {
        // Both kinds of conversion failure raise the same EDatabaseError.
        RaiseInvalidText(value);
    } catch (const EConvertError&) {
        RaiseInvalidText(value);
    }
}

void TClientField::RaiseInvalidText(const std::string& text) const
{
    throw EDatabaseError("'" + text + "' is not a valid value for field '" + FieldName() + "'");
}

}  // namespace qvn
