/*
 * Tests how language files reach items inside lists through indexed property names such as Items_3
 * or Columns_1.Caption, and how the code converter reaches every kind of list on a form. Build
 * puts a combo box, a list view, a tree view and a label holding GB texts on a shown form.
 * Configure writes the UI code page and creates the CHS folder, which Apply needs. Apply writes
 * L.Lng, activates a controller on it and reads the form.
 */
#include <gtest/gtest.h>

#include "controls/QvRadioGroup.h"
#include "controls/SelectPnl.h"
#include "lang/CodeConverter.h"
#include "lang/LanguageController.h"
#include "platform/CodePage.h"
#include "support/ZentorFixture.h"
#include "support/TestDataSet.h"
#include "vcl/ComboBox.h"
#include "vcl/DBComboBox.h"
#include "vcl/DataSource.h"
#include "vcl/Grids.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/Memo.h"
#include "vcl/Menus.h"
#include "vcl/StringAlignGrid.h"
#include "vcl/TabSet.h"
#include "vcl/TreeView.h"
#include "vcl/VclTestKit.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

// A form with one of each kind of list the language files and the converter reach.
class LanguageListsTest : public test::VclTest {
protected:
    // The combo selects its second line, and the list item's second sub-item has no column above
    // it. The conversion test checks both of these.
    void Build()
    {
        form = NewShownForm("frmLists");
        combo = new TComboBox(form);
        combo->SetName("cbo03");
        combo->SetParent(form);
        combo->Items()->Add("供应商");
        combo->Items()->Add("员工");
        combo->SetItemIndex(1);
        list = new TListView(form);
        list->SetName("lvList");
        list->SetParent(form);
        list->Columns()->Add()->SetCaption("编号");
        list->Columns()->Add()->SetCaption("名称");
        TListItem* item = list->Items()->Add();
        item->SetCaption("应付");
        item->SubItems()->Add("供应商");
        item->SubItems()->Add("员工");  // under no column
        tree = new TTreeView(form);
        tree->SetName("tvTree");
        tree->SetParent(form);
        TTreeNode* root = tree->Items()->Add(nullptr, "应付");
        tree->Items()->AddChild(root, "员工");
        label = new TLabel(form);
        label->SetName("lbl01");
        label->SetParent(form);
        label->SetCaption("起始年月");
    }
    void Configure(const std::string& ui)
    {
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=" + ui + "\n");
        install_.WriteFile("client/MultiLanguage/CHS/readme.txt", "");
    }
    void Apply(const std::string& xml)
    {
        install_.WriteFile("client/MultiLanguage/CHS/L.Lng", xml);
        TQvLangController c(nullptr);
        c.SetLangPackageName("L");
        c.SetActive(true);
        c.ReadComponent(form);
    }

    test::ZentorInstall install_;
    TForm* form = nullptr;
    TComboBox* combo = nullptr;
    TListView* list = nullptr;
    TTreeView* tree = nullptr;
    TLabel* label = nullptr;
};

TEST_F(LanguageListsTest, IndexedPathsReachLinesColumnsItemsAndNodes)
{
    Configure("936");
    Build();
    // Items_3 on a two-line combo adds lines up to the fourth, leaving the third empty. Columns_5
    // and Items_9 lie past the end and set nothing.
    Apply("<L><cbo03 Items_3=\"fourth\"/>"
          "<lvList Columns_1.Caption=\"Name\" Columns_5.Caption=\"none\" Items_0.Caption=\"AP\"/>"
          "<tvTree Items_1.Text=\"Staff\" Items_9.Text=\"none\"/>"
          "<lbl01 Caption=\"Start\" Font.Color=\"clRed\" Tag_2=\"stops\"/></L>");
    ASSERT_EQ(combo->Items()->Count(), 4);
    EXPECT_EQ(combo->Items()->Get(2), "");
    EXPECT_EQ(combo->Items()->Get(3), "fourth");
    EXPECT_EQ(combo->ItemIndex(), 1);  // the selection is unchanged
    EXPECT_EQ(list->Columns()->Items(1)->Caption(), "Name");
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "AP");
    EXPECT_EQ(tree->Items()->Item(1)->Text(), "Staff");
    EXPECT_EQ(label->Caption(), "Start");
    EXPECT_EQ(label->Font()->Color(), clRed);
}

