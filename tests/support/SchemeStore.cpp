/*
 * Keeps condition scheme records in memory and answers the scheme calls of two recording dispatch
 * doubles from them, so what one call saves a later call sees. Each argument arrives as a 0-based
 * array read by position; answers are text, empty for success and a message for a refusal.
 * LoadTable picks the user and programme whose records GetRecords returns as a data packet.
 */
#include "support/SchemeStore.h"

#include <algorithm>

#include "data/DataPacket.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn::test {
namespace {

// Length is counted in bytes, so a multibyte text reaches the limit with fewer characters; a
// 21-byte name is refused.
constexpr size_t kMaxNameBytes = 20;

// Element i of a 0-based one-dimensional argument array.
Variant ElementOf(const Variant& array, int i)
{
    // Needs one dimension starting at 0 with at least i+1 elements; for i = 6 an array bounded
    // 0..5 raises.
    if (!array.IsArray() || array.DimCount() != 1 || array.LowBound() != 0 || array.HighBound() < i)
        throw EOleError("argument is not an array of " + std::to_string(i + 1) + " elements");
    return array[i];
}

std::string TextOf(const Variant& array, int i)
{
    const Variant v = ElementOf(array, i);
    if (!v.IsText()) throw EOleError("element " + std::to_string(i) + " is not a text");
    return v.ToString();
}

// A refusal text for a name the store cannot keep, or empty.
std::string NameFault(const std::string& name)
{
    // A name of only blanks counts as empty.
    if (TrimView(name).empty()) return "The scheme name is empty";
    if (name.size() > kMaxNameBytes) return "The scheme name '" + name + "' is longer than 20 bytes";
    return {};
}

}  // namespace

const std::vector<std::string>& SchemeStore::FieldNames()
{
    static const std::vector<std::string> names{"NCONDITION", "SCONDITION", "VCONDITION",
                                                "CREATOR",    "PROGRAMME",  "CREATE_DATE"};
    return names;
}

void SchemeStore::ServeOn(RecordingDispatch& appServer)
{
    const auto refusable = [this](std::string member, auto work) {
        return [this, member, work](std::span<Variant> args) -> Variant {
            // A refusal answers its text before the work runs, so the store stays as it was.
            if (const std::string* text = RefusalOf(member)) return Variant(*text);
            return work(args);
        };
    };
    appServer.On("LoadTable", refusable("LoadTable", [this](std::span<Variant> args) -> Variant {
        // Element 0 is the user and element 1 the programme; Packet returns only their records.
        selectedUser_ = TextOf(args[0], 0);
        selectedProgram_ = TextOf(args[0], 1);
        selected_ = true;
        return Variant("");
    }));
    appServer.On("InsertConTable",
                 refusable("InsertConTable", [this](std::span<Variant> args) { return Insert(args[0]); }));
    appServer.On("DeleteConTable",
                 refusable("DeleteConTable", [this](std::span<Variant> args) { return Delete(args[0]); }));
    appServer.On("ChangeConName",
                 refusable("ChangeConName", [this](std::span<Variant> args) { return Rename(args[0], args[1]); }));
    appServer.On("GetRecords", [this](std::span<Variant> args) -> Variant {
        // Any provider other than pvdConSave, or no argument at all, raises.
        if (args.empty() || args[0].ToString() != "pvdConSave")
            throw EOleError("no provider " + (args.empty() ? std::string() : args[0].ToString()));
        return Packet();
    });
}

void SchemeStore::ServeChecksOn(RecordingDispatch& validator, RecordingDispatch::Handler other)
{
    validator.On("CheckValue", [this, other](std::span<Variant> args) -> Variant {
        // Element 3 carries name, user and programme; the check answers whether that exact scheme
        // exists.
        if (args.size() >= 4 && args[0].ToString() == "GENES" && args[1].ToString() == "01")
            return Variant(Find(TextOf(args[3], 0), TextOf(args[3], 1), TextOf(args[3], 2)) != nullptr);
        return other ? other(args) : Variant(true);
    });
}

