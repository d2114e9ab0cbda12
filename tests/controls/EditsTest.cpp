/*
 * Tests the label-carrying edits, the button edit, the spin edit and the owner-drawn page control
 * on a shown TLookupForm. NewEdit makes every edit at 100,50 with size 121x21 and AutoSize off, so
 * the expected label and button rectangles below are sums of those numbers. CheckLabelPlacement
 * runs the same label checks for each of the three edit types. A label or button freed from
 * outside must be dropped by its edit. A button click must end in the form's Lookups list unless
 * an OnDialog handler takes it.
 */
#include <gtest/gtest.h>

#include "controls/ExtPageControl.h"
#include "controls/LookupTestForm.h"
#include "controls/QvBtnDBEdit.h"
#include "controls/QvDBEdit.h"
#include "controls/QvEdit.h"
#include "controls/QvSpinEdit.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/PropAccess.h"
#include "support/TestDataSet.h"
#include "vcl/DataSource.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

using test::TLookupForm;

class EditsTest : public test::VclTest {
protected:
    void SetUp() override { form = NewShownForm<TLookupForm>("EditForm"); }
    template <typename E>
    E* NewEdit(const std::string& name)
    {
        auto* e = new E(form);
        e->SetName(name);
        e->SetParent(form);
        // AutoSize is off so the height stays 21, which every expected label top and button size
        // depends on.
        e->SetAutoSize(false);
        e->SetBounds(100, 50, 121, 21);
        return e;
    }
    TLookupForm* form = nullptr;
};

// Label placement is the same for the three edits that carry a label.
template <typename E>
void CheckLabelPlacement(E* edit)
{
    TLabel* label = edit->EditLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Name(), "EditLabel");
    EXPECT_EQ(label->FocusControl(), edit);
    EXPECT_EQ(GetStrPropByName(edit, "Caption"), "");
    EXPECT_EQ(GetPropValue(edit, "LabelPosition"), Variant("lpLeft"));
    EXPECT_EQ(edit->LabelSpacing(), 4);
    // A fixed 40x13 label makes the expected positions depend only on the edit's bounds and the
    // spacing.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 40, 13);

    struct Case {
        TLabelPosition position;
        int left, top;
    };
    // Worked from the edit at 100,50,121,21 with spacing 4: left is 100-40-4=56 at top
    // 50+(21-13)/2=54; above is at top 50-13-4=33; below is at 50+21+4=75; right is at
    // 100+121+4=225.
    for (const Case c : {Case{lpLeft, 56, 54}, {lpAbove, 100, 33}, {lpBelow, 100, 75}, {lpRight, 225, 54}}) {
        edit->SetLabelPosition(c.position);
        EXPECT_EQ(label->BoundsRect(), Bounds(c.left, c.top, 40, 13)) << c.position;
    }
    // A negative spacing is refused and the previous 4 stays.
    edit->SetLabelSpacing(-1);
    EXPECT_EQ(edit->LabelSpacing(), 4);
    edit->SetLabelSpacing(0);
    // Still on the right, spacing 0 puts the label at 100+121=221, touching the edit.
    EXPECT_EQ(label->Left(), 221);
    // The label follows the edit's moves, visibility and enabled state, and its caption.
    edit->SetLabelPosition(lpLeft);
    edit->SetLabelSpacing(4);
    edit->SetLeft(200);
    // 200-40-4=156, so the label moved with the edit.
    EXPECT_EQ(label->Left(), 156);
    SetStrPropByName(edit, "Caption", "每隔");
    EXPECT_EQ(label->Caption(), "每隔");
    // The Caption property goes to the label and leaves the edit's text alone.
    EXPECT_EQ(edit->Text(), "");
    edit->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    edit->SetVisible(true);
    edit->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    EXPECT_EQ(label->Parent(), edit->Parent());

    // A label freed elsewhere is forgotten.
    FreeComponent(label);
    // After the label is freed the edit returns no label, and the Caption write and move that
    // follow run with no label to update.
    EXPECT_EQ(edit->EditLabel(), nullptr);
    EXPECT_EQ(GetStrPropByName(edit, "Caption"), "");
    SetStrPropByName(edit, "Caption", "x");
    edit->SetLeft(10);
}

