#pragma once
// TField: one column of a dataset as its current record shows it. Controls
// read the field's display label (its name unless one was given) and its
// text, and write through SetText, which runs the field's OnSetText handler
// when one is assigned (it may convert or refuse the text) and stores the
// text as the value otherwise. Values change only while the dataset edits
// or inserts a record; every change is announced as a field change.
//
// A concrete dataset derives its fields and supplies ReadString and
// WriteString, which read and write the current record's value.

#include <string>

#include "vcl/Component.h"
#include "vcl/Event.h"

namespace qvn {

class TDataSet;
class TField;

using TFieldGetTextEvent = Event<void(TField* Sender, std::string& Text, bool DisplayText)>;
using TFieldSetTextEvent = Event<void(TField* Sender, const std::string& Text)>;

class TField : public TComponent {
    QVN_CLASS_INFO()
public:
    // Joins dataset's fields (dataset may be nullptr: a field of no dataset yet).
    TField(TComponent* owner, TDataSet* dataset, std::string fieldName);
    ~TField() override;

    TDataSet* DataSet() const { return dataset_; }
    const std::string& FieldName() const { return fieldName_; }
    std::string DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    // Announced as a layout change, so bound captions can follow.
    void SetDisplayLabel(const std::string& label);

    std::string AsString() const { return ReadString(); }
    // Raises EDatabaseError unless the dataset edits or inserts a record.
    void SetAsString(const std::string& value);

    // The text a control shows: OnGetText's answer when assigned, else AsString.
    std::string Text() const;
    // The text a control writes: OnSetText when assigned, else SetAsString.
    void SetText(const std::string& text);

    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

protected:
    virtual std::string ReadString() const = 0;
    virtual void WriteString(const std::string& value) = 0;

private:
    friend class TDataSet;

    TDataSet* dataset_;
    std::string fieldName_;
    std::string displayLabel_;
};

}  // namespace qvn
