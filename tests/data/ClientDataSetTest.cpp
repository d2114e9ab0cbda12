// The client dataset as the scheme list uses it: opened from a provider
// through the form's connection, read from the first record on, fields by
// name with labels and text handlers, found by key on a named index, and
// edited in its local copy only. Bad answers and failing servers end in
// readable errors with the dataset closed.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/DataPacket.h"
#include "platform/Exceptions.h"
#include "remote/InProcessTransport.h"
#include "remote/SocketConnection.h"
#include "support/ErrorOf.h"
#include "support/RecordingDispatch.h"
#include "vcl/DBEdit.h"
#include "vcl/DataSource.h"
#include "vcl/PropAccess.h"

namespace qvn {
namespace {

using test::ErrorOf;
using test::RecordingDispatch;

constexpr const char* kServerName = "RazariDavuzevO.dmReportCounter";
constexpr const char* kProvider = "pvdConSave";

// Builds one scheme record in the column order of SchemePacket's names: NCONDITION, then fixed
// SCONDITION and VCONDITION values, then CREATOR, PROGRAMME and CREATE_DATE. Every row gets the
// same second and third values, so only the four arguments tell rows apart.
Variant Row(const char* name, const char* creator, const char* program, const char* date)
{
    return VarArrayOf({name, "ed01.text;", "201401\r\n", creator, program, date});
}

// The scheme provider's answer: three schemes of two users, not in key order.
Variant SchemePacket()
{
    // The names come first in the packet, and every row must hold exactly as many values as there
    // are names (six here), or reading the packet fails as malformed.
    const std::vector<std::string> names = {"NCONDITION", "SCONDITION", "VCONDITION", "CREATOR", "PROGRAMME", "CREATE_DATE"};
    // The row order matters to the index tests. In packet order the dates are 20240131, 20240105,
    // 20240301. Sorted by Index1 (NCONDITION;CREATOR;PROGRAMME) the order is all suppliers/U1, all
    // suppliers/U2, month end/U1, so the dates become 20240105, 20240301, 20240131.
    std::vector<Variant> rows = {Row("month end", "U1", "VKLB58", "20240131"), Row("all suppliers", "U1", "VKLB58", "20240105"),
                                 Row("all suppliers", "U2", "VKLB58", "20240301")};
    // The answer is a two-element array of [names, rows]. Each std::string name is turned into a
    // Variant so VarArrayOf can take the list.
    return VarArrayOf({VarArrayOf(std::vector<Variant>(names.begin(), names.end())), VarArrayOf(rows)});
}

class ClientDataSetTest : public ::testing::Test {
protected:
    // Each test starts with a closed dataset that is fully set up, and a server that answers
    // GetRecords with SchemePacket; the test opens the dataset itself.
    void SetUp() override { Build(); }
    // Removes the registration made in Build, so no server from this test stays registered under
    // kServerName.
    void TearDown() override { UnregisterInProcessServer(kServerName); }

    // A server serving the schemes, and the form's connection and dataset aimed at it.
    void Build()
    {
        // The recording server logs the calls to each member, which CallsTo and Members read back,
        // and Answer, Raise and On script what a member does.
        server = RecordingDispatch::Make();
        server->Answer("GetRecords", SchemePacket());
        // The connection finds the server by this name. A connection aimed at any other name fails
        // to open, as the "unknown server name" failure case shows.
        RegisterInProcessServer(kServerName, server);
        connection = new TSocketConnection(&form);
        connection->SetName("MainMidas");
        // This address is quoted back in the "not available" error when the server name does not
        // match.
        connection->SetAddress("10.0.0.5");
        connection->SetServerName(kServerName);
        data = new TClientDataSet(&form);
        data->SetName("ClientDataSet1");
        // Open fetches through this connection. Deleting the connection clears the link, as the
        // freed-connection test shows.
        data->SetRemoteServer(connection);
        data->SetProviderName(kProvider);
        // The index is only defined here, not made active. Until SetIndexName or
        // SetIndexFieldNames picks one, FindKey on an open dataset raises "no index is active".
        data->AddIndexDef("Index1", "NCONDITION;CREATOR;PROGRAMME");
    }
    // Frees the dataset first, then the connection it refers to, and builds both anew with a new
    // recording server. A case that changed the script or the connection's settings therefore
    // cannot carry over into the next one.
    void Rebuild()
    {
        delete data;
        delete connection;
        Build();
    }

