/*
 * Connects a data source to a control. TDataLink registers with its source, mirrors the source's
 * active and editing state, and turns the dataset's notices into virtual calls; TFieldDataLink
 * looks its field up by name and fires the control's events. State is read from the source only in
 * FollowState, which runs on attach, detach, the source's removal and each UpdateState notice. Two
 * flags guard reentry: updating_ keeps field and record notices from reaching the control while it
 * writes its own text, and showing_ marks the control's own text changes as not a person's.
 */
#include "vcl/DataLink.h"

#include "vcl/Application.h"
#include "vcl/DataSource.h"
#include "vcl/Field.h"

namespace qvn {
namespace {

// Sets a flag for the lifetime of the object.
class TFlagScope {
public:
    // Clearing in the destructor resets the flag even when the guarded call throws.
    explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = false; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

TDataLink::~TDataLink()
{
    // Unregisters so the source never calls a destroyed link.
    if (source_ != nullptr) source_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == source_) return;
    if (source_ != nullptr) source_->RemoveLink(this);
    source_ = source;
    if (source_ != nullptr) source_->AddLink(this);
    // A new or removed source changes what the link follows, so active and editing are worked out
    // again and announced now.
    FollowState();
}

TDataSet* TDataLink::DataSet() const { return source_ != nullptr ? source_->DataSet() : nullptr; }

bool TDataLink::Edit()
{
    // editing_ changes only when a state notice reaches the link, so the result is false unless
    // that notice arrived during source_->Edit(); AutoEdit off or a refused edit yields false.
    if (active_ && !editing_) source_->Edit();
    return editing_;
}

void TDataLink::UpdateRecord()
{
    // A call made while UpdateData is already running returns at once.
    if (updating_) return;
    const TFlagScope updating(updating_);
    UpdateData();
}

void TDataLink::DataEvent(TDataEvent event, TField* field)
{
    if (!active_) return;
    switch (event) {
    case TDataEvent::FieldChange:
    case TDataEvent::RecordChange:
        // While the link writes its own text, the field change that causes is not echoed back into
        // the control.
        if (!updating_) RecordChanged(field);
        break;
    case TDataEvent::DataSetChange: DataSetChanged(); break;
    case TDataEvent::DataSetScroll: DataSetScrolled(); break;
    case TDataEvent::LayoutChange: LayoutChanged(); break;
    case TDataEvent::UpdateRecord: UpdateRecord(); break;
    case TDataEvent::UpdateState: FollowState(); break;
    }
}

void TDataLink::FollowState()
{
    // A link without a source counts as inactive; the source itself reports dsInactive when
    // disabled or without a dataset.
    const TDataSetState state = source_ != nullptr ? source_->State() : dsInactive;
    const bool active = state != dsInactive;
    const bool editing = state == dsEdit || state == dsInsert;
    // ActiveChanged runs before EditingChanged, so a field link has looked up its field before it
    // hears of the edit state.
    if (active != active_) {
        active_ = active;
        ActiveChanged();
    }
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::SourceGone()
{
    // Called by a source being destroyed, which has already dropped this link, so there is no
    // RemoveLink here.
    source_ = nullptr;
    FollowState();
}

void TFieldDataLink::SetFieldName(const std::string& name)
{
    if (name == fieldName_) return;
    fieldName_ = name;
    UpdateField();
}

void TFieldDataLink::BindSource(TDataSource* source)
{
    // The free notification lets the control hear of the source's destruction and pass it to
    // SourceNotification.
    if (source != nullptr && control_ != nullptr) source->FreeNotification(control_);
    SetDataSource(source);
}

void TFieldDataLink::SourceNotification(TComponent* component, TOperation operation)
{
    if (operation == TOperation::opRemove && component != nullptr && component == DataSource()) SetDataSource(nullptr);
}

void TFieldDataLink::CheckKey(char& key)
{
    // Backspace, Ctrl+V, Ctrl+X and every byte from space upward count as changing the text; other
    // control keys pass through without touching the record.
    const bool changesText = key == '\b' || key == 0x16 || key == 0x18 || static_cast<unsigned char>(key) >= 0x20;
    if (key == 0 || !changesText || DataSource() == nullptr) return;
    try {
        // Clearing the key swallows it, so the control's text stays equal to the field.
        if (!Edit()) key = 0;
    } catch (...) {
        key = 0;
        // The error is reported rather than rethrown, so the key handler returns normally with the
        // key swallowed.
        Application->HandleCurrentException(control_);
    }
}

void TFieldDataLink::Reset() { RecordChanged(nullptr); }

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    OnActiveChange(control_);
}

void TFieldDataLink::EditingChanged() { OnEditingChange(control_); }

void TFieldDataLink::RecordChanged(TField* field)
{
    // A notice about another field is ignored; nullptr means the whole record and always reaches
    // the control.
    if (field != nullptr && field != field_) return;
    {
        const TFlagScope showing(showing_);
        OnDataChange(control_);
    }
    // Cleared after showing, so text set by OnDataChange never counts as a change.
    modified_ = false;
}

void TFieldDataLink::LayoutChanged() { UpdateField(); }

void TFieldDataLink::UpdateData()
{
    // modified_ is cleared even when there is no field, so a stale change is never written later.
    if (!modified_) return;
    if (field_ != nullptr) OnUpdateData(control_);
    modified_ = false;
}

void TFieldDataLink::UpdateField()
{
    // Inactive links and empty names resolve to nullptr.
    TField* field = Active() && !fieldName_.empty() ? DataSet()->FindField(fieldName_) : nullptr;
    // A control that never had a field keeps what it holds; one whose field
    // went away shows nothing.
    if (field == field_) return;
    field_ = field;
    // nullptr makes the control show the field now, even though no field notice came.
    RecordChanged(nullptr);
}

}  // namespace qvn
