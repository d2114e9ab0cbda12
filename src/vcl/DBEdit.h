#pragma once
// TDBEdit: a (masked) edit bound to one field of a data source. It shows the
// field's text and shows it again whenever the record moves or the field
// changes. Typing first asks the data source to put the record into edit
// (a record that cannot be edited refuses the key); Esc drops the change.
// Leaving the edit, or the dataset posting, writes a changed text through
// the field's SetText; when that raises, the edit keeps the focus with its
// text selected and the error passes on. An edit bound to no data source
// is a plain masked edit.

#include <string>

#include "vcl/DataLink.h"
#include "vcl/MaskEdit.h"

namespace qvn {

class TDataSource;
class TField;

class TDBEdit : public TMaskEdit {
    QVN_CLASS_INFO()
public:
    explicit TDBEdit(TComponent* owner);

    TDataSource* DataSource() const { return dataLink_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const std::string& DataField() const { return dataLink_.FieldName(); }
    virtual void SetDataField(const std::string& field) { dataLink_.SetFieldName(field); }
    // The bound field, or nullptr.
    TField* Field() const { return dataLink_.Field(); }

protected:
    void Change() override;
    void KeyPress(char& key) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void DoExit() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void DataChange(TObject* sender);
    void UpdateData(TObject* sender);

    TFieldDataLink dataLink_;
};

}  // namespace qvn