    // Values of one field from the first record on.
    std::vector<std::string> Column(const char* field)
    {
        // Column leaves the cursor at Eof after the last record, so a test that reads fields
        // afterwards must move first, with First or FindKey.
        std::vector<std::string> values;
        for (data->First(); !data->Eof(); data->Next()) values.push_back(data->FieldByName(field)->AsString());
        return values;
    }

    // The owner passed to the connection, the dataset and the fields the tests make. It is
    // declared first, so it is destroyed after every other member.
    TComponent form{nullptr};
    // Held as a shared_ptr because it is also handed to RegisterInProcessServer; the fixture keeps
    // its own handle to read the call log.
    std::shared_ptr<RecordingDispatch> server;
    // Raw pointers created with form as owner. Rebuild and the freed-connection test delete them
    // explicitly.
    TSocketConnection* connection = nullptr;
    TClientDataSet* data = nullptr;
};

TEST_F(ClientDataSetTest, OpensFromTheProviderAndReadsFromTheFirstRecord)
{
    // Open connects, calls GetRecords with the provider name as its only argument, and places the
    // cursor on the first record.
    data->Open();

    EXPECT_TRUE(data->Active());
    EXPECT_TRUE(connection->Connected());
    // Asserted rather than expected, so the [0] on the next line is never read out of range.
    ASSERT_EQ(server->CallsTo("GetRecords").size(), 1u);
    EXPECT_EQ(server->CallsTo("GetRecords")[0].args, std::vector<Variant>{Variant(kProvider)});
    EXPECT_EQ(data->RecordCount(), 3);
    EXPECT_EQ(data->FieldCount(), 6);
    EXPECT_EQ(data->FieldByName("ncondition")->AsString(), "month end");  // names ignore case
    EXPECT_EQ(Column("CREATE_DATE"), (std::vector<std::string>{"20240131", "20240105", "20240301"}));  // packet order
    EXPECT_TRUE(data->Eof());
    // At Eof, RecNo still gives the last of the three records rather than a number past the end.
    EXPECT_EQ(data->RecNo(), 3);
}

TEST_F(ClientDataSetTest, CloseAndReopenFetchesAgain)
{
    data->Open();
    // Scripted while the dataset is open, so only the next Open sees the one-row answer.
    server->Answer("GetRecords", DataPacketOf({"NCONDITION", "CREATOR", "PROGRAMME"}, {{"new", "U1", "VKLB58"}}));
    data->Close();

    EXPECT_FALSE(data->Active());
    // Without program-made fields, the fields exist only while data is loaded, so FindField
    // returns null once the dataset is closed.
    EXPECT_EQ(data->FindField("NCONDITION"), nullptr);  // fields the dataset made go with the data
    EXPECT_TRUE(data->Eof());
    EXPECT_EQ(data->RecordCount(), 0);

    data->Open();
    EXPECT_EQ(Column("NCONDITION"), std::vector<std::string>{"new"});
    // Reopening fetches again rather than reusing the closed copy, so there are two GetRecords
    // calls in all.
    EXPECT_EQ(server->CallsTo("GetRecords").size(), 2u);
}

TEST_F(ClientDataSetTest, AnEmptyPacketOpensAtEof)
{
    // A packet that has one field name and no rows.
    server->Answer("GetRecords", DataPacketOf({"NCONDITION"}, {}));
    // Because the index is set on a dataset with no rows, FindKey further down answers false
    // instead of raising "no index is active".
    data->SetIndexFieldNames("NCONDITION");
    data->Open();
    EXPECT_TRUE(data->Eof());
    // With no records, RecNo is 0, unlike the 3 of a dataset that was read to its end.
    EXPECT_EQ(data->RecNo(), 0);
    // With no current record, reading the field gives empty text rather than an error.
    EXPECT_EQ(data->FieldByName("NCONDITION")->AsString(), "");
    // Edit needs a current record, and the refusal names the dataset.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->Edit(); }), "ClientDataSet1: cannot edit, the dataset has no records");
    EXPECT_FALSE(data->FindKey({"x"}));
}

TEST_F(ClientDataSetTest, ProgramMadeFieldsKeepLabelsAndHandlersAcrossReopening)
{
    // Fields made before Open are bound by name to the packet's columns. The dataset then shows
    // only these fields instead of making one for each column.
    auto* name = new TClientField(&form, data, "NCONDITION");
    auto* date = new TClientField(&form, data, "CREATE_DATE");
    name->SetDisplayLabel("Scheme");
    // Text runs this handler, so the label shows brackets while AsString stays the raw value. The
    // bool argument is not used here.
    name->OnGetText = TFieldGetTextEvent::From([](TField* f, std::string& text, bool) { text = "[" + f->AsString() + "]"; });
    // SetText goes through this handler, which appends "!" before storing, so AsString then reads
    // "renamed!".
    name->OnSetText = TFieldSetTextEvent::From([](TField* f, const std::string& text) { f->SetAsString(text + "!"); });

    // Two rounds show that Close and Open keep the same field objects with their label and
    // handlers; only the values come and go.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        data->Open();
        EXPECT_EQ(data->FieldCount(), 2);  // only the program's fields; other columns are not shown
        EXPECT_EQ(data->FieldByName("NCONDITION"), name);
        EXPECT_EQ(name->DisplayLabel(), "Scheme");
        // A field that was given no label shows its field name.
        EXPECT_EQ(date->DisplayLabel(), "CREATE_DATE");
        // In round two this reads [month end] again. The round-one rename was never posted, Close
        // dropped the local copy, and the server still answers with SchemePacket.
        EXPECT_EQ(name->Text(), "[month end]");
        EXPECT_EQ(date->AsString(), "20240131");
        data->Edit();
        name->SetText("renamed");
        EXPECT_EQ(name->AsString(), "renamed!");
        data->Close();
        EXPECT_EQ(name->AsString(), "");  // closed: no value, no crash
    }
}

TEST_F(ClientDataSetTest, AProgramFieldThePacketLacksKeepsTheDatasetClosed)
{
    // REMARK is not among the packet's six names. Open refuses any program-made field that it
    // cannot bind, and the field stays with form after the failure.
    new TClientField(&form, data, "REMARK");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->Open(); }), "ClientDataSet1: Field 'REMARK' not found");
    EXPECT_FALSE(data->Active());
}

