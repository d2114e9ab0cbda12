/*
 * Keeps an in-memory table fetched from a remote provider: rows of Variant values, with order_
 * listing row numbers in index order and cursor_ pointing into order_. Open fetches the packet and
 * checks the program's fields and the index columns before any state changes. It then binds those
 * fields, or makes one field per column, and sorts. An index is either a named definition or a
 * field list. While the dataset is open, UseIndex re-sorts at once and keeps the current record.
 * Edit keeps a copy of the row, Post writes the row and re-sorts, and Cancel puts the copy back.
 * Close unbinds the fields and frees only the fields it made.
 */
#include "data/ClientDataSet.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include "data/DataPacket.h"
#include "data/FieldValueOrder.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "remote/SocketConnection.h"
#include "util/Fields.h"
#include "vcl/PropTable.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TClientDataSet, TDataSet, [](TPropTable& t) {
    using C = TClientDataSet;
    AddStrProp<C, &C::ProviderName, &C::SetProviderName>(t, "ProviderName");
    AddObjectProp<C, &C::RemoteServer, &C::SetRemoteServer>(t, "RemoteServer", "TSocketConnection");
    AddStrProp<C, &C::IndexName, &C::SetIndexName>(t, "IndexName");
    AddStrProp<C, &C::IndexFieldNames, &C::SetIndexFieldNames>(t, "IndexFieldNames");
    // Opening belongs to the running program, never to reading a description.
    AddBoolProp<C, &C::Active, &C::SetActive>(t, "Active").WithStored(false);
})

