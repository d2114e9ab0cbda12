#include "vcl/DataSet.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "vcl/DataSource.h"
#include "vcl/Field.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TDataSet, TComponent)

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet()
{
    // Fields the owner frees later, and sources that outlive the dataset,
    // must not point back here.
    for (TField* f : fields_) f->dataset_ = nullptr;
    fields_.clear();
    const std::vector<TDataSource*> sources = std::move(sources_);
    sources_.clear();
    for (TDataSource* s : sources) s->DatasetGone();
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return fields_[static_cast<size_t>(index)];
}

TField* TDataSet::FindField(std::string_view fieldName) const
{
    for (TField* f : fields_)
        if (SameIdentAscii(f->FieldName(), fieldName)) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(std::string_view fieldName) const
{
    TField* f = FindField(fieldName);
    if (f == nullptr) throw EDatabaseError("Field '" + std::string(fieldName) + "' not found");
    return f;
}

void TDataSet::UpdateRecord()
{
    if (!Editing()) throw EDatabaseError("Dataset not in edit or insert mode");
    DataEvent(TDataEvent::UpdateRecord);
}

void TDataSet::DataEvent(TDataEvent event, TField* field)
{
    // Pending input and fields that come and go are never held back: a
    // control must write what it holds before a post and must not keep a
    // field that has been freed.
    const bool alwaysSent = event == TDataEvent::UpdateRecord || event == TDataEvent::LayoutChange;
    if (ControlsDisabled() && !alwaysSent) {
        if (event == TDataEvent::UpdateState) stateChangedWhileDisabled_ = true;
        return;
    }
    // A handler may attach or detach sources: notify the ones attached now that are still there.
    const std::vector<TDataSource*> sources = sources_;
    for (TDataSource* s : sources)
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) s->DataEvent(event, field);
}

void TDataSet::EnableControls()
{
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (stateChangedWhileDisabled_) {
        stateChangedWhileDisabled_ = false;
        DataEvent(TDataEvent::UpdateState);
    }
    // A handler of the state change may have disabled them again.
    if (!ControlsDisabled()) DataEvent(TDataEvent::DataSetChange);
}

void TDataSet::SetState(TDataSetState state)
{
    if (state == state_) return;
    state_ = state;
    DataEvent(TDataEvent::UpdateState);
}

void TDataSet::AddField(TField* field)
{
    fields_.push_back(field);
    DataEvent(TDataEvent::LayoutChange);
}

void TDataSet::RemoveField(TField* field)
{
    std::erase(fields_, field);
    DataEvent(TDataEvent::LayoutChange);
}

void TDataSet::AttachSource(TDataSource* source)
{
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TDataSet::DetachSource(TDataSource* source) { std::erase(sources_, source); }

}  // namespace qvn