TEST_F(ClientDataSetTest, FieldTypesFollowTheValuesAndRefuseWrongText)
{
    // NAME and COUNT are Null in the first row, so their types can only come from the second row's
    // "b" and 7. RATE and SINCE have values in both rows.
    server->Answer("GetRecords", DataPacketOf({"NAME", "COUNT", "RATE", "SINCE"},
                                              {{Variant::Null(), Variant::Null(), 1.5, Variant(TDateTime(45000.0))},
                                               {"b", 7, 2.5, Variant(TDateTime(45001.0))}}));
    data->Open();
    auto* count = dynamic_cast<TClientField*>(data->FieldByName("COUNT"));
    // The assertion guards the dereferences of count below; the other three casts are used
    // directly.
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(dynamic_cast<TClientField*>(data->FieldByName("NAME"))->DataType(), ftString);
    EXPECT_EQ(count->DataType(), ftInteger);
    EXPECT_EQ(dynamic_cast<TClientField*>(data->FieldByName("RATE"))->DataType(), ftFloat);
    EXPECT_EQ(dynamic_cast<TClientField*>(data->FieldByName("SINCE"))->DataType(), ftDateTime);
    EXPECT_TRUE(count->IsNull());

    data->Edit();
    // The text is parsed into an integer Variant, not stored as text.
    count->SetAsString("12");
    EXPECT_EQ(count->Value(), Variant(12));
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { count->SetAsString("twelve"); }),
              "'twelve' is not a valid value for field 'COUNT'");
    // A refused text leaves the value that was there before, 12.
    EXPECT_EQ(count->Value(), Variant(12));
    // An empty text makes an integer field Null, rather than 0 or an error.
    count->SetAsString("");
    EXPECT_TRUE(count->IsNull());
}

