/*
 * Sets integer properties by path to INT_MIN and INT_MAX, checks that each reads back clamped, and
 * then runs layout, measuring and painting on the result. Build makes a new form holding a panel,
 * a label, a page control, a labelled edit and a string grid, freeing the previous form first.
 * Exercise drives the computations that use those values. Positions read back as kMaxCoord or
 * -kMaxCoord, sizes set below zero as 0, and tab sides as TPageControl::kMaxTabSide.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "controls/ExtPageControl.h"
#include "controls/QvEdit.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Grids.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/PropAccess.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

// Integer properties set by path, as language files set them, at both ends
// of the int range: positions and sizes are held to the coordinate range and
// nothing computed from them overflows (the sanitizer build checks that).
class IntegerExtremesTest : public test::VclTest {
protected:
    // A fresh form for every value, so that no extreme adds up with another.
    void Build()
    {
        // The previous case's form, and everything it owns, goes before the new one is made.
        if (form != nullptr) FreeComponent(form);
        form = NewShownForm("frmX");
        panel = new TPanel(form);
        panel->SetName("pnl01");
        panel->SetParent(form);
        panel->SetCaption("Panel");
        panel->SetAnchors({});  // centred: its rule is pos + size / 2
        label = new TLabel(form);
        label->SetName("lbl01");
        label->SetParent(form);
        label->SetCaption("起始年月");
        pages = new TExtPageControl(form);
        pages->SetName("pg01");
        pages->SetParent(form);
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(pages);
        sheet->SetCaption("A");
        edit = new TQvEdit(form);
        edit->SetName("ed01");
        edit->SetParent(form);
        SetStrPropByName(edit, "Caption", "每隔");
        grid = new TStringGrid(form);
        grid->SetName("grd01");
        grid->SetParent(form);
    }

    // Everything that computes with the values: alignment and anchors on a
    // resize of the form, text measuring, tab and frame geometry, painting.
    void Exercise()
    {
        // Growing the form by 7 by 5 makes it lay out its children again by alignment and anchors.
        form->SetBounds(0, 0, form->Width() + 7, form->Height() + 5);
        // A new caption makes the label measure its text again with the current font.
        label->SetCaption(label->Caption() + "x");
        (void)pages->TabRect(0);
        (void)panel->DisplayRect();
        (void)grid->CellRect(grid->ColCount() - 1, grid->RowCount() - 1);
        int col = 0, row = 0;
        (void)grid->MouseToCell(kMaxCoord, kMaxCoord, col, row);
        TBitmap bitmap(40, 30);
        panel->Paint(*bitmap.Canvas());
        pages->PaintTabs(*bitmap.Canvas());
        label->Paint(*bitmap.Canvas());
        // For the panel and for the edit's label, position plus extent is converted to screen
        // coordinates.
        for (TControl* c : {static_cast<TControl*>(panel), static_cast<TControl*>(edit->EditLabel())})
            (void)c->ClientToScreen(Point(c->Width(), c->Height()));
    }

    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TLabel* label = nullptr;
    TExtPageControl* pages = nullptr;
    TQvEdit* edit = nullptr;
    TStringGrid* grid = nullptr;
};

TEST_F(IntegerExtremesTest, ValuesAreHeldToTheirRangeAndComputeWithoutOverflow)
{
    struct Case {
        std::function<TObject*()> target;
        const char* path;
        int value;
        std::function<int()> read;
        int expected;
    };
    auto thePanel = [&]() -> TObject* { return panel; };
    auto theForm = [&]() -> TObject* { return form; };
    auto theLabel = [&]() -> TObject* { return label; };
    auto thePages = [&]() -> TObject* { return pages; };
    auto theEdit = [&]() -> TObject* { return edit; };
    auto theGrid = [&]() -> TObject* { return grid; };
    // Font.Size and Font.Height have opposite signs, so size INT_MIN reads as height kMaxCoord and
    // size INT_MAX as -kMaxCoord. LabelSpacing is the only value kept unclamped at INT_MAX; the
    // label position derived from it is clamped instead, as checked after the loop.
    const Case cases[] = {
        {thePanel, "Left", INT_MAX, [&] { return panel->Left(); }, kMaxCoord},
        {thePanel, "Top", INT_MIN, [&] { return panel->Top(); }, -kMaxCoord},
        {thePanel, "Width", INT_MAX, [&] { return panel->Width(); }, kMaxCoord},
        {thePanel, "Height", INT_MIN, [&] { return panel->Height(); }, 0},
        {theForm, "ClientWidth", INT_MAX, [&] { return form->ClientWidth(); }, kMaxCoord},
        {theForm, "ClientHeight", INT_MAX, [&] { return form->ClientHeight(); }, kMaxCoord},
        {theForm, "ClientHeight", INT_MIN, [&] { return form->ClientHeight(); }, 0},
        {theLabel, "Font.Size", INT_MIN, [&] { return label->Font()->Height(); }, kMaxCoord},
        {theLabel, "Font.Size", INT_MAX, [&] { return label->Font()->Height(); }, -kMaxCoord},
        {theLabel, "Font.Height", INT_MIN, [&] { return label->Font()->Height(); }, -kMaxCoord},
        {thePanel, "Font.Height", INT_MAX, [&] { return panel->Font()->Height(); }, kMaxCoord},
        {thePages, "TabHeight", INT_MAX, [&] { return pages->TabHeight(); }, TPageControl::kMaxTabSide},
        {thePages, "TabWidth", INT_MAX, [&] { return pages->TabWidth(); }, TPageControl::kMaxTabSide},
        {thePanel, "BorderWidth", INT_MAX, [&] { return panel->BorderWidth(); }, kMaxCoord},
        {thePanel, "BevelWidth", INT_MAX, [&] { return panel->BevelWidth(); }, kMaxCoord},
        {theEdit, "Left", INT_MIN, [&] { return edit->Left(); }, -kMaxCoord},
        {theEdit, "Left", INT_MAX, [&] { return edit->Left(); }, kMaxCoord},
        {theEdit, "LabelSpacing", INT_MAX, [&] { return edit->LabelSpacing(); }, INT_MAX},
        {theGrid, "DefaultColWidth", INT_MAX, [&] { return grid->ColWidths(4); }, kMaxCoord},
        {theGrid, "GridLineWidth", INT_MAX, [&] { return grid->GridLineWidth(); }, kMaxCoord},
        {theGrid, "DefaultRowHeight", INT_MAX, [&] { return grid->CellRect(0, 4).Top; }, kMaxCoord},
    };
    for (const Case& c : cases) {
        Build();
        // TrySetPropPath must accept every extreme value, and the read must then give the clamped
        // value.
        EXPECT_TRUE(TrySetPropPath(c.target(), c.path, Variant(c.value))) << c.path;
        EXPECT_EQ(c.read(), c.expected) << c.path << " = " << c.value;
        Exercise();
    }
    // The label beside an edit at the edge, with the largest spacing, stays
    // within the range too, on either side.
    Build();
    edit->SetLabelSpacing(INT_MAX);
    edit->SetLabelPosition(lpRight);
    edit->SetLeft(INT_MAX);
    TLabel* editLabel = edit->EditLabel();
    ASSERT_NE(editLabel, nullptr);
    // To the right of an edit at the limit, with spacing INT_MAX, the label's left is clamped to
    // kMaxCoord.
    EXPECT_EQ(editLabel->Left(), kMaxCoord);
    edit->SetLabelPosition(lpLeft);
    edit->SetLeft(INT_MIN);
    // On the left side, with the edit at INT_MIN, the label's left is clamped to -kMaxCoord.
    EXPECT_EQ(editLabel->Left(), -kMaxCoord);
    Exercise();
}

}  // namespace
}  // namespace qvn