TEST_F(LanguageListsTest, AnIndexedNameThatReachesNoElementSetsNothing)
{
    Configure("936");
    Build();
    // The index sits on the property after the list (Caption_3, Text_0), on a name that is no list
    // (Foo_1), or on an object property (Font_0). Each of these reaches nothing, so every original
    // text and colour stays.
    Apply("<L><lvList Items_0.Caption_3=\"item\" Columns_0.Caption_1=\"column\"/>"
          "<tvTree Items_1.Text_0=\"node\"/>"
          "<lbl01 Foo_1.Caption=\"label\" Font_0.Color=\"clRed\"/></L>");
    EXPECT_EQ(list->Items()->Item(0)->Caption(), "应付");
    EXPECT_EQ(list->Columns()->Items(0)->Caption(), "编号");
    EXPECT_EQ(tree->Items()->Item(1)->Text(), "员工");
    EXPECT_EQ(label->Caption(), "起始年月");
    // Neither the label's colour nor its font's colour becomes clRed, so Font_0.Color is not read
    // as Color or as Font.Color.
    EXPECT_NE(label->Color(), clRed);
    EXPECT_NE(label->Font()->Color(), clRed);
}

TEST_F(LanguageListsTest, ADataAwareComboKeepsItsItemAndLeavesTheRecordAlone)
{
    Configure("936");
    Build();
    // The combo is bound to a record holding 员工, its second item. Translating the items must keep
    // the selection by index without putting the data set into editing or changing the record.
    auto* data = new test::TTestDataSet(form, {"KIND"});
    data->AppendRow({"员工"});
    data->Open();
    auto* source = new TDataSource(form);
    source->SetDataSet(data);
    auto* kinds = new TwwDBComboBox(form);
    kinds->SetName("cboKind");
    kinds->SetParent(form);
    kinds->SetStyle(csDropDownList);
    kinds->Items()->Add("供应商");
    kinds->Items()->Add("员工");
    kinds->SetDataSource(source);
    kinds->SetDataField("KIND");
    ASSERT_EQ(kinds->ItemIndex(), 1);
    Apply("<L><cboKind Items_0=\"Supplier\" Items_1=\"Employee\"/></L>");
    EXPECT_EQ(kinds->Items()->Get(1), "Employee");
    EXPECT_EQ(kinds->ItemIndex(), 1);
    EXPECT_EQ(data->State(), dsBrowse);
    EXPECT_EQ(data->Row(0)[0], "员工");
}

TEST_F(LanguageListsTest, AColumnPastTheEndChangesNothing)
{
    Configure("936");
    Build();
    // With the second column deleted, Columns_1 is past the end. No column is added, and the
    // caption is not applied to the list view itself either.
    list->Columns()->Delete(1);
    Apply("<L><lvList Columns_1.Caption=\"x\"/></L>");
    EXPECT_EQ(list->Columns()->Count(), 1);
    EXPECT_EQ(list->Columns()->Items(0)->Caption(), "编号");
    EXPECT_EQ(list->Caption(), "");
}

// Filling a list up to line N is one change of the list, not N (each change
// of a memo rewrites its whole text, each of a radio group its buttons).
TEST_F(LanguageListsTest, FillingUpToALineChangesTheListOnce)
{
    Configure("936");
    Build();
    auto* memo = new TMemo(form);
    memo->SetName("mmo01");
    memo->SetParent(form);
    memo->Lines()->Add("first");
    int memoChanges = 0;
    memo->OnChange = TNotifyEvent::From([&](TObject*) { ++memoChanges; });
    auto* group = new TQvRadioGroup(form);
    group->SetName("rgp01");
    group->SetParent(form);
    int groupListChanges = 0;
    // The group's own handler is kept and called from the counting one, so the group still
    // rebuilds its buttons. It is put back at the end of the test.
    TNotifyEvent groupHandler = group->Items()->OnChange;
    group->Items()->OnChange = TNotifyEvent::From([&](TObject* sender) {
        ++groupListChanges;
        groupHandler(sender);
    });
    Apply("<L><mmo01 Lines_2999=\"x\"/><rgp01 Items_2999=\"x\"/></L>");
    ASSERT_EQ(memo->Lines()->Count(), 3000);
    EXPECT_EQ(memo->Lines()->Get(0), "first");
    // The lines between the old last line and the indexed one are added empty.
    EXPECT_EQ(memo->Lines()->Get(1), "");
    EXPECT_EQ(memo->Lines()->Get(2999), "x");
    EXPECT_EQ(memoChanges, 1);
    ASSERT_EQ(group->ButtonCount(), 3000);
    EXPECT_EQ(group->Buttons(2999)->Caption(), "x");
    EXPECT_EQ(groupListChanges, 1);
    group->Items()->OnChange = groupHandler;
    memo->OnChange = nullptr;
}