// ---------------------------------------------------------------- index and keys

TEST_F(ClientDataSetTest, TheIndexOrdersTheRecordsAndFindKeyMovesToAMatch)
{
    // The index is chosen before Open, so the records are read in Index1 order from the start.
    data->SetIndexName("Index1");
    data->Open();
    EXPECT_EQ(Column("CREATE_DATE"), (std::vector<std::string>{"20240105", "20240301", "20240131"}));

    struct Case {
        std::vector<Variant> keys;
        bool found;
        const char* date;  // the current record afterwards
    };
    // The cases run in order on one cursor. A FindKey that finds nothing leaves the current record
    // where it was, so the three misses all still read 20240105, the record found by the partial
    // key before them.
    const Case cases[] = {
        {{"month end", "U1", "VKLB58"}, true, "20240131"},
        {{"all suppliers", "U2", "VKLB58"}, true, "20240301"},
        {{"all suppliers"}, true, "20240105"},  // a leading part of the key: the first in index order
        {{"all suppliers", "U3"}, false, "20240105"},
        {{"month end", "U1", "VKLB99"}, false, "20240105"},
        {{"MONTH END", "U1", "VKLB58"}, false, "20240105"},  // texts compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VarDebugText(VarArrayOf(c.keys)));
        EXPECT_EQ(data->FindKey(c.keys), c.found);
        EXPECT_EQ(data->FieldByName("CREATE_DATE")->AsString(), c.date);
        // A miss does not leave the cursor at Eof.
        EXPECT_FALSE(data->Eof());
    }
}

TEST_F(ClientDataSetTest, KeysCompareNumbersByValueAndTextsByTheirBytes)
{
    // NO mixes small integers, a Null and 1<<40 = 1099511627776, which does not fit in 32 bits.
    server->Answer("GetRecords", DataPacketOf({"NO", "NAME"}, {{10, "b"}, {9, "a"}, {Variant::Null(), "c"}, {int64_t{1} << 40, "d"}}));
    data->SetIndexFieldNames("NO");
    data->Open();
    // Comparing as text would put "10" before "9"; comparing by value puts 9 first.
    EXPECT_EQ(Column("NAME"), (std::vector<std::string>{"c", "a", "b", "d"}));  // blank first, then 9 before 10
    // A floating-point 9.0 matches the stored integer 9.
    EXPECT_TRUE(data->FindKey({9.0}));
    EXPECT_EQ(data->FieldByName("NAME")->AsString(), "a");
    EXPECT_TRUE(data->FindKey({Variant("10")}));  // a text key finds the number with its digits
    EXPECT_EQ(data->FieldByName("NAME")->AsString(), "b");
    // Found exactly. Cut to 32 bits, 1<<40 would be 0 and would match nothing.
    EXPECT_TRUE(data->FindKey({Variant(int64_t{1} << 40)}));
    EXPECT_EQ(data->FieldByName("NAME")->AsString(), "d");
    // A Null key finds the record whose NO is Null.
    EXPECT_TRUE(data->FindKey({Variant::Null()}));
    EXPECT_EQ(data->FieldByName("NAME")->AsString(), "c");

    // GB texts sort by their bytes, and a double-byte name is found as stored.
    server->Answer("GetRecords", DataPacketOf({"NAME"}, {{"月结"}, {"all"}}));
    // The new answer is fetched only by the Open below, and a field list set while the dataset is
    // closed is checked only when it opens.
    data->Close();
    data->SetIndexFieldNames("NAME");
    data->Open();
    // Byte order puts "all" first, because an ASCII byte is below the first byte of any
    // double-byte character.
    EXPECT_EQ(Column("NAME"), (std::vector<std::string>{"all", "月结"}));
    EXPECT_TRUE(data->FindKey({"月结"}));
}

