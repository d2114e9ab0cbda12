/*
 * Holds rows of text in memory behind a dataset whose fields read and write the current row by
 * column index. The dataset moves, edits, posts and cancels, and announces each change through
 * DataEvent so bound controls follow.
 */
#include "support/TestDataSet.h"

#include "platform/Exceptions.h"

namespace qvn::test {

TTestField::TTestField(TTestDataSet* dataset, std::string fieldName, int column)
    : TField(dataset, dataset, std::move(fieldName)), rows_(dataset), column_(column)
{
}

std::string TTestField::ReadString() const
{
    // An inactive or empty dataset reads as empty text.
    if (!rows_->Active() || rows_->rows_.empty()) return {};
    return rows_->rows_[static_cast<size_t>(rows_->recNo_)][static_cast<size_t>(column_)];
}

void TTestField::WriteString(const std::string& value)
{
    rows_->rows_.at(static_cast<size_t>(rows_->recNo_))[static_cast<size_t>(column_)] = value;
}

TTestDataSet::TTestDataSet(TComponent* owner, const std::vector<std::string>& fieldNames) : TDataSet(owner)
{
    for (size_t i = 0; i < fieldNames.size(); ++i) new TTestField(this, fieldNames[i], static_cast<int>(i));
}

void TTestDataSet::AppendRow(std::vector<std::string> values)
{
    // Rows are padded with empty texts or cut to the field count.
    values.resize(static_cast<size_t>(FieldCount()));
    rows_.push_back(std::move(values));
}

void TTestDataSet::Open()
{
    recNo_ = 0;
    SetState(dsBrowse);
    DataEvent(TDataEvent::DataSetChange);
}

void TTestDataSet::Close() { SetState(dsInactive); }

void TTestDataSet::MoveTo(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size())) throw EDatabaseError("No such record");
    // A pending edit is posted before the move.
    if (Editing()) Post();
    recNo_ = row;
    DataEvent(TDataEvent::DataSetScroll);
}

void TTestDataSet::Edit()
{
    if (Editing()) return;
    if (RefuseEdit || rows_.empty()) throw EDatabaseError("Cannot modify a read-only dataset");
    // A copy of the row is kept for Cancel to restore; EditCount rises only when an edit actually
    // starts.
    saved_ = rows_[static_cast<size_t>(recNo_)];
    ++EditCount;
    SetState(dsEdit);
}

void TTestDataSet::Post()
{
    UpdateRecord();
    SetState(dsBrowse);
}

void TTestDataSet::Cancel()
{
    if (!Editing()) return;
    rows_[static_cast<size_t>(recNo_)] = saved_;
    SetState(dsBrowse);
    // RecordChange makes bound controls show the restored values.
    DataEvent(TDataEvent::RecordChange);
}

void TTestDataSet::Refresh(int column, const std::string& value)
{
    rows_.at(static_cast<size_t>(recNo_))[static_cast<size_t>(column)] = value;
    DataEvent(TDataEvent::RecordChange);
}

}  // namespace qvn::test
