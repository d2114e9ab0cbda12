/*
 * Tests TQvRadioButton's caption offset, painting, sibling unchecking and accelerator. Also tests
 * TQvRadioGroup's column layout, range limits, forwarding of clicks and keys, and the ItemIndex it
 * holds while loading. NewGroup sets the bounds and Columns before Items, so the buttons are laid
 * out as they are created, one per line of Items. The tests expect ItemIndex and Columns to stay
 * in range as Items, bounds and values change.
 */
#include <gtest/gtest.h>

#include "controls/QvMessages.h"
#include "controls/QvRadioButton.h"
#include "controls/QvRadioGroup.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/PropAccess.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

class RadioTest : public test::VclTest {
protected:
    void SetUp() override { form = NewShownForm("RadioForm"); }
    TQvRadioButton* NewRadio(TWinControl* parent, const std::string& name)
    {
        auto* r = new TQvRadioButton(form);
        r->SetName(name);
        r->SetParent(parent);
        return r;
    }
    TQvRadioGroup* NewGroup(int items, int columns, int width, int height)
    {
        auto* g = new TQvRadioGroup(form);
        g->SetParent(form);
        g->SetBounds(0, 0, width, height);
        g->SetColumns(columns);
        TStringList lines;
        for (int i = 0; i < items; ++i) lines.Add("Item" + std::to_string(i));
        g->SetItems(lines);
        return g;
    }
    TForm* form = nullptr;
};

TEST_F(RadioTest, CaptionOffsetFollowsTheFontSize)
{
    struct Case {
        int points, offset;
    };
    // The offset rises in steps over the tested sizes: 1 and 8 give 17, 9 to 15 give 19, 16 and 17
    // give 20, 18 to 23 give 21, 24 and 29 give 23, 30 gives 25, 36 and 41 give 27, 42 and 43 give
    // 29, 44 and 60 give 31, 61 and 80 give 39. Sizes of 81 and above, 0 and negative sizes give
    // 44.
    const Case cases[] = {{1, 17},  {8, 17},  {9, 19},  {12, 19}, {15, 19}, {16, 20}, {17, 20}, {18, 21}, {20, 21},
                          {23, 21}, {24, 23}, {29, 23}, {30, 25}, {36, 27}, {41, 27}, {42, 29}, {43, 29}, {44, 31},
                          {60, 31}, {61, 39}, {80, 39}, {81, 44}, {0, 44},  {-5, 44}, {100000, 44}};
    for (const Case c : cases) EXPECT_EQ(TQvRadioButton::CaptionOffset(c.points), c.offset) << c.points;

    TQvRadioButton* r = NewRadio(form, "Queue");
    r->SetColor(clWhite);
    r->Font()->SetColor(clBlack);
    r->SetCaption("&Queue");
    for (auto [size, left] : {std::pair{9, 19}, {12, 19}, {20, 21}}) {
        r->Font()->SetSize(size);
        // CaptionRect's left equals the offset for the current font size.
        EXPECT_EQ(r->CaptionRect().Left, left) << size;
    }
    // The caption's background is filled 4 pixels around the caption area, the underline drawn in the font colour.
    TBitmap b(150, 40);
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 150, 40));
    // The font is now at size 20, so the caption starts at 21; the white background reaches
    // 21-4=17, while 16 stays red.
    r->Paint(*b.Canvas());
    EXPECT_EQ(b.Pixel(21 - 4, 0), clWhite);
    EXPECT_EQ(b.Pixel(21 - 5, 0), clRed);
    bool underline = false;
    // The underline under the accelerator Q is looked for in column 22 over the top 17 rows.
    for (int y = 0; y < 17; ++y) underline = underline || b.Pixel(22, y) == clBlack;
    EXPECT_TRUE(underline);
}

TEST_F(RadioTest, CheckingUnchecksSiblingsOnly)
{
    auto* panel = new test::TTestPanel(form, form, "Panel");
    auto* other = new test::TTestPanel(form, form, "Other");
    TQvRadioButton* a = NewRadio(panel, "A");
    TQvRadioButton* b = NewRadio(panel, "B");
    TQvRadioButton* c = NewRadio(panel, "C");
    TQvRadioButton* d = NewRadio(other, "D");
    int clicks = 0;
    b->OnClick = TNotifyEvent::From([&](TObject*) { ++clicks; });
    a->SetChecked(true);
    c->SetChecked(true);
    d->SetChecked(true);
    ASSERT_TRUE(robot.Click(b));
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(c->Checked());
    // D has another parent, so it stays checked.
    EXPECT_TRUE(d->Checked());
    EXPECT_TRUE(b->TabStop());
    // Of the siblings, only the checked button keeps TabStop.
    EXPECT_FALSE(c->TabStop());
    EXPECT_EQ(clicks, 1);
    // Clicking the checked one again changes nothing.
    ASSERT_TRUE(robot.Click(b));
    EXPECT_EQ(clicks, 1);
    SetPropValue(a, "Checked", true);
    // Checking through the property path unchecks the siblings too.
    EXPECT_FALSE(b->Checked());
}

TEST_F(RadioTest, AcceleratorFocusesWithoutChecking)
{
    TQvRadioButton* r = NewRadio(form, "Mode");
    r->SetCaption("实时&R");
    // CM_DIALOGCHAR with a lower-case r matches the &R accelerator and returns 1.
    EXPECT_EQ(r->Perform(CM_DIALOGCHAR, 'r'), 1);
    EXPECT_TRUE(r->Focused());
    EXPECT_FALSE(r->Checked());
}