TEST_F(EditsTest, EditsCarryTheirLabel)
{
    {
        SCOPED_TRACE("TQvEdit");
        CheckLabelPlacement(NewEdit<TQvEdit>("Hours"));
    }
    {
        SCOPED_TRACE("TQvDBEdit");
        CheckLabelPlacement(NewEdit<TQvDBEdit>("Field"));
    }
    {
        SCOPED_TRACE("TQvBtnDBEdit");
        CheckLabelPlacement(NewEdit<TQvBtnDBEdit>("Lookup"));
    }
}

TEST_F(EditsTest, EditSettingsDeclareTheirDefaults)
{
    auto* edit = NewEdit<TQvBtnDBEdit>("Lookup");
    const char* names[] = {"LabelPosition", "LabelSpacing", "ButtonSpacing", "GlyphIndex"};
    // All four properties start at their declared defaults; each setter below moves one of them
    // away from it.
    for (const char* name : names) EXPECT_TRUE(IsDefaultPropValue(edit, *FindPropInfo(edit, name))) << name;
    edit->SetLabelPosition(lpAbove);
    edit->SetLabelSpacing(6);
    edit->SetButtonSpacing(3);
    edit->SetGlyphIndex(9);
    for (const char* name : names) EXPECT_FALSE(IsDefaultPropValue(edit, *FindPropInfo(edit, name))) << name;
    auto* plain = NewEdit<TQvEdit>("Every");
    // A plain edit has the same LabelSpacing default.
    EXPECT_TRUE(IsDefaultPropValue(plain, *FindPropInfo(plain, "LabelSpacing")));
}

TEST_F(EditsTest, DataFieldGivesTheCaptionOnlyWhileDesigning)
{
    // Two columns and one row, where only SchemeName gets a display label.
    auto* data = new test::TTestDataSet(form, {"SchemeName", "Creator"});
    data->FieldByName("SchemeName")->SetDisplayLabel("方案名");
    data->AppendRow({"s1", "u1"});
    data->Open();
    auto* source = new TDataSource(form);
    source->SetDataSet(data);
    auto* edit = NewEdit<TQvDBEdit>("Field");
    edit->SetDataSource(source);
    SetStrPropByName(edit, "DataField", "SchemeName");
    EXPECT_EQ(edit->DataField(), "SchemeName");
    // Outside design time the data field leaves the label caption empty.
    EXPECT_EQ(edit->LabelCaption(), "");
    edit->SetState(csDesigning, true);
    edit->SetDataField("Creator");
    // At design time a field without a display label gives its field name.
    EXPECT_EQ(edit->LabelCaption(), "Creator");
    edit->SetDataField("SchemeName");
    EXPECT_EQ(edit->LabelCaption(), "方案名");
    edit->SetDataField("NoSuchField");
    // An unknown field name leaves the last caption in place.
    EXPECT_EQ(edit->LabelCaption(), "方案名");
}

TEST_F(EditsTest, ButtonEditPlacesItsButtonAndAsksForTheLookup)
{
    auto* edit = NewEdit<TQvBtnDBEdit>("Lookup");
    TGSpeedButton* button = edit->Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), "F2Button");
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(button->GlyphIndex(), 8);
    EXPECT_EQ(edit->GlyphIndex(), 8);
    EXPECT_EQ(edit->ButtonSpacing(), 2);
    // The button sits ButtonSpacing 2 to the right of the edit, at 100+121+2=223 with the same
    // top, and is square at the edit's height of 21.
    EXPECT_EQ(button->BoundsRect(), Bounds(223, 50, 21, 21));
    EXPECT_EQ(edit->GlyphButtons(), std::vector<TComponent*>{button});

    SetPropValue(edit, "ButtonSpacing", 5);
    SetPropValue(edit, "GlyphIndex", 47);
    SetStrPropByName(edit, "ButtonHint", "查找");
    // Spacing 5 gives 100+121+5=226.
    EXPECT_EQ(button->BoundsRect(), Bounds(226, 50, 21, 21));
    EXPECT_EQ(button->GlyphIndex(), 47);
    EXPECT_EQ(button->Hint(), "查找");
    edit->SetBounds(10, 10, 50, 30);
    // After SetBounds(10,10,50,30) the button is at 10+50+5=65 and is 30x30, square at the new
    // height.
    EXPECT_EQ(button->BoundsRect(), Bounds(65, 10, 30, 30));

    ASSERT_TRUE(robot.Click(button));
    EXPECT_TRUE(edit->Focused());
    // A click focuses the edit and asks the form for one lookup on it.
    EXPECT_EQ(form->Lookups, std::vector<TWinControl*>{edit});

    // OnDialog replaces the lookup.
    std::vector<TObject*> dialogs;
    edit->OnDialog = TNotifyEvent::From([&](TObject* sender) { dialogs.push_back(sender); });
    ASSERT_TRUE(robot.Click(button));
    EXPECT_EQ(dialogs, std::vector<TObject*>{edit});
    // With OnDialog set, the handler receives the edit and no second lookup is recorded.
    EXPECT_EQ(form->Lookups.size(), 1u);

    // The button follows the edit; disabled, there is nothing to click.
    edit->OnDialog = nullptr;
    edit->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    // Click reports false because a disabled button cannot be clicked.
    EXPECT_FALSE(robot.Click(button));
    edit->SetVisible(false);
    EXPECT_FALSE(button->Visible());

    FreeComponent(button);
    EXPECT_EQ(edit->Button(), nullptr);
    // A freed button is dropped from Button and GlyphButtons. The setters that follow run without
    // it, and ButtonHint then reads empty.
    EXPECT_TRUE(edit->GlyphButtons().empty());
    edit->SetVisible(true);
    edit->SetGlyphIndex(4);
    EXPECT_EQ(edit->ButtonHint(), "");
}