namespace {

constexpr char kFieldListSep[] = ";";

// The names of a field list ("A;B; C"), trimmed, empty parts left out.
std::vector<std::string> FieldListNames(const std::string& fields)
{
    std::vector<std::string> names;
    std::string rest = fields;
    std::string head;
    while (!rest.empty()) {
        CutField(rest, kFieldListSep, head);
        std::string name = TrimText(head);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// Names match case-insensitively in ASCII. The first match wins, and -1 means no column has that
// name.
int ColumnOf(const std::vector<std::string>& columnNames, std::string_view fieldName)
{
    for (size_t c = 0; c < columnNames.size(); ++c)
        if (SameIdentAscii(columnNames[c], fieldName)) return static_cast<int>(c);
    return -1;
}

// The type of a column as its first value that is not blank shows it; text when all are.
TFieldType ColumnType(const std::vector<std::vector<Variant>>& rows, size_t column)
{
    for (const auto& row : rows) {
        // Blank values report ftUnknown and are passed over. For example, the values Null, Null, 5
        // give the type of 5. Each row must have at least column + 1 values.
        const TFieldType type = FieldTypeOfValue(row[column]);
        if (type != ftUnknown) return type;
    }
    return ftString;
}

}  // namespace

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

TClientDataSet::~TClientDataSet() = default;

std::string TClientDataSet::DisplayName() const { return Name().empty() ? std::string("ClientDataSet") : Name(); }

void TClientDataSet::SetRemoteServer(TSocketConnection* connection) { ReferTo(remoteServer_, connection); }

void TClientDataSet::Notification(TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    ForgetIfFreed(remoteServer_, component, operation);
}

// ---------------------------------------------------------------- indexes

void TClientDataSet::AddIndexDef(const std::string& name, const std::string& fields)
{
    const std::string trimmed = TrimText(name);
    // The name is trimmed and compared case-insensitively against existing names. The field list
    // is stored as given and is parsed again whenever the index is used.
    if (trimmed.empty()) throw EDatabaseError(DisplayName() + ": an index needs a name");
    if (FieldListNames(fields).empty()) throw EDatabaseError(DisplayName() + ": index '" + trimmed + "' names no fields");
    if (FindIndexDef(trimmed) != nullptr)
        throw EDatabaseError(DisplayName() + ": index '" + trimmed + "' is already defined");
    indexDefs_.push_back(IndexDef{trimmed, fields});
}

const TClientDataSet::IndexDef* TClientDataSet::FindIndexDef(const std::string& name) const
{
    for (const IndexDef& def : indexDefs_)
        if (SameIdentAscii(def.Name, name)) return &def;
    return nullptr;
}

void TClientDataSet::SetIndexName(const std::string& name)
{
    const std::string trimmed = TrimText(name);
    if (trimmed.empty()) {
        // An empty name clears both the named index and the field list.
        UseIndex({}, {});
        return;
    }
    const IndexDef* def = FindIndexDef(trimmed);
    // An unknown name raises before anything changes. A known one is used with the definition's
    // own spelling.
    if (def == nullptr) throw EDatabaseError(DisplayName() + ": index '" + trimmed + "' not found");
    UseIndex(def->Name, {});
}

// A field list replaces any named index.
void TClientDataSet::SetIndexFieldNames(const std::string& fields) { UseIndex({}, fields); }

std::vector<int> TClientDataSet::IndexColumns(const std::string& fields, const std::vector<std::string>& columnNames) const
{
    std::vector<int> columns;
    for (const std::string& name : FieldListNames(fields)) {
        const int column = ColumnOf(columnNames, name);
        // The first listed name without a column raises, so no partial list is returned.
        if (column < 0) throw EDatabaseError(DisplayName() + ": index field '" + name + "' not found");
        columns.push_back(column);
    }
    return columns;
}

const std::string& TClientDataSet::ActiveIndexFields() const
{
    return indexName_.empty() ? indexFieldNames_ : FindIndexDef(indexName_)->Fields;
}

void TClientDataSet::UseIndex(const std::string& name, const std::string& fields)
{
    const std::string& keyFields = name.empty() ? fields : FindIndexDef(name)->Fields;
    // While the dataset is closed, the choice is only stored. Open checks it against the fetched
    // columns.
    if (!Active()) {
        indexName_ = name;
        indexFieldNames_ = fields;
        return;
    }
    std::vector<int> columns = IndexColumns(keyFields, columnNames_);  // may raise: the index in use stays
    // A pending edit is posted before the index changes, and Post may itself re-sort under the old
    // index.
    CheckBrowseMode();
    indexName_ = name;
    indexFieldNames_ = fields;
    indexColumns_ = std::move(columns);
    SortRows();
    DataEvent(TDataEvent::DataSetChange);
}

// Orders the records by the active index and keeps the current record current.
void TClientDataSet::SortRows()
{
    const bool hadCurrent = cursor_ < order_.size();
    // The current record is remembered by its row number, not its position. For example, with
    // order_ {2,0,1} and cursor_ 1 the current row is 0, so after sorting to {0,1,2} cursor_
    // becomes 0.
    const size_t current = hadCurrent ? order_[cursor_] : 0;
    order_.resize(rows_.size());
    // Order is reset to fetch order before each sort. The stable sort keeps records with equal
    // keys in that order, and without an index fetch order stays.
    std::iota(order_.begin(), order_.end(), size_t{0});
    if (!indexColumns_.empty()) {
        std::stable_sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
            for (int column : indexColumns_) {
                // Columns are compared in index order, and the first difference decides.
                const int c = CompareFieldValues(rows_[a][static_cast<size_t>(column)], rows_[b][static_cast<size_t>(column)]);
                if (c != 0) return c < 0;
            }
            return false;
        });
    }
    if (hadCurrent) cursor_ = static_cast<size_t>(std::find(order_.begin(), order_.end(), current) - order_.begin());
}

// ---------------------------------------------------------------- open and close

void TClientDataSet::SetActive(bool on)
{
    if (on)
        Open();
    else
        Close();
}

void TClientDataSet::Open()
{
    if (Active()) return;
    TDataPacket packet = FetchPacket();
    // Everything that can refuse the packet runs before anything changes.
    const std::vector<FieldColumn> bindings = ProgramFieldColumns(packet.FieldNames);
    // A bad field binding or index field raises here, and the dataset stays closed and unchanged.
    std::vector<int> columns = IndexColumns(ActiveIndexFields(), packet.FieldNames);

    columnNames_ = std::move(packet.FieldNames);
    rows_ = std::move(packet.Rows);
    indexColumns_ = std::move(columns);
    // Fields are made only when the program defined none. Otherwise every defined field is bound
    // to its column.
    if (bindings.empty()) MakeFields();
    for (const auto& [field, column] : bindings) field->column_ = column;
    SortRows();
    // After the sort, the cursor starts on the first record in index order. An empty packet is
    // both at the beginning and at the end.
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    SetState(dsBrowse);
    DataEvent(TDataEvent::DataSetChange);
}

