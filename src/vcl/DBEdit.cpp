/*
 * Binds a masked edit to one field through a TFieldDataLink in the same way as the data-aware
 * combo box, adding a mask check before the write and Esc to drop a change. Change marks the link
 * modified only for a person's change to a bound edit, and DataChange clears the edit's modified
 * flag as the link clears its own.
 */
#include "vcl/DBEdit.h"

#include "vcl/DataSource.h"
#include "vcl/Field.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TDBEdit, TMaskEdit, [](TPropTable& t) {
    AddStrProp<TDBEdit, &TDBEdit::DataField, &TDBEdit::SetDataField>(t, "DataField");
    AddObjectProp<TDBEdit, &TDBEdit::DataSource, &TDBEdit::SetDataSource>(t, "DataSource", "TDataSource");
})

TDBEdit::TDBEdit(TComponent* owner) : TMaskEdit(owner), dataLink_(this)
{
    dataLink_.OnDataChange = TNotifyEvent::Of<&TDBEdit::DataChange>(this);
    dataLink_.OnUpdateData = TNotifyEvent::Of<&TDBEdit::UpdateData>(this);
}

void TDBEdit::SetDataSource(TDataSource* source) { dataLink_.BindSource(source); }

void TDBEdit::Notification(TComponent* component, TOperation operation)
{
    TMaskEdit::Notification(component, operation);
    dataLink_.SourceNotification(component, operation);
}

void TDBEdit::Change()
{
    // Text set while DataChange shows the field is not a person's and leaves the link unmodified.
    if (!dataLink_.Showing() && dataLink_.Field() != nullptr) dataLink_.Modified();
    TMaskEdit::Change();
}

void TDBEdit::KeyPress(char& key)
{
    TMaskEdit::KeyPress(key);
    dataLink_.CheckKey(key);
}

void TDBEdit::KeyDown(Word& key, TShiftState shift)
{
    TMaskEdit::KeyDown(key, shift);
    // Esc acts only when there is a change to drop; key is cleared so nothing after this handler
    // acts on the same Esc.
    if (key == VK_ESCAPE && dataLink_.IsModified()) {
        dataLink_.Reset();
        SelectAll();
        key = 0;
    }
}

void TDBEdit::DoExit()
{
    try {
        dataLink_.UpdateRecord();
    } catch (...) {
        // The rejected text is selected and the focus taken back so it can be retyped.
        SelectAll();
        if (CanFocus() && !IsDestroying() && !Focused()) SetFocus();
        throw;
    }
    // What the field stored (its set-text handler may have changed the text) is shown.
    if (dataLink_.Field() != nullptr) dataLink_.Reset();
    TMaskEdit::DoExit();
}

void TDBEdit::DataChange(TObject*)
{
    const TField* field = dataLink_.Field();
    SetText(field != nullptr ? field->Text() : std::string());
    // The link clears its own modified flag after this returns, so both flags agree.
    SetModified(false);
}

void TDBEdit::UpdateData(TObject*)
{
    // ValidateEdit runs first, so an error it raises stops the write before the field's SetText.
    ValidateEdit();
    dataLink_.Field()->SetText(Text());
}

}  // namespace qvn