TEST_F(ClientDataSetTest, ChangingTheIndexOfAnOpenDatasetKeepsTheCurrentRecord)
{
    data->Open();
    // Moves to the second record in packet order, the one dated 20240105.
    data->Next();  // "all suppliers" of U1
    data->SetIndexName("Index1");
    // Under Index1 that same record sorts first, so RecNo becomes 1 and the record stays current.
    EXPECT_EQ(data->RecNo(), 1);
    EXPECT_EQ(data->FieldByName("CREATE_DATE")->AsString(), "20240105");
    data->SetIndexName("");
    // With the index cleared the order is the packet's again, and the same record is second.
    EXPECT_EQ(data->RecNo(), 2);
    EXPECT_EQ(data->FieldByName("CREATE_DATE")->AsString(), "20240105");
}

TEST_F(ClientDataSetTest, IndexAndKeyMistakesAreRefusedReadably)
{
    // On a closed dataset, FindKey is refused before any index is looked at.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->FindKey({"x"}); }),
              "ClientDataSet1: Cannot perform this operation on a closed dataset");
    // The name is checked against the defined indexes even while the dataset is closed.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->SetIndexName("Index9"); }), "ClientDataSet1: index 'Index9' not found");
    // Index names compare without case, so index1 collides with Index1.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->AddIndexDef("index1", "CREATOR"); }),
              "ClientDataSet1: index 'index1' is already defined");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->AddIndexDef("", "CREATOR"); }), "ClientDataSet1: an index needs a name");
    // A list that holds only a separator and blanks counts as naming no fields.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->AddIndexDef("Index2", " ; "); }),
              "ClientDataSet1: index 'Index2' names no fields");

    data->Open();
    // The dataset is open but no index was chosen.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->FindKey({"x"}); }), "ClientDataSet1: no index is active");
    data->SetIndexName("Index1");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->FindKey(std::vector<Variant>{}); }),
              "ClientDataSet1: FindKey needs at least one key value");
    // More values than the index has fields are refused. Fewer values, down to one, search on a
    // leading part of the key.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->FindKey({"a", "b", "c", "d"}); }),
              "ClientDataSet1: 4 key values for an index of 3 fields");
    // On an open dataset the field list is checked at once, and a refused list leaves the current
    // index in use.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->SetIndexFieldNames("NCONDITION;REMARK"); }),
              "ClientDataSet1: index field 'REMARK' not found");
    EXPECT_EQ(data->IndexName(), "Index1");  // the index in use stays

    data->Close();
    // While the dataset is closed the same list is accepted; the check waits for Open, which then
    // fails and leaves no fields behind.
    data->SetIndexFieldNames("REMARK");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->Open(); }), "ClientDataSet1: index field 'REMARK' not found");
    EXPECT_FALSE(data->Active());
    EXPECT_EQ(data->FieldCount(), 0);
}

// ---------------------------------------------------------------- the local copy

