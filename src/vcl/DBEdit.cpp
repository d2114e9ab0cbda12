#include "vcl/DBEdit.h"

#include "vcl/Application.h"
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

void TDBEdit::SetDataSource(TDataSource* source)
{
    // The link forgets a source that is freed; the free notification keeps
    // the published reference from outliving it as well.
    if (source != nullptr) source->FreeNotification(this);
    dataLink_.SetDataSource(source);
}

void TDBEdit::Notification(TComponent* component, TOperation operation)
{
    TMaskEdit::Notification(component, operation);
    if (operation == TOperation::opRemove && component == dataLink_.DataSource()) dataLink_.SetDataSource(nullptr);
}

void TDBEdit::Change()
{
    if (!showing_ && dataLink_.Field() != nullptr) dataLink_.Modified();
    TMaskEdit::Change();
}

void TDBEdit::KeyPress(char& key)
{
    TMaskEdit::KeyPress(key);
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

void TDBEdit::KeyDown(Word& key, TShiftState shift)
{
    TMaskEdit::KeyDown(key, shift);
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
    showing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showing_};
    SetText(field != nullptr ? field->Text() : std::string());
    SetModified(false);
}

void TDBEdit::UpdateData(TObject*)
{
    ValidateEdit();
    dataLink_.Field()->SetText(Text());
}

}  // namespace qvn