TDataPacket TClientDataSet::FetchPacket() const
{
    // The settings are checked in order: server, then provider name, then the server object.
    if (remoteServer_ == nullptr) throw EDatabaseError(DisplayName() + ": no remote server is set");
    const std::string provider = TrimText(providerName_);
    if (provider.empty()) throw EDatabaseError(DisplayName() + ": no provider name is set");
    const DispatchPtr server = remoteServer_->AppServer().ToDispatch();
    if (!server) throw EDatabaseError(DisplayName() + ": the remote server holds no server object");
    Variant answer;
    try {
        // There is a single call that passes the trimmed provider name. The library's own
        // exceptions pass through unchanged, and other standard exceptions are rewrapped with the
        // provider's name.
        answer = server->Call(kGetRecordsCall, {Variant(provider)});
    } catch (const Exception&) {
        throw;  // the server's own message says it best
    } catch (const std::exception& e) {
        throw EDatabaseError(DisplayName() + ": provider '" + provider + "' failed: " + e.what());
    }
    return ReadDataPacket(answer, provider);
}

std::vector<TClientDataSet::FieldColumn> TClientDataSet::ProgramFieldColumns(const std::vector<std::string>& columnNames) const
{
    std::vector<FieldColumn> bindings;
    for (int i = 0; i < FieldCount(); ++i) {
        // Each defined field must be a client field whose name matches a column. Otherwise Open
        // fails before anything changes.
        auto* field = dynamic_cast<TClientField*>(Fields(i));
        if (field == nullptr)
            throw EDatabaseError(DisplayName() + ": field '" + Fields(i)->FieldName() + "' is not a client field");
        const int column = ColumnOf(columnNames, field->FieldName());
        if (column < 0) throw EDatabaseError(DisplayName() + ": Field '" + field->FieldName() + "' not found");
        bindings.emplace_back(field, column);
    }
    return bindings;
}

void TClientDataSet::MakeFields()
{
    for (size_t c = 0; c < columnNames_.size(); ++c) {
        auto* field = new TClientField(this, this, columnNames_[c], ColumnType(rows_, c));
        // madeByDataSet_ marks the field so Close frees it, while program-defined fields survive
        // Close.
        field->madeByDataSet_ = true;
        field->column_ = static_cast<int>(c);
    }
}

void TClientDataSet::Close()
{
    if (!Active()) return;
    savedRow_.clear();
    rows_.clear();
    order_.clear();
    columnNames_.clear();
    indexColumns_.clear();
    cursor_ = 0;
    bof_ = eof_ = true;
    for (int i = 0; i < FieldCount(); ++i)
        if (auto* field = dynamic_cast<TClientField*>(Fields(i))) field->column_ = -1;
    SetState(dsInactive);
    FreeMadeFields();
}

void TClientDataSet::FreeMadeFields()
{
    std::vector<TClientField*> made;
    // Made fields are collected in one pass and deleted in a second, so no deletion happens while
    // Fields(i) is being walked.
    for (int i = 0; i < FieldCount(); ++i) {
        auto* field = dynamic_cast<TClientField*>(Fields(i));
        if (field != nullptr && field->madeByDataSet_) made.push_back(field);
    }
    for (TClientField* field : made) delete field;
}

// ---------------------------------------------------------------- moving and finding

void TClientDataSet::CheckActive() const
{
    if (!Active()) throw EDatabaseError(DisplayName() + ": Cannot perform this operation on a closed dataset");
}

void TClientDataSet::CheckBrowseMode()
{
    // A pending edit is posted, so the caller continues in browse mode.
    if (Editing()) Post();
}