TEST_F(ClientDataSetTest, ARenamePostedLocallyMovesTheRecordAndNeverCallsTheServer)
{
    data->SetIndexName("Index1");
    data->Open();
    // Asserted so that the edit below changes the month-end record.
    ASSERT_TRUE(data->FindKey({"month end", "U1", "VKLB58"}));

    data->Edit();
    data->FieldByName("NCONDITION")->SetAsString("a first");
    // Post writes only to the local copy; the server's log still shows nothing but the one
    // GetRecords.
    data->Post();

    EXPECT_EQ(server->Members(), std::vector<std::string>{"GetRecords"});
    EXPECT_EQ(data->State(), dsBrowse);
    // "a first" sorts before "all suppliers" because, after the shared "a", a space (0x20) comes
    // before "l".
    EXPECT_EQ(data->RecNo(), 1);  // the current record, now first in key order
    EXPECT_FALSE(data->FindKey({"month end", "U1", "VKLB58"}));
    EXPECT_TRUE(data->FindKey({"a first", "U1", "VKLB58"}));
    // The record found under the new key is the edited one, since its date is unchanged.
    EXPECT_EQ(data->FieldByName("CREATE_DATE")->AsString(), "20240131");
}

TEST_F(ClientDataSetTest, CancelRestoresAndMovingPostsAPendingEdit)
{
    data->Open();
    TField* name = data->FieldByName("NCONDITION");
    data->Edit();
    name->SetAsString("changed");
    // Cancel drops the field change that was not posted and returns the dataset to browsing.
    data->Cancel();
    EXPECT_EQ(name->AsString(), "month end");
    EXPECT_EQ(data->State(), dsBrowse);

    data->Edit();
    name->SetAsString("kept");
    // Moving to another record posts the pending edit, with no explicit Post.
    data->Next();
    EXPECT_EQ(data->State(), dsBrowse);
    data->First();
    // The field pointer taken before the edits still reads the current record, because the dataset
    // was never closed.
    EXPECT_EQ(name->AsString(), "kept");

    data->Edit();
    name->SetAsString("dropped");
    data->Close();  // an edit not posted goes with the copy
    data->Open();
    // The field is looked up again instead of reusing name, because Close discarded the fields the
    // dataset had made.
    EXPECT_EQ(data->FieldByName("NCONDITION")->AsString(), "month end");
}

TEST_F(ClientDataSetTest, EditingNeedsAnOpenDatasetAndPostingAnEdit)
{
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->Edit(); }),
              "ClientDataSet1: Cannot perform this operation on a closed dataset");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->First(); }),
              "ClientDataSet1: Cannot perform this operation on a closed dataset");
    data->Open();
    // Post outside Edit is refused, and unlike the closed-dataset errors this message carries no
    // dataset name.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->Post(); }), "Dataset not in edit or insert mode");
    // A field cannot be changed without Edit first.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->FieldByName("NCONDITION")->SetAsString("x"); }),
              "Dataset not in edit or insert mode");
    data->Cancel();  // nothing to cancel
    EXPECT_EQ(data->FieldByName("NCONDITION")->AsString(), "month end");
}

// ---------------------------------------------------------------- bound controls

TEST_F(ClientDataSetTest, ABoundEditFollowsTheRecordUnlessControlsAreDisabled)
{
    TDataSource source(&form);
    source.SetDataSet(data);
    TDBEdit edit(&form);
    edit.SetDataSource(&source);
    edit.SetDataField("NCONDITION");
    // The edit shows the bound field of the current record, read through the data source.
    data->Open();
    EXPECT_EQ(edit.Text(), "month end");

    // While controls are disabled the cursor moves but the edit keeps the old text; EnableControls
    // brings it up to the second record.
    data->DisableControls();
    data->Next();
    EXPECT_EQ(edit.Text(), "month end");
    data->EnableControls();
    EXPECT_EQ(edit.Text(), "all suppliers");

    data->Close();  // the fields the dataset made are gone: the edit shows nothing
    EXPECT_EQ(edit.Text(), "");
    data->Open();
    // After reopening, the edit finds NCONDITION by name among the new fields.
    EXPECT_EQ(edit.Text(), "month end");
}

// ---------------------------------------------------------------- failures

