/*
 * Tests a data-aware combo box bound through a TDataSource to a two-row test dataset. SetUp builds
 * a shown form, opens the dataset, fills the combo in drop-down-list style with four methods and
 * binds it to the METHOD field. The first test checks that the combo shows the item matching the
 * current record and that picking an item edits the dataset, which a later Post writes; the second
 * checks its class chain and published properties.
 */
#include <gtest/gtest.h>

#include "support/TestDataSet.h"
#include "vcl/DBComboBox.h"
#include "vcl/DataSource.h"
#include "vcl/PropAccess.h"
#include "VclTestKit.h"

namespace qvn::test {
namespace {

// A notice-method field shown in a data-aware combo box with the four methods.
class DBComboBoxTest : public VclTest {
protected:
    void SetUp() override
    {
        form = NewShownForm("frmNotice");
        data = new TTestDataSet(form, {"USERID", "METHOD"});
        // Row 0 holds "Mail" and row 1 "Pager"; they map to items 3 and 1 of the list added below.
        data->AppendRow({"u1", "Mail"});
        data->AppendRow({"u2", "Pager"});
        data->Open();
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        combo = new TwwDBComboBox(form);
        combo->SetParent(form);
        combo->SetStyle(csDropDownList);
        for (const char* method : {"Message", "Pager", "Both", "Mail"}) combo->Items()->Add(method);
        // DataSource is set through its property information, as a loaded form would set it.
        SetObjectProp(combo, "DataSource", source);
        combo->SetDataField("METHOD");
        // This edit only exists to take focus away from the combo.
        other = new TTestEdit(form, form, "other");
    }
    static void SetObjectProp(TObject* obj, const char* name, TObject* value) { FindPropInfo(obj, name)->SetObject(obj, value); }

    TForm* form = nullptr;
    TTestDataSet* data = nullptr;
    TwwDBComboBox* combo = nullptr;
    TTestEdit* other = nullptr;
};

TEST_F(DBComboBoxTest, ShowsTheFieldsItemAndWritesThePickedOne)
{
    EXPECT_EQ(combo->ItemIndex(), 3);
    data->Next();
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(data->State(), dsBrowse);

    robot.Focus(combo);
    // Picking item 2, "Both", puts the browsing dataset into dsEdit.
    combo->SelectItem(2);
    EXPECT_EQ(data->State(), dsEdit);
    robot.Focus(other);
    // Row 1 is current after Next, so Post writes "Both" there and row 0 keeps "Mail".
    data->Post();
    EXPECT_EQ(data->Row(1)[1], "Both");
    EXPECT_EQ(data->Row(0)[1], "Mail");

    // A record that cannot be edited shows its own value back.
    data->RefuseEdit = true;
    robot.Focus(combo);
    // The refused edit raises, and the combo goes back to the field's value, "Both", item 2.
    EXPECT_THROW(combo->SelectItem(0), EDatabaseError);
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(data->Row(1)[1], "Both");
}

TEST_F(DBComboBoxTest, IsTheDataAwareComboOfTheClassChain)
{
    EXPECT_EQ(combo->ClassName(), "TwwDBComboBox");
    EXPECT_TRUE(combo->InheritsFrom(TwwDBCustomComboBox::StaticClassInfo()));
    EXPECT_TRUE(combo->InheritsFrom(TCustomComboBox::StaticClassInfo()));
    EXPECT_TRUE(HasPropByName(combo, "DataField"));
    EXPECT_TRUE(HasPropByName(combo, "ItemIndex"));
}

}  // namespace
}  // namespace qvn::test
