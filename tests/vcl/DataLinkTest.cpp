/*
 * Tests TFieldDataLink, which ties one named field of a dataset to a control through a
 * TDataSource. TRecordingLink turns every event of the link into a log line, and the fixture gives
 * each test a closed two-row dataset with ID and Caption fields already attached to the source.
 * The tests follow the link through open, scroll, edit, post and close; writing a modified link
 * back on post; nested DisableControls; field lookup and edit-mode errors; and the clearing of
 * references when the field, the dataset or the source is deleted before the link.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ErrorOf.h"
#include "support/TestDataSet.h"
#include "vcl/DataLink.h"
#include "vcl/DataSource.h"

namespace qvn {
namespace {

// A field link that records what it was told.
class TRecordingLink : public TFieldDataLink {
public:
    TRecordingLink()
    {
        // Shown reads Field(), so a data change with no bound field logs "data -", as after Close.
        OnDataChange = TNotifyEvent::From([this](TObject*) { log.push_back("data " + Shown()); });
        OnActiveChange = TNotifyEvent::From([this](TObject*) { log.push_back(Active() ? "active" : "inactive"); });
        OnEditingChange = TNotifyEvent::From([this](TObject*) { log.push_back(Editing() ? "editing" : "browsing"); });
        // Copies pending into the field during a post; it runs only for a link marked Modified, so
        // a post without Modified leaves the field unchanged.
        OnUpdateData = TNotifyEvent::From([this](TObject*) { Field()->SetText(pending); });
    }
    std::string Shown() const { return Field() != nullptr ? Field()->Text() : "-"; }
    std::vector<std::string> log;
    std::string pending;
};

class DataLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.AppendRow({"1", "one"});
        data.AppendRow({"2", "two"});
        source.SetDataSet(&data);
    }
    // The dataset is declared before the source, so the source is destroyed first when the fixture
    // goes.
    test::TTestDataSet data{nullptr, {"ID", "Caption"}};
    TDataSource source{nullptr};
};

TEST_F(DataLinkTest, ALinkFollowsStateRecordsAndItsField)
{
    TRecordingLink link;
    link.SetFieldName("caption");  // field names ignore case
    // The field name is given before the source and ignores case; the field binds only once the
    // dataset opens.
    link.SetDataSource(&source);
    EXPECT_TRUE(link.log.empty());  // inactive: nothing to show
    data.Open();
    data.Next();
    data.FieldByName("ID")->SetDisplayLabel("No.");  // another field: the same field stays bound
    data.Edit();
    data.FieldByName("ID")->SetAsString("20");  // another field's change is not shown
    data.FieldByName("Caption")->SetAsString("TWO");
    data.Post();
    data.Close();
    // The ID changes and the display label add no line of their own; "data TWO" comes only from
    // the Caption change, and closing logs the empty field before the inactive state.
    EXPECT_EQ(link.log, (std::vector<std::string>{"data one", "active", "data one", "data two", "editing", "data TWO",
                                                  "browsing", "data -", "inactive"}));
    EXPECT_EQ(data.Row(1), (std::vector<std::string>{"20", "TWO"}));
}

TEST_F(DataLinkTest, AModifiedLinkWritesThroughTheFieldWhenTheRecordIsUpdated)
{
    TRecordingLink link;
    link.SetDataSource(&source);
    link.SetFieldName("Caption");
    data.Open();
    // Edit puts the dataset into edit mode and reports success; EditCount shows it was started
    // once.
    ASSERT_TRUE(link.Edit());
    EXPECT_EQ(data.EditCount, 1);
    link.pending = "uno";
    data.Post();  // not modified: nothing written
    EXPECT_EQ(data.Row(0)[1], "one");
    ASSERT_TRUE(link.Edit());
    link.Modified();
    // Marked modified this time, so OnUpdateData writes "uno" and the flag is cleared by the post.
    data.Post();
    EXPECT_EQ(data.Row(0)[1], "uno");
    EXPECT_FALSE(link.IsModified());

    // Without AutoEdit, or with the source disabled, the link cannot start an edit.
    source.SetAutoEdit(false);
    EXPECT_FALSE(link.Edit());
    source.SetAutoEdit(true);
    // A disabled source makes the link inactive and drops its field, so Edit is refused as well.
    source.SetEnabled(false);
    EXPECT_FALSE(link.Active());
    EXPECT_FALSE(link.Edit());
    EXPECT_EQ(link.Field(), nullptr);
}

TEST_F(DataLinkTest, DisabledControlsHearOfChangesOnlyWhenTheLastEnableComes)
{
    TRecordingLink link;
    link.SetFieldName("Caption");
    link.SetDataSource(&source);
    data.Open();
    link.log.clear();

    // Disables nest: two need two enables, and the scroll, close and reopen in between send
    // nothing; the last enable sends one data change for the record current then, row two after
    // the second Next.
    data.DisableControls();
    data.DisableControls();
    data.Next();
    data.Close();
    data.Open();
    data.Next();
    data.EnableControls();
    EXPECT_TRUE(link.log.empty());
    data.EnableControls();
    EXPECT_EQ(link.log, std::vector<std::string>{"data two"});  // once, the record current now
    // The extra enable does not push the count below zero; controls stay enabled.
    data.EnableControls();  // one too many: ignored
    EXPECT_FALSE(data.ControlsDisabled());

    // A state that changed meanwhile is told first.
    link.log.clear();
    data.DisableControls();
    data.Close();
    // The close while disabled yields the same two lines as a close with controls enabled.
    data.EnableControls();
    EXPECT_EQ(link.log, (std::vector<std::string>{"data -", "inactive"}));
}

TEST_F(DataLinkTest, APendingEntryIsWrittenWhilePostingWithControlsDisabled)
{
    TRecordingLink link;
    link.SetFieldName("Caption");
    link.SetDataSource(&source);
    data.Open();
    ASSERT_TRUE(link.Edit());
    link.pending = "uno";
    link.Modified();
    data.DisableControls();
    // Posting still asks the modified link for its entry although controls are disabled, so "uno"
    // reaches row 0.
    data.Post();
    data.EnableControls();
    EXPECT_EQ(data.Row(0)[1], "uno");
}

TEST_F(DataLinkTest, FieldsAreFoundByNameAndWrittenOnlyWhileEditing)
{
    EXPECT_EQ(data.FieldCount(), 2);
    // FindField ignores case and returns nullptr for a missing name, while FieldByName raises.
    EXPECT_EQ(data.FindField("CAPTION"), data.Fields(1));
    EXPECT_EQ(data.FindField("Missing"), nullptr);
    EXPECT_EQ(test::ErrorOf<EDatabaseError>([&] { data.FieldByName("Missing"); }), "Field 'Missing' not found");
    EXPECT_EQ(test::ErrorOf<EListError>([&] { data.Fields(2); }), "List index out of bounds (2)");
    data.Open();
    TField* caption = data.FieldByName("Caption");
    // Both writing a field and UpdateRecord raise while the open dataset is only browsing.
    EXPECT_EQ(test::ErrorOf<EDatabaseError>([&] { caption->SetText("x"); }), "Dataset not in edit or insert mode");
    EXPECT_EQ(test::ErrorOf<EDatabaseError>([&] { data.UpdateRecord(); }), "Dataset not in edit or insert mode");
    // OnGetText changes what Text returns, while AsString keeps the stored value.
    caption->OnGetText = TFieldGetTextEvent::From([](TField* f, std::string& text, bool) { text = "<" + f->AsString() + ">"; });
    EXPECT_EQ(caption->Text(), "<one>");
    EXPECT_EQ(caption->AsString(), "one");
}

TEST_F(DataLinkTest, NothingDanglesWhenFieldSourceOrDatasetGoesFirst)
{
    data.Open();
    TRecordingLink link;
    link.SetDataSource(&source);
    link.SetFieldName("Caption");
    ASSERT_NE(link.Field(), nullptr);
    // Deleting the field object removes it from the dataset and clears the link's field.
    delete data.FieldByName("Caption");
    EXPECT_EQ(link.Field(), nullptr);
    EXPECT_EQ(data.FieldCount(), 1);

    auto* gone = new test::TTestDataSet(nullptr, {"Caption"});
    gone->AppendRow({"x"});
    gone->Open();
    source.SetDataSet(gone);
    EXPECT_EQ(link.Shown(), "x");
    // Deleting the dataset clears the source's DataSet and makes the link inactive.
    delete gone;
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());

    auto* shortLived = new TDataSource(nullptr);
    link.SetDataSource(shortLived);
    // Deleting the source clears the link's DataSource.
    delete shortLived;
    EXPECT_EQ(link.DataSource(), nullptr);
}

}  // namespace
}  // namespace qvn
