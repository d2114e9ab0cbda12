#pragma once
// TDataSource: the meeting point of one dataset and the data links of the
// controls bound to it. It passes the dataset's notices on to its links
// (while Enabled) and fires OnStateChange and OnDataChange. With AutoEdit a
// control that is about to change a field puts a browsed record into edit
// through Edit.

#include <vector>

#include "vcl/Component.h"
#include "vcl/DataSet.h"
#include "vcl/Event.h"

namespace qvn {

class TDataLink;
class TField;

using TDataChangeEvent = Event<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
    QVN_CLASS_INFO()
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataset_; }
    void SetDataSet(TDataSet* dataset);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool on) { autoEdit_ = on; }
    // dsInactive without an (active) dataset or while disabled.
    TDataSetState State() const;

    // Puts the dataset into edit when AutoEdit is on and it is browsing.
    void Edit();

    TNotifyEvent OnStateChange;
    TDataChangeEvent OnDataChange;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField* field);
    void DatasetGone();
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void LinksFollowState();

    TDataSet* dataset_ = nullptr;
    std::vector<TDataLink*> links_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

}  // namespace qvn
