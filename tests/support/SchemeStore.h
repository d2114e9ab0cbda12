#pragma once
// The application server's condition schemes, kept in memory: one store
// answers the scheme calls and the provider "pvdConSave" on the remote-server
// double and the existence check "GENES"/"01" on the validator double, so a
// save is seen by the next load and a rename by the next open. Records and
// refusals follow docs/condition-schemes.md.

#include <string>
#include <string_view>
#include <vector>

#include "support/RecordingDispatch.h"

namespace qvn::test {

struct SchemeRecord {
    std::string Name, Props, Values, Creator, Programme, CreateDate;
};

class SchemeStore {
public:
    // LoadTable, InsertConTable, DeleteConTable, ChangeConName and GetRecords.
    void ServeOn(RecordingDispatch& appServer);
    // CheckValue of table "GENES", key kind "01"; other checks go to other
    // (true when there is none).
    void ServeChecksOn(RecordingDispatch& validator, RecordingDispatch::Handler other = {});

    void Put(SchemeRecord record);
    const SchemeRecord* Find(std::string_view name, std::string_view user, std::string_view program) const;
    const std::vector<SchemeRecord>& Records() const { return records_; }

    // Every call of member answers text instead of doing its work.
    void Refuse(std::string_view member, std::string text);

    static const std::vector<std::string>& FieldNames();

private:
    Variant Insert(const Variant& record);
    Variant Delete(const Variant& key);
    Variant Rename(const Variant& from, const Variant& to);
    Variant Packet() const;
    SchemeRecord* FindMutable(std::string_view name, std::string_view user, std::string_view program);
    const std::string* RefusalOf(std::string_view member) const;

    std::vector<SchemeRecord> records_;
    std::vector<std::pair<std::string, std::string>> refusals_;
    std::string selectedUser_, selectedProgram_;
    bool selected_ = false;
};

}  // namespace qvn::test