TEST_F(EditsTest, SpinEditKeepsTheSignFirst)
{
    auto* spin = new TQvSpinEdit(form);
    spin->SetParent(form);
    std::vector<std::string> changes;
    spin->OnChange = TNotifyEvent::From([&](TObject*) { changes.push_back(spin->Text()); });

    struct Case {
        const char* typed;
        const char* kept;
        bool reported;
    };
    // Only a leading sign is kept, because the text is cut at the first + or - after the start:
    // 12+ keeps 12 and 1+2 keeps 1. Spaces alone are kept but fire no change.
    const Case cases[] = {{"12+", "12", true}, {"-5", "-5", true}, {"+5", "+5", true}, {"5-", "5", true},
                          {"1+2", "1", true},  {"-5-", "-5", true}, {"  ", "  ", false}, {"-", "-", true}};
    for (const Case c : cases) {
        // Each case starts from 7, so a change is reported whenever the kept text differs from 7.
        spin->SetText("7");
        changes.clear();
        spin->SetText(c.typed);
        EXPECT_EQ(spin->Text(), c.kept) << c.typed;
        EXPECT_EQ(changes, c.reported ? std::vector<std::string>{c.kept} : std::vector<std::string>{}) << c.typed;
    }
    changes.clear();
    spin->SetText("");
    // Going from - to an empty text fires no OnChange.
    EXPECT_TRUE(changes.empty());
    robot.Type(spin, "3+");
    // Typed keys follow the same rule as SetText.
    EXPECT_EQ(spin->Text(), "3");
}

TEST_F(EditsTest, PageControlDrawsItsTabs)
{
    auto* pages = new TExtPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(0, 0, 300, 200);
    EXPECT_TRUE(pages->OwnerDraw());
    for (const char* caption : {"A", "B", "C"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(pages);
        sheet->SetCaption(caption);
    }
    // Hiding page B leaves two tabs, A and C, so tab index 1 shows page C.
    pages->Pages(1)->SetTabVisible(false);
    pages->SetActivePageIndex(0);

    std::vector<std::pair<int, bool>> drawn;
    SetMethodPropByName(pages, "OnDrawTab", TDrawTabEvent::From([&](TObject*, int index, const TRect&, bool active) {
                                                  drawn.emplace_back(index, active);
                                              }).ToMethod());
    TBitmap b(300, 200);
    pages->PaintTabs(*b.Canvas());
    // The handler is called once for each visible tab, with its index and whether it is the active
    // one.
    EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}}));

    pages->OnDrawTab = nullptr;
    // With no handler the control paints the tabs itself.
    pages->PaintTabs(*b.Canvas());
    const TRect active = pages->TabRect(0), inactive = pages->TabRect(1);
    // Active: shrunk by 2 and filled with the active caption colour; inactive: the whole tab.
    EXPECT_EQ(b.Pixel(active.Left + 2, active.Top + 2), ColorToRGB(clActiveCaption));
    EXPECT_NE(b.Pixel(active.Left + 1, active.Top + 1), ColorToRGB(clActiveCaption));
    EXPECT_EQ(b.Pixel(inactive.Left, inactive.Top), ColorToRGB(clInactiveCaption));
    // Tab 1 shows page C: its caption's width decides nothing here, but the page is the right one.
    EXPECT_EQ(pages->PageForTab(1)->Caption(), "C");
}

}  // namespace
}  // namespace qvn
