#pragma once
// TClientDataSet: a dataset filled from a provider of the application server.
// Opening asks the server object of its connection (RemoteServer, a
// TSocketConnection) for the provider's data packet (DataPacket.h) and keeps
// the rows as a local copy: moving, finding and editing work on that copy
// alone, and closing drops it. The server is changed by the program's own
// remote calls, never by posting here.
//
// An index (a named definition or a list of field names, separated by ";")
// orders the records and is what FindKey searches.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/ClientField.h"
#include "data/DataPacket.h"
#include "platform/Strings.h"
#include "platform/Variant.h"
#include "vcl/DataSet.h"

namespace qvn {

class TSocketConnection;

class TClientDataSet : public TDataSet {
    QVN_CLASS_INFO()
public:
    // The call the server object answers with a provider's packet.
    static constexpr const char* kGetRecordsCall = "GetRecords";

    explicit TClientDataSet(TComponent* owner);
    ~TClientDataSet() override;

    const AnsiString& ProviderName() const { return providerName_; }
    void SetProviderName(const AnsiString& name) { providerName_ = name; }
    // Non-owning; cleared when the connection is freed.
    TSocketConnection* RemoteServer() const { return remoteServer_; }
    void SetRemoteServer(TSocketConnection* connection);

    // Adds a named index on fields ("NCONDITION;CREATOR;PROGRAMME"). Raises
    // EDatabaseError for an empty name or field list, or a name already defined.
    void AddIndexDef(const std::string& name, const std::string& fields);
    // Makes a defined index the active one ("" for none). Raises EDatabaseError
    // for an unknown index or, on an open dataset, a field the packet lacks
    // (the index in use then stays).
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);
    // Makes an index on those fields the active one, without a name.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& fields);

    // Fetches the packet and shows the first record in index order. Raises
    // EDatabaseError (no connection, no provider name, a malformed packet, a
    // persistent field the packet lacks) or the connection's or server's
    // Exception; the dataset then stays closed.
    void Open();
    // Drops the local copy (and an unposted edit).
    void Close();
    void SetActive(bool on);

    // Moving posts an edit first. A closed dataset raises EDatabaseError.
    void First();
    void Next();
    bool Eof() const { return eof_; }  // also true for a closed or empty dataset
    bool Bof() const { return bof_; }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int RecNo() const;  // from 1 in index order; 0 without a current record

    // Finds the first record, in index order, whose leading index fields
    // equal keys (FieldValueOrder.h) and makes it the current one; false
    // leaves the current record. Raises EDatabaseError on a closed dataset,
    // without an active index, or for no keys or more keys than index fields.
    bool FindKey(std::initializer_list<Variant> keys);
    bool FindKey(const std::vector<Variant>& keys);

    // Edit and Post change the local copy only. Edit raises EDatabaseError on
    // a closed or empty dataset; Post raises unless editing.
    void Edit() override;
    void Post();
    void Cancel();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TClientField;
    struct IndexDef {
        std::string Name;
        std::string Fields;
    };

    using FieldColumn = std::pair<TClientField*, int>;

    TDataPacket FetchPacket() const;
    // The packet column of each field the program made; raises for one the packet lacks.
    std::vector<FieldColumn> ProgramFieldColumns(const std::vector<std::string>& columnNames) const;
    // One field per column, for a dataset the program gave none.
    void MakeFields();
    const Variant& CurrentValue(int column) const;
    Variant& CurrentValueForEdit(int column);
    std::string DisplayName() const;
    void CheckActive() const;
    void CheckBrowseMode();
    // The packet columns of a field list; raises EDatabaseError for a name the packet lacks.
    std::vector<int> IndexColumns(const std::string& fields, const std::vector<std::string>& columnNames) const;
    const std::string& ActiveIndexFields() const;
    const IndexDef* FindIndexDef(const std::string& name) const;
    void UseIndex(const std::string& name, const std::string& fields);
    void SortRows();
    void FreeMadeFields();

    AnsiString providerName_;
    TSocketConnection* remoteServer_ = nullptr;
    std::vector<IndexDef> indexDefs_;
    std::string indexName_;
    std::string indexFieldNames_;

    std::vector<std::string> columnNames_;
    std::vector<std::vector<Variant>> rows_;  // as the packet sent them
    std::vector<size_t> order_;               // rows_ positions in index order
    std::vector<int> indexColumns_;
    size_t cursor_ = 0;                       // position in order_
    bool eof_ = true;
    bool bof_ = true;
    std::vector<Variant> savedRow_;           // the current record before Edit
};

}  // namespace qvn
