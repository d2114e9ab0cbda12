/*
 * Sits between one dataset and many data links: it registers with the dataset, filters its notices
 * through Enabled, and has every link work out its state again whenever its dataset or Enabled
 * changes. State() folds Enabled and the dataset into one value, so a disabled source, or one
 * without a dataset, reads as dsInactive to its links. Destruction on either side reaches the
 * other through DetachSource, SourceGone and DatasetGone, so no side keeps a pointer to a freed
 * object.
 */
#include "vcl/DataSource.h"

#include <algorithm>

#include "vcl/DataLink.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TDataSource, TComponent, [](TPropTable& t) {
    AddBoolProp<TDataSource, &TDataSource::AutoEdit, &TDataSource::SetAutoEdit>(t, "AutoEdit").WithDefault(1);
    AddObjectProp<TDataSource, &TDataSource::DataSet, &TDataSource::SetDataSet>(t, "DataSet", "TDataSet");
    AddBoolProp<TDataSource, &TDataSource::Enabled, &TDataSource::SetEnabled>(t, "Enabled").WithDefault(1);
    AddEventProp<TDataSource, &TDataSource::OnStateChange>(t, "OnStateChange", "TNotifyEvent");
    AddEventProp<TDataSource, &TDataSource::OnDataChange>(t, "OnDataChange", "TDataChangeEvent");
})

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    if (dataset_ != nullptr) dataset_->DetachSource(this);
    dataset_ = nullptr;
    // The list is moved out first, so links_ is already empty while each link clears its pointer
    // to this source.
    const std::vector<TDataLink*> links = std::move(links_);
    links_.clear();
    for (TDataLink* l : links) l->SourceGone();
}

void TDataSource::SetDataSet(TDataSet* dataset)
{
    if (dataset == dataset_) return;
    // The links let go of the old dataset's fields before they meet the new one's.
    if (dataset_ != nullptr) {
        dataset_->DetachSource(this);
        dataset_ = nullptr;
        LinksFollowState();
    }
    dataset_ = dataset;
    if (dataset_ == nullptr) return;
    // Attaching before LinksFollowState lets the links hear this dataset's later notices as soon
    // as they become active.
    dataset_->AttachSource(this);
    LinksFollowState();
}

void TDataSource::SetEnabled(bool on)
{
    if (on == enabled_) return;
    enabled_ = on;
    LinksFollowState();
}

TDataSetState TDataSource::State() const
{
    // For example, enabled with a dataset in dsEdit gives dsEdit; disabled, the same dataset gives
    // dsInactive.
    return enabled_ && dataset_ != nullptr ? dataset_->State() : dsInactive;
}

void TDataSource::Edit()
{
    // Only a browsing record is put into edit; with AutoEdit off nothing happens, so
    // TDataLink::Edit returns false.
    if (autoEdit_ && State() == dsBrowse) dataset_->Edit();
}

void TDataSource::DataEvent(TDataEvent event, TField* field)
{
    // State notices pass even while disabled, since each link reads State(), which already reports
    // a disabled source as inactive.
    if (event == TDataEvent::UpdateState) {
        LinksFollowState();
        return;
    }
    if (!enabled_) return;
    // The links are copied because a handler may detach some; each is called only while still
    // registered.
    const std::vector<TDataLink*> links = links_;
    for (TDataLink* l : links)
        if (std::find(links_.begin(), links_.end(), l) != links_.end()) l->DataEvent(event, field);
    // OnDataChange fires for every notice passed on except the request to write the record.
    if (event != TDataEvent::UpdateRecord) OnDataChange(this, field);
}

void TDataSource::DatasetGone()
{
    dataset_ = nullptr;
    LinksFollowState();
}

void TDataSource::AddLink(TDataLink* link) { links_.push_back(link); }

void TDataSource::RemoveLink(TDataLink* link) { std::erase(links_, link); }

void TDataSource::LinksFollowState()
{
    const std::vector<TDataLink*> links = links_;
    for (TDataLink* l : links)
        if (std::find(links_.begin(), links_.end(), l) != links_.end()) l->FollowState();
    // OnStateChange fires after every pass over the links, even when no link's state changed.
    OnStateChange(this);
}

}  // namespace qvn