TEST_F(RadioTest, GroupArrangesButtonsInColumns)
{
    TQvRadioGroup* g = NewGroup(5, 2, 200, 105);
    ASSERT_EQ(g->ButtonCount(), 5);
    // With five items in two columns, buttons fill column 0 top to bottom (0, 1, 2) and then
    // column 1, so button 3 heads column 1. Each is (200-10)/2=95 wide, column 1 starts at
    // 8+95=103, and rows are 29 high from top 14, so row 2 is at 14+2*29=72.
    EXPECT_EQ(g->Buttons(3)->BoundsRect(), Bounds(103, 14, 95, 29));
    EXPECT_EQ(g->Buttons(0)->BoundsRect(), Bounds(8, 14, 95, 29));
    EXPECT_EQ(g->Buttons(2)->BoundsRect(), Bounds(8, 72, 95, 29));
    EXPECT_TRUE(g->Buttons(4)->Visible());
    EXPECT_EQ(g->Buttons(4)->Caption(), "Item4");

    // A size change re-arranges: one column of 5 in 100 x 60 -> I = 42, 8 high, margin 14 + 1.
    g->SetColumns(1);
    g->SetBounds(0, 0, 100, 60);
    // The single column is 100-10=90 wide.
    EXPECT_EQ(g->Buttons(1)->BoundsRect(), Bounds(8, 15 + 8, 90, 8));

    // Absurdly small or large groups still arrange without failing.
    g->SetBounds(0, 0, 0, 0);
    // Sixteen columns exceeds the five items; through all three changes the five buttons must
    // remain.
    g->SetColumns(16);
    g->Font()->SetHeight(-500);
    EXPECT_EQ(g->ButtonCount(), 5);
}

TEST_F(RadioTest, ItemIndexAndColumnsAreHeldInRange)
{
    TQvRadioGroup* g = NewGroup(5, 1, 200, 105);
    int clicks = 0;
    g->OnClick = TNotifyEvent::From([&](TObject*) { ++clicks; });
    // An ItemIndex above the last is cut to 4, and one below zero becomes -1.
    for (auto [set, stored] : {std::pair{7, 4}, {-3, -1}, {2, 2}}) {
        g->SetItemIndex(set);
        EXPECT_EQ(g->ItemIndex(), stored) << set;
    }
    EXPECT_TRUE(g->Buttons(2)->Checked());
    EXPECT_FALSE(g->Buttons(4)->Checked());
    // Columns are held between 1 and 16.
    for (auto [set, stored] : {std::pair{0, 1}, {20, 16}, {-1, 1}, {3, 3}}) {
        g->SetColumns(set);
        EXPECT_EQ(g->Columns(), stored) << set;
    }
    // A property path the group does not have is refused.
    EXPECT_FALSE(TrySetPropPath(g, "Nothing", 1));
    SetPropValue(g, "ItemIndex", 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
    EXPECT_FALSE(g->Buttons(2)->Checked());

    // A click on a button selects it and fires the group's click.
    clicks = 0;
    ASSERT_TRUE(robot.Click(g->Buttons(4)));
    EXPECT_EQ(g->ItemIndex(), 4);
    EXPECT_EQ(clicks, 1);

    // Fewer lines: ItemIndex follows the last, surplus buttons go.
    TStringList two;
    two.Add("x");
    two.Add("y");
    g->SetItems(two);
    EXPECT_EQ(g->ButtonCount(), 2);
    // ItemIndex 4, set by the click, is cut to the new last index, 1.
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
    EXPECT_EQ(g->Buttons(0)->Caption(), "x");

    g->SetEnabled(false);
    // Disabling the group disables its buttons.
    EXPECT_FALSE(g->Buttons(0)->Enabled());
    g->Items()->Clear();
    EXPECT_EQ(g->ButtonCount(), 0);
    // Clearing Items removes every button and resets ItemIndex to -1.
    EXPECT_EQ(g->ItemIndex(), -1);
}

TEST_F(RadioTest, GroupButtonKeysReachTheGroup)
{
    TQvRadioGroup* g = NewGroup(2, 1, 200, 105);
    std::string pressed;
    g->OnKeyPress = TKeyPressEvent::From([&](TObject*, char& key) { pressed += key; });
    g->SetItemIndex(0);
    robot.PressKey(g->Buttons(0), 'A');
    // A key pressed on a button reaches the group's OnKeyPress, arriving as a.
    EXPECT_EQ(pressed, "a");
}

TEST_F(RadioTest, LoadingStoresItemIndexUntilLoaded)
{
    auto* g = new TQvRadioGroup(form);
    g->SetParent(form);
    g->SetState(csLoading, true);
    g->SetItemIndex(9);
    g->Items()->Add("a");
    g->Items()->Add("b");
    // While loading, ItemIndex is stored as given and adding Items makes no buttons yet.
    EXPECT_EQ(g->ItemIndex(), 9);
    EXPECT_EQ(g->ButtonCount(), 0);
    g->Loaded();
    EXPECT_EQ(g->ButtonCount(), 2);
    // Loaded builds the two buttons and cuts the stored 9 to the last index, 1.
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->Buttons(1)->Checked());
}

}  // namespace
}  // namespace qvn