TEST_F(ClientDataSetTest, FailuresOfOpeningLeaveItClosedWithAReadableError)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string message;
    };
    // Errors raised by the server keep their text, while a std::runtime_error is wrapped with the
    // dataset and provider names. A provider name of only a blank counts as none, and a packet
    // error names the provider.
    const Case cases[] = {
        {"no connection", [&] { data->SetRemoteServer(nullptr); }, "ClientDataSet1: no remote server is set"},
        {"no provider", [&] { data->SetProviderName(" "); }, "ClientDataSet1: no provider name is set"},
        {"unknown server name", [&] { connection->SetServerName("Other.Server"); },
         "Server \"Other.Server\" is not available at 10.0.0.5:211"},
        {"no address", [&] { connection->SetAddress(""); }, "No address of the application server is set"},
        {"unknown provider", [&] { server->Raise("GetRecords", "Provider 'pvdConSave' not found"); },
         "Provider 'pvdConSave' not found"},
        {"a server without providers", [&] { server->On("GetRecords", [](std::span<Variant>) -> Variant { RaiseUnknownMember("GetRecords"); }); },
         "Method 'GetRecords' not supported by automation object"},
        {"a foreign exception",
         [&] { server->On("GetRecords", [](std::span<Variant>) -> Variant { throw std::runtime_error("lost"); }); },
         "ClientDataSet1: provider 'pvdConSave' failed: lost"},
        {"an error text instead of data", [&] { server->Answer("GetRecords", Variant("table locked")); },
         "Data packet of provider 'pvdConSave' is malformed: expected [field names, rows], got String"},
        {"a short row",
         [&] { server->Answer("GetRecords", VarArrayOf({VarArrayOf({"A", "B"}), VarArrayOf({VarArrayOf({1})})})); },
         "Data packet of provider 'pvdConSave' is malformed: row 1 has 1 values for 2 fields"},
        {"a Null name", [&] { server->Answer("GetRecords", VarArrayOf({VarArrayOf({Variant::Null()}), VarArrayOf({})})); },
         "Data packet of provider 'pvdConSave' is malformed: field name 1 is Null, not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rebuild();  // a fresh dataset and server script for each case
        c.arrange();
        // The cases raise different error types, so the test catches the common Exception base.
        EXPECT_EQ(ErrorOf<Exception>([&] { data->Open(); }), c.message);
        EXPECT_FALSE(data->Active());
        // A failed Open leaves no fields behind from a partial load.
        EXPECT_EQ(data->FieldCount(), 0);
    }
}

TEST_F(ClientDataSetTest, AFreedConnectionIsForgottenAndTheOpenCopyStays)
{
    data->Open();
    // Freeing the connection clears the dataset's RemoteServer, and the records already fetched
    // stay readable.
    delete connection;
    EXPECT_EQ(data->RemoteServer(), nullptr);
    EXPECT_EQ(data->RecordCount(), 3);
    data->Close();
    // Reopening needs a server, so the forgotten connection turns into this error.
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { data->Open(); }), "ClientDataSet1: no remote server is set");
}

// A plain test with no fixture: nothing is registered or opened, and only the published properties
// are used.
TEST(ClientDataSetComponent, PublishesProviderConnectionAndIndex)
{
    TComponent form(nullptr);
    auto* connection = new TSocketConnection(&form);
    auto* data = new TClientDataSet(&form);
    data->AddIndexDef("Index1", "NCONDITION;CREATOR;PROGRAMME");
    // The properties are set by name through the property access functions and read back through
    // the dataset's own getters.
    SetStrPropByName(data, "ProviderName", "pvdConSave");
    // Accepted because the index was defined just before; an undefined name is refused, as the
    // Index9 case shows.
    SetStrPropByName(data, "IndexName", "Index1");
    FindPropInfo(data, "RemoteServer")->SetObject(data, connection);
    EXPECT_EQ(data->ProviderName(), "pvdConSave");
    EXPECT_EQ(data->IndexName(), "Index1");
    EXPECT_EQ(GetObjectPropByName(data, "RemoteServer"), connection);
    // Active is reported as not stored, unlike the three properties set above.
    EXPECT_FALSE(IsStoredProp(data, *FindPropInfo(data, "Active")));
}

}  // namespace
}  // namespace qvn