// A grid size that fails is ignored as any failing attribute, and leaves the
// grid as it was; later attributes and resizes work on a sound grid.
TEST_F(LanguageListsTest, AnOversizedGridIsRefusedAndTheGridStaysSound)
{
    Configure("936");
    Build();
    auto* grid = new TStringGrid(form);
    grid->SetName("grd01");
    grid->SetParent(form);
    grid->SetCells(4, 4, "corner");
    // ColCount 100000 is accepted on its own, but RowCount 100000 on top of it fails and is
    // ignored, so the rows stay at 5. FixedRows after it still applies.
    Apply("<frmLists><grd01 ColCount=\"100000\" RowCount=\"100000\" FixedRows=\"2\"/></frmLists>");
    EXPECT_EQ(grid->ColCount(), 100000);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->FixedRows(), 2);
    Apply("<frmLists><grd01 ColCount=\"2\"/></frmLists>");
    EXPECT_EQ(grid->ColCount(), 2);
    grid->SetCells(1, 4, "written");
    EXPECT_EQ(grid->Cells(1, 4), "written");
    // A ColCount of 2147483647 fails and the grid keeps 2 columns. The RowCount after it still
    // applies, and the cell written earlier survives.
    Apply("<frmLists><grd01 ColCount=\"2147483647\" RowCount=\"7\"/></frmLists>");
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 7);
    EXPECT_EQ(grid->Cells(1, 4), "written");
}

TEST_F(LanguageListsTest, WholeFormConversionReachesEveryKindOfList)
{
    // UI 950 with the default 936 database on a GBK system converts the texts of every list to
    // Big5. The selected indexes of the combo and the tab set keep their values. The combo and the
    // popup menu become owner-drawn.
    Configure("950");
    Build();
    auto* tabs = new TTabSet(form);
    tabs->SetParent(form);
    tabs->Tabs()->Add("基本");
    tabs->Tabs()->Add("系统");
    tabs->SetTabIndex(1);
    auto* grid = new TStringAlignGrid(form);
    grid->SetParent(form);
    grid->SetCells(1, 1, "金额");
    TStringList kinds;
    kinds.Add("1.系统用户");
    grid->SetColEditor(2, TColumnEditor::PickListOf(kinds));
    auto* menu = new TPopupMenu(form);
    auto* panel = new TSelectPanel(form);
    panel->SetName("sp02");
    panel->SetParent(form);
    panel->SetHintWord("编号");
    TCodeConverter conv(form);
    conv.ConvertComponents(form);
    EXPECT_EQ(panel->HintWord(), conv.GBToBig5("编号"));
    const auto big5 = [&](const char* gb) { return conv.GBToBig5(gb); };
    EXPECT_EQ(combo->Items()->Get(0), big5("供应商"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Style(), csOwnerDrawFixed);
    EXPECT_EQ(list->Columns()->Items(0)->Caption(), big5("编号"));
    EXPECT_EQ(list->Items()->Item(0)->Caption(), big5("应付"));
    EXPECT_EQ(list->Items()->Item(0)->SubItems()->Get(0), big5("供应商"));
    EXPECT_EQ(list->Items()->Item(0)->SubItems()->Get(1), "员工");  // under no column: untouched
    EXPECT_EQ(tree->Items()->Item(1)->Text(), big5("员工"));
    EXPECT_EQ(label->Caption(), big5("起始年月"));
    EXPECT_EQ(label->Font()->Charset(), 136);
    EXPECT_EQ(tabs->Tabs()->Get(1), big5("系统"));
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(grid->Cells(1, 1), big5("金额"));
    EXPECT_EQ(grid->ColEditor(2).PickList, std::vector<AnsiString>{big5("1.系统用户")}) << "a pick list is a text too";
    EXPECT_TRUE(menu->OwnerDraw());
}

TEST_F(LanguageListsTest, GBInterfaceOnBig5SystemOnlyTurnsListsOwnerDrawn)
{
    // The process code page is Big5 while the converter is built and run, which is what gives UI
    // conversion 4.
    test::ScopedProcessCodePage codePage(CP_BIG5);
    Configure("936");
    Build();
    auto* menu = new TPopupMenu(form);
    TCodeConverter conv(form);
    ASSERT_EQ(conv.UIConversion(), 4);
    conv.ConvertComponents(form);
    codePage.Set(CP_GBK);  // the captions below are written in GB
    // The texts stay in GB; only the combo's style, the menu's owner drawing and the label's font
    // charset change.
    EXPECT_EQ(list->Columns()->Items(0)->Caption(), "编号");
    EXPECT_EQ(label->Caption(), "起始年月");
    EXPECT_EQ(combo->Style(), csOwnerDrawFixed);
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_EQ(label->Font()->Charset(), 134);
}

}  // namespace
}  // namespace qvn
