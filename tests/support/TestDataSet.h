#pragma once
// A dataset double: named text columns and rows kept in memory, enough for
// data-aware controls to be bound, moved and edited as on a client dataset.
// It records what happened so tests can see it (posts, the state).

#include <string>
#include <vector>

#include "vcl/DataSet.h"
#include "vcl/Field.h"

namespace qvn::test {

class TTestDataSet;

class TTestField : public TField {
public:
    TTestField(TTestDataSet* dataset, std::string fieldName, int column);

protected:
    std::string ReadString() const override;
    void WriteString(const std::string& value) override;

private:
    TTestDataSet* rows_;
    int column_;
};

class TTestDataSet : public TDataSet {
public:
    // Fields in column order; the fields are owned by the dataset.
    TTestDataSet(TComponent* owner, const std::vector<std::string>& fieldNames);

    void AppendRow(std::vector<std::string> values);
    // Opens on the first row (browsing); Close makes it inactive.
    void Open();
    void Close();
    int RecNo() const { return recNo_; }  // from 0
    void MoveTo(int row);                 // announces the scroll
    void Next() { MoveTo(recNo_ + 1); }

    void Edit() override;
    // Takes what the controls hold, then keeps the edited row.
    void Post();
    void Cancel();
    // Replaces the stored value of the current row, as another user's change seen on refresh.
    void Refresh(int column, const std::string& value);

    const std::vector<std::string>& Row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    int EditCount = 0;  // Edit calls that started an edit
    bool RefuseEdit = false;

private:
    friend class TTestField;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> saved_;
    int recNo_ = 0;
};

}  // namespace qvn::test
