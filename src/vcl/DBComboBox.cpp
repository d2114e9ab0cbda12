#include "vcl/DBComboBox.h"

#include "vcl/Application.h"
#include "vcl/DataSource.h"
#include "vcl/Field.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TwwDBCustomComboBox, TComboBox)

QVN_DEFINE_CLASS_INFO(TwwDBComboBox, TwwDBCustomComboBox, [](TPropTable& t) {
    AddStrProp<TwwDBCustomComboBox, &TwwDBCustomComboBox::DataField, &TwwDBCustomComboBox::SetDataField>(t, "DataField");
    AddObjectProp<TwwDBCustomComboBox, &TwwDBCustomComboBox::DataSource, &TwwDBCustomComboBox::SetDataSource>(
        t, "DataSource", "TDataSource");
})

TwwDBCustomComboBox::TwwDBCustomComboBox(TComponent* owner) : TComboBox(owner), dataLink_(this)
{
    dataLink_.OnDataChange = TNotifyEvent::Of<&TwwDBCustomComboBox::DataChange>(this);
    dataLink_.OnUpdateData = TNotifyEvent::Of<&TwwDBCustomComboBox::UpdateData>(this);
}

void TwwDBCustomComboBox::SetDataSource(TDataSource* source)
{
    if (source != nullptr) source->FreeNotification(this);
    dataLink_.SetDataSource(source);
}

void TwwDBCustomComboBox::Notification(TComponent* component, TOperation operation)
{
    TComboBox::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dataLink_.DataSource()) dataLink_.SetDataSource(nullptr);
}

void TwwDBCustomComboBox::KeyPress(char& key)
{
    TComboBox::KeyPress(key);
    const bool changesText = key == '\b' || key == 0x16 || key == 0x18 || static_cast<unsigned char>(key) >= 0x20;
    if (key == 0 || !changesText || DataSource() == nullptr) return;
    // The record goes into edit before the key changes the text; a record
    // that cannot be edited refuses the key, and the reason is reported as
    // any error of a key's handling is.
    try {
        if (!dataLink_.Edit()) key = 0;
    } catch (...) {
        key = 0;
        Application->HandleCurrentException(this);
    }
}

bool TwwDBCustomComboBox::PersonChanged()
{
    if (showing_ || DataSource() == nullptr) return true;
    bool editing = false;
    try {
        editing = dataLink_.Edit();
    } catch (...) {
        dataLink_.Reset();
        throw;
    }
    if (!editing) {
        dataLink_.Reset();
        return false;
    }
    dataLink_.Modified();
    return true;
}

void TwwDBCustomComboBox::Change()
{
    if (PersonChanged()) TComboBox::Change();
}

void TwwDBCustomComboBox::Select()
{
    if (PersonChanged()) TComboBox::Select();
}

void TwwDBCustomComboBox::DoExit()
{
    try {
        dataLink_.UpdateRecord();
    } catch (...) {
        if (CanFocus() && !IsDestroying() && !Focused()) SetFocus();
        throw;
    }
    if (dataLink_.Field() != nullptr) dataLink_.Reset();
    TComboBox::DoExit();
}

void TwwDBCustomComboBox::DataChange(TObject*)
{
    const TField* field = dataLink_.Field();
    showing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showing_};
    SetText(field != nullptr ? field->Text() : std::string());
}

void TwwDBCustomComboBox::UpdateData(TObject*) { dataLink_.Field()->SetText(Text()); }

}  // namespace qvn
