#pragma once
// TwwDBCustomComboBox / TwwDBComboBox: the data-aware combo box of the
// data-aware pack the forms use. It is the standard combo box bound to one
// field of a data source: it shows the field's text (selecting the item of
// that text) and shows it again as the record moves; a person's typing or
// picking puts the record into edit (a record that cannot be edited gets its
// field shown back), and leaving the combo box, or the dataset posting,
// writes its text through the field's SetText. Unbound, it is a plain combo box.
//
// It derives from TComboBox to publish what the standard one publishes.

#include <string>

#include "vcl/ComboBox.h"
#include "vcl/DataLink.h"

namespace qvn {

class TDataSource;
class TField;

class TwwDBCustomComboBox : public TComboBox {
    QVN_CLASS_INFO()
public:
    explicit TwwDBCustomComboBox(TComponent* owner);

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const { return dataLink_.FieldName(); }
    void SetDataField(const std::string& field) { dataLink_.SetFieldName(field); }
    TField* Field() const { return dataLink_.Field(); }

protected:
    void KeyPress(char& key) override;
    void Change() override;
    void Select() override;
    void DoExit() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void DataChange(TObject* sender);
    void UpdateData(TObject* sender);
    // A person changed the text: the record goes into edit, or the field is shown back.
    bool PersonChanged();

    TFieldDataLink dataLink_;
};

class TwwDBComboBox : public TwwDBCustomComboBox {
    QVN_CLASS_INFO()
public:
    explicit TwwDBComboBox(TComponent* owner) : TwwDBCustomComboBox(owner) {}
};

}  // namespace qvn
