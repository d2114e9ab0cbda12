/*
 * Binds a combo box to one dataset field through a TFieldDataLink, whose OnDataChange and
 * OnUpdateData call back into this control. A key press, a change of text or a pick from the list
 * first goes through the link (CheckKey, PersonChanged), which puts the record into edit or shows
 * the field again. DoExit asks the link to write a pending change, which reaches UpdateData and
 * the field's SetText, then shows the field back.
 */
#include "vcl/DBComboBox.h"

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
    // The link calls these with the control as sender; DataChange runs while Showing() is true,
    // which is how PersonChanged tells the control's own SetText from a person's change.
    dataLink_.OnDataChange = TNotifyEvent::Of<&TwwDBCustomComboBox::DataChange>(this);
    dataLink_.OnUpdateData = TNotifyEvent::Of<&TwwDBCustomComboBox::UpdateData>(this);
}

void TwwDBCustomComboBox::SetDataSource(TDataSource* source) { dataLink_.BindSource(source); }

void TwwDBCustomComboBox::Notification(TComponent* component, TOperation operation)
{
    TComboBox::Notification(component, operation);
    dataLink_.SourceNotification(component, operation);
}

void TwwDBCustomComboBox::KeyPress(char& key)
{
    TComboBox::KeyPress(key);
    dataLink_.CheckKey(key);
}

bool TwwDBCustomComboBox::PersonChanged()
{
    // Text set by DataChange, or a combo bound to no source, goes straight on to the base handler
    // without touching the record.
    if (dataLink_.Showing() || DataSource() == nullptr) return true;
    bool editing = false;
    try {
        editing = dataLink_.Edit();
    } catch (...) {
        // An Edit that raises still shows the field again before the error passes on, so the combo
        // never keeps text the record refused.
        dataLink_.Reset();
        throw;
    }
    // A record that stays out of edit (AutoEdit off, or inactive) gets its field text back, and
    // the base Change or Select is skipped.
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
        // After a failed write the focus is taken back, unless the control cannot take it or is
        // being destroyed, so the text can be corrected.
        if (CanFocus() && !IsDestroying() && !Focused()) SetFocus();
        throw;
    }
    // An unbound link is left alone here, so a plain combo keeps its text.
    if (dataLink_.Field() != nullptr) dataLink_.Reset();
    TComboBox::DoExit();
}

void TwwDBCustomComboBox::DataChange(TObject*)
{
    const TField* field = dataLink_.Field();
    SetText(field != nullptr ? field->Text() : std::string());
}

// The link calls this only when its field is non-null, so Field() is not checked here.
void TwwDBCustomComboBox::UpdateData(TObject*) { dataLink_.Field()->SetText(Text()); }

}  // namespace qvn
