/*
 * Binds a field to its dataset from construction to destruction and routes text through OnGetText
 * and OnSetText. Changes to the label and value are announced as layout and field changes.
 */
#include "vcl/Field.h"

#include "vcl/DataSet.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TField, TComponent, [](TPropTable& t) {
    AddStrProp<TField, &TField::DisplayLabel, &TField::SetDisplayLabel>(t, "DisplayLabel");
})

TField::TField(TComponent* owner, TDataSet* dataset, std::string fieldName)
    : TComponent(owner), dataset_(dataset), fieldName_(std::move(fieldName))
{
    // Joining and leaving the dataset's field list follow the field's lifetime.
    if (dataset_ != nullptr) dataset_->AddField(this);
}

TField::~TField()
{
    if (dataset_ != nullptr) dataset_->RemoveField(this);
}

void TField::SetDisplayLabel(const std::string& label)
{
    if (label == displayLabel_) return;
    displayLabel_ = label;
    if (dataset_ != nullptr) dataset_->DataEvent(TDataEvent::LayoutChange);
}

void TField::SetAsString(const std::string& value)
{
    // A refused write throws before WriteString, so nothing is stored or announced.
    if (dataset_ == nullptr || !dataset_->Editing()) throw EDatabaseError("Dataset not in edit or insert mode");
    WriteString(value);
    dataset_->DataEvent(TDataEvent::FieldChange, this);
}

std::string TField::Text() const
{
    if (!OnGetText.Assigned()) return AsString();
    std::string text;
    // The handler is called on a copy (see Event.h); the field itself is not changed.
    OnGetText(const_cast<TField*>(this), text, false);
    return text;
}

void TField::SetText(const std::string& text)
{
    if (OnSetText.Assigned())
        OnSetText(this, text);
    else
        SetAsString(text);
}

}  // namespace qvn
