#include <gtest/gtest.h>

#include "controls/DBLabel.h"
#include "controls/QvBtnDBEdit.h"
#include "controls/QvDBEdit.h"
#include "support/TestDataSet.h"
#include "vcl/DataSource.h"
#include "vcl/Edit.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

// A scheme dataset with two records, a labelled data-aware edit on its name
// field and a plain edit to move the focus to.
class DataAwareControlsTest : public test::VclTest {
protected:
    void SetUp() override
    {
        form = NewShownForm("SchemeForm");
        data = new test::TTestDataSet(form, {"NCONDITION", "CREATOR"});
        data->FieldByName("NCONDITION")->SetDisplayLabel("方案名");
        data->AppendRow({"月结", "u1"});
        data->AppendRow({"年结", "u2"});
        data->Open();
        source = new TDataSource(form);
        source->SetDataSet(data);
        edit = NewBoundEdit<TQvDBEdit>("edName", "NCONDITION", 10);
        label = new TDBLabel(form);
        label->SetParent(form);
        label->SetFocusControl(edit);
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(200, 100, 80, 21);
    }
    template <typename E>
    E* NewBoundEdit(const std::string& name, const std::string& field, int top)
    {
        auto* e = new E(form);
        e->SetName(name);
        e->SetParent(form);
        e->SetBounds(100, top, 121, 21);
        e->SetDataSource(source);
        e->SetDataField(field);
        return e;
    }
    TField* Name() const { return data->FieldByName("NCONDITION"); }

    TForm* form = nullptr;
    test::TTestDataSet* data = nullptr;
    TDataSource* source = nullptr;
    TQvDBEdit* edit = nullptr;
    TDBLabel* label = nullptr;
    TEdit* other = nullptr;
};

TEST_F(DataAwareControlsTest, LabelAndEditShowTheFieldAndFollowTheRecord)
{
    EXPECT_EQ(label->Caption(), "方案名");
    EXPECT_EQ(edit->Text(), "月结");
    data->Next();
    EXPECT_EQ(edit->Text(), "年结");
    data->Refresh(0, "半年结");
    EXPECT_EQ(edit->Text(), "半年结");
    data->MoveTo(0);
    EXPECT_EQ(edit->Text(), "月结");
    EXPECT_FALSE(edit->Modified());
    EXPECT_EQ(data->State(), dsBrowse);  // showing a record is no edit
    EXPECT_EQ(label->Caption(), "方案名");

    // The button edit is the same edit with a button.
    auto* lookup = NewBoundEdit<TQvBtnDBEdit>("edCreator", "CREATOR", 50);
    EXPECT_EQ(lookup->Text(), "u1");
    data->Next();
    EXPECT_EQ(lookup->Text(), "u2");

    // Closing the dataset empties the edits; opening shows the first record again.
    data->Close();
    EXPECT_EQ(edit->Text(), "");
    data->Open();
    EXPECT_EQ(edit->Text(), "月结");
}

TEST_F(DataAwareControlsTest, TypingEditsTheRecordAndLeavingWritesTheField)
{
    robot.Type(edit, "季结");
    EXPECT_EQ(data->State(), dsEdit);
    EXPECT_EQ(Name()->AsString(), "月结");  // not before the edit is left
    robot.Focus(other);
    EXPECT_EQ(Name()->AsString(), "季结");
    data->Post();
    EXPECT_EQ(data->Row(0)[0], "季结");
    EXPECT_EQ(data->Row(1)[0], "年结");

    // A change still in the edit is written when the dataset posts.
    robot.Type(edit, "周结");
    data->Post();
    EXPECT_EQ(data->Row(0)[0], "周结");
    EXPECT_EQ(data->State(), dsBrowse);
}

TEST_F(DataAwareControlsTest, TheFieldsSetTextHandlerDecidesWhatIsStored)
{
    std::vector<std::string> offered;
    Name()->OnSetText = TFieldSetTextEvent::From([&offered](TField* field, const std::string& text) {
        offered.push_back(text);
        if (text == "bad") throw EDatabaseError("Invalid scheme name");
        field->SetAsString("[" + text + "]");
    });
    robot.Type(edit, "ok");
    robot.Focus(other);
    EXPECT_EQ(offered, std::vector<std::string>{"ok"});
    EXPECT_EQ(Name()->AsString(), "[ok]");
    EXPECT_EQ(edit->Text(), "[ok]");  // the stored text is shown back

    // A refused text is reported and keeps the person in the edit, with the text to correct.
    robot.Type(edit, "bad");
    robot.ExpectErrorDialog("Invalid scheme name.");
    robot.Focus(other);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->Text(), "bad");
    EXPECT_EQ(Name()->AsString(), "[ok]");
}

TEST_F(DataAwareControlsTest, EscapeDropsTheChangeAndARecordThatCannotBeEditedRefusesTyping)
{
    robot.Type(edit, "季结");
    robot.PressKey(edit, VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "月结");
    robot.Focus(other);
    EXPECT_EQ(Name()->AsString(), "月结");
    data->Cancel();

    data->RefuseEdit = true;
    robot.ExpectErrorDialog("Cannot modify a read-only dataset.");
    robot.Type(edit, "x");
    EXPECT_EQ(edit->Text(), "月结");
    EXPECT_EQ(data->State(), dsBrowse);
}

TEST_F(DataAwareControlsTest, ControlsOutliveTheirDatasetAndDataSource)
{
    delete data;
    data = nullptr;
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(edit->Field(), nullptr);
    delete source;
    EXPECT_EQ(edit->DataSource(), nullptr);
    robot.Type(edit, "free text");  // no source: a plain edit
    EXPECT_EQ(edit->Text(), "free text");
    label->SetAutoCaption(true);
    EXPECT_EQ(label->Caption(), "方案名");
}

}  // namespace
}  // namespace qvn
