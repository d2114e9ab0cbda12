#pragma once
// Data links: what a data-aware control holds to follow a data source.
//
// TDataLink follows the source's dataset: whether it is active (a source,
// enabled, with an open dataset) and editing, record moves and changes. A
// link detaches itself when it is destroyed; a source or dataset that goes
// away first leaves the link inactive, never dangling.
//
// TFieldDataLink binds one field by name for one control. The control shows
// the field on OnDataChange (Showing() is true meanwhile, so the control can
// tell its own text changes from a person's), lets CheckKey put the record
// into edit before a key changes its text, and calls Modified after a
// person's change; when the record is written (UpdateRecord, on leaving the
// control or before the dataset posts) a modified link fires OnUpdateData,
// where the control writes its text through the field's SetText.

#include <string>

#include "vcl/Component.h"
#include "vcl/DataSet.h"
#include "vcl/Event.h"

namespace qvn {

class TDataSource;
class TField;

class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return source_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    bool Active() const { return active_; }
    bool Editing() const { return editing_; }

    // Asks the source to put the dataset into edit; true when it edits.
    bool Edit();
    // Writes the control's pending change into the record (UpdateData).
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    // field is nullptr when the whole record changed.
    virtual void RecordChanged(TField* field) { (void)field; }
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field);
    // Takes the source's present state; announces what changed.
    void FollowState();
    void SourceGone();

    TDataSource* source_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool updating_ = false;
};

class TFieldDataLink : public TDataLink {
public:
    // control is the sender of the link's events.
    explicit TFieldDataLink(TComponent* control = nullptr) : control_(control) {}

    // The control's published DataSource: bound with a free notification to
    // the control, which passes its Notification on to SourceNotification.
    void BindSource(TDataSource* source);
    void SourceNotification(TComponent* component, TOperation operation);
    // Before key changes the control's text: the record goes into edit; a
    // record that cannot be edited refuses the key (an error doing so is
    // reported as any error of a key's handling is). Unbound: nothing.
    void CheckKey(char& key);

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& name);
    // The bound field of the active dataset, or nullptr (no such field, inactive).
    TField* Field() const { return field_; }
    bool IsModified() const { return modified_; }
    // True while OnDataChange runs.
    bool Showing() const { return showing_; }
    // The control's text differs from the field from now on.
    void Modified() { modified_ = true; }
    // Shows the field again, dropping the control's change.
    void Reset();

    TNotifyEvent OnDataChange;
    TNotifyEvent OnEditingChange;
    TNotifyEvent OnActiveChange;
    TNotifyEvent OnUpdateData;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void UpdateData() override;

private:
    // Looks the field up again; shows it when it is another one.
    void UpdateField();

    TComponent* control_;
    std::string fieldName_;
    TField* field_ = nullptr;
    bool modified_ = false;
    bool showing_ = false;
};

}  // namespace qvn