void SchemeStore::Put(SchemeRecord record)
{
    // Name, creator and programme form the key: a record with an existing key replaces that
    // record, any other is appended.
    if (SchemeRecord* old = FindMutable(record.Name, record.Creator, record.Programme); old != nullptr)
        *old = std::move(record);
    else
        records_.push_back(std::move(record));
}

const SchemeRecord* SchemeStore::Find(std::string_view name, std::string_view user, std::string_view program) const
{
    const auto it = std::find_if(records_.begin(), records_.end(), [&](const SchemeRecord& r) {
        // Compares exactly, with case, unlike refusal member names.
        return r.Name == name && r.Creator == user && r.Programme == program;
    });
    return it == records_.end() ? nullptr : &*it;
}

SchemeRecord* SchemeStore::FindMutable(std::string_view name, std::string_view user, std::string_view program)
{
    return const_cast<SchemeRecord*>(Find(name, user, program));
}

void SchemeStore::Refuse(std::string_view member, std::string text)
{
    refusals_.emplace_back(std::string(member), std::move(text));
}

const std::string* SchemeStore::RefusalOf(std::string_view member) const
{
    // Member names match without regard to ASCII case; the first refusal given for a member wins
    // over later ones.
    for (const auto& [name, text] : refusals_)
        if (SameIdentAscii(name, member)) return &text;
    return nullptr;
}

Variant SchemeStore::Insert(const Variant& record)
{
    // The incoming array lists name, creator, create date, programme, props and values, with the
    // overwrite flag as element 6; the record keeps its own field order.
    SchemeRecord r{TextOf(record, 0), TextOf(record, 4), TextOf(record, 5),
                   TextOf(record, 1), TextOf(record, 3), TextOf(record, 2)};
    const bool overwrite = ElementOf(record, 6).ToBool();
    if (const std::string fault = NameFault(r.Name); !fault.empty()) return Variant(fault);
    // Without the overwrite flag an existing key is refused; with it Put replaces the old record.
    if (!overwrite && Find(r.Name, r.Creator, r.Programme) != nullptr)
        return Variant("The scheme '" + r.Name + "' exists already");
    Put(std::move(r));
    return Variant("");
}

Variant SchemeStore::Delete(const Variant& key)
{
    const std::string name = TextOf(key, 0);
    const SchemeRecord* r = Find(name, TextOf(key, 1), TextOf(key, 2));
    if (r == nullptr) return Variant("There is no scheme '" + name + "'");
    records_.erase(records_.begin() + (r - records_.data()));
    return Variant("");
}

Variant SchemeStore::Rename(const Variant& from, const Variant& to)
{
    const std::string oldName = TextOf(from, 0);
    const std::string newName = TextOf(to, 0);
    SchemeRecord* r = FindMutable(oldName, TextOf(from, 1), TextOf(from, 2));
    if (r == nullptr) return Variant("There is no scheme '" + oldName + "'");
    if (const std::string fault = NameFault(newName); !fault.empty()) return Variant(fault);
    // The target key is the new name with the second argument's user and programme; renaming a
    // scheme to its own name finds itself and is refused.
    if (Find(newName, TextOf(to, 1), TextOf(to, 2)) != nullptr)
        return Variant("The scheme '" + newName + "' exists already");
    // Only the name changes; the record keeps its creator and programme.
    r->Name = newName;
    return Variant("");
}

Variant SchemeStore::Packet() const
{
    std::vector<std::vector<Variant>> rows;
    // Before any LoadTable the packet has the field names but no rows.
    if (selected_)
        for (const SchemeRecord& r : records_)
            if (r.Creator == selectedUser_ && r.Programme == selectedProgram_)
                rows.push_back({Variant(r.Name), Variant(r.Props), Variant(r.Values), Variant(r.Creator),
                                Variant(r.Programme), Variant(r.CreateDate)});
    return DataPacketOf(FieldNames(), rows);
}

}  // namespace qvn::test