void TClientDataSet::First()
{
    CheckActive();
    CheckBrowseMode();
    cursor_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    DataEvent(TDataEvent::DataSetScroll);
}

void TClientDataSet::Next()
{
    CheckActive();
    CheckBrowseMode();
    // On the last record, or with no records, Next only sets eof_. It does not move and raises no
    // scroll event.
    if (cursor_ + 1 >= rows_.size()) {
        eof_ = true;
        return;
    }
    ++cursor_;
    bof_ = false;
    DataEvent(TDataEvent::DataSetScroll);
}

// RecNo is 1-based and counts position in index order. It is 0 while the dataset is closed or
// empty.
int TClientDataSet::RecNo() const { return Active() && !rows_.empty() ? static_cast<int>(cursor_) + 1 : 0; }

bool TClientDataSet::FindKey(std::initializer_list<Variant> keys) { return FindKey(std::vector<Variant>(keys)); }

bool TClientDataSet::FindKey(const std::vector<Variant>& keys)
{
    CheckActive();
    if (indexColumns_.empty()) throw EDatabaseError(DisplayName() + ": no index is active");
    if (keys.empty()) throw EDatabaseError(DisplayName() + ": FindKey needs at least one key value");
    if (keys.size() > indexColumns_.size())
        throw EDatabaseError(DisplayName() + ": " + std::to_string(keys.size()) + " key values for an index of " +
                             std::to_string(indexColumns_.size()) + " fields");
    CheckBrowseMode();
    // The scan runs in index order and stops at the first record whose leading index columns equal
    // the keys. For example, with an index on A;B, the keys {5} find the first record whose A is
    // 5. If nothing matches, the cursor stays where it was.
    for (size_t pos = 0; pos < order_.size(); ++pos) {
        const std::vector<Variant>& row = rows_[order_[pos]];
        bool same = true;
        for (size_t k = 0; k < keys.size() && same; ++k)
            same = CompareFieldValues(row[static_cast<size_t>(indexColumns_[k])], keys[k]) == 0;
        if (!same) continue;
        cursor_ = pos;
        bof_ = pos == 0;
        eof_ = false;
        DataEvent(TDataEvent::DataSetScroll);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- values and editing

const Variant& TClientDataSet::CurrentValue(int column) const
{
    static const Variant kNull = Variant::Null();
    // One shared Null is returned when the dataset is closed, has no rows, or the column is out of
    // range.
    if (!Active() || rows_.empty() || column < 0 || static_cast<size_t>(column) >= columnNames_.size()) return kNull;
    return rows_[order_[cursor_]][static_cast<size_t>(column)];
}

Variant& TClientDataSet::CurrentValueForEdit(int column)
{
    if (!Editing()) throw EDatabaseError("Dataset not in edit or insert mode");
    if (column < 0 || static_cast<size_t>(column) >= columnNames_.size())
        throw EDatabaseError(DisplayName() + ": the field is not part of the open data");
    return rows_[order_[cursor_]][static_cast<size_t>(column)];
}

void TClientDataSet::Edit()
{
    CheckActive();
    if (Editing()) return;
    if (rows_.empty()) throw EDatabaseError(DisplayName() + ": cannot edit, the dataset has no records");
    // The whole row is copied so Cancel can restore every column.
    savedRow_ = rows_[order_[cursor_]];
    SetState(dsEdit);
}

void TClientDataSet::Post()
{
    UpdateRecord();  // raises unless editing; the controls write what they hold
    savedRow_.clear();
    SetState(dsBrowse);
    // An edited key may move the record, so with an index the rows are re-sorted and the record
    // stays current. Without an index the order cannot change.
    if (!indexColumns_.empty()) {
        SortRows();  // an edited key may move the record
        DataEvent(TDataEvent::DataSetChange);
    }
}

void TClientDataSet::Cancel()
{
    if (!Editing()) return;
    // The saved copy replaces the edited row in place, and the order is not re-sorted.
    rows_[order_[cursor_]] = std::move(savedRow_);
    savedRow_.clear();
    SetState(dsBrowse);
    DataEvent(TDataEvent::RecordChange);
}

}  // namespace qvn
