#pragma once
// TDataSet: what a data-aware control needs of a dataset. A dataset holds
// its fields (by name, without regard to case), has a state, and tells the
// data sources attached to it about every change (a field's value, a record
// move, a new layout, a state change); the sources pass the notice on to
// their data links, and the links to their controls. A concrete dataset
// (the client dataset of the program forms, a test's double) supplies the
// records: it moves among them, puts one into edit, and sends the notices
// below as it does.

#include <string>
#include <string_view>
#include <vector>

#include "vcl/Component.h"

namespace qvn {

class TDataSource;
class TField;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum class TDataEvent {
    FieldChange,    // one field's value changed (the field comes with it)
    RecordChange,   // the current record's values changed
    DataSetChange,  // the data as a whole changed (opened, refreshed)
    DataSetScroll,  // another record became the current one
    LayoutChange,   // fields were added, removed or relabelled
    UpdateRecord,   // controls are to write what they hold into the record
    UpdateState,    // the state changed
};

class TDataSet : public TComponent {
    QVN_CLASS_INFO()
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive; }
    bool Editing() const { return state_ == dsEdit || state_ == dsInsert; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField* Fields(int index) const;  // raises EListError out of range
    // The field of that name (ASCII case ignored), or nullptr.
    TField* FindField(std::string_view fieldName) const;
    // As FindField; raises EDatabaseError "Field 'name' not found" when there is none.
    TField* FieldByName(std::string_view fieldName) const;

    // Puts the current record into edit; raises EDatabaseError when it cannot.
    virtual void Edit() = 0;
    // Asks the bound controls to write what they hold into the current
    // record (a dataset does this before it posts).
    void UpdateRecord();

    // Sends a notice to every attached data source (see DisableControls).
    void DataEvent(TDataEvent event, TField* field = nullptr);

    // While disabled (calls nest), the bound controls hear nothing but the
    // request to write what they hold before a post and changes of the
    // fields themselves (so none keeps a freed field); enabling them again
    // tells them of a state change that happened meanwhile and of the data
    // as a whole, so they show the record that is current then.
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

protected:
    // Changes the state and sends UpdateState when it differs.
    void SetState(TDataSetState state);

private:
    friend class TField;
    friend class TDataSource;
    void AddField(TField* field);
    void RemoveField(TField* field);
    void AttachSource(TDataSource* source);
    void DetachSource(TDataSource* source);

    std::vector<TField*> fields_;
    std::vector<TDataSource*> sources_;
    TDataSetState state_ = dsInactive;
    int disableCount_ = 0;
    bool stateChangedWhileDisabled_ = false;
};

}  // namespace qvn
