/*
 * Tests the select panel as a whole. They check the pixel layout of each style under headless
 * metrics, the size swap between the range and list layouts, the style-change events, and the
 * lookup, delete and clear buttons. They also cover word lists, hints, glyphs, enabling, access to
 * properties and events by name, the forwarding of part events to the panel, and survival of
 * absurd sizes and fonts. Tests drive the fixture's `panel` on its `form` through `robot`, which
 * clicks and presses keys as a user would and records dialogs.
 */
#include <gtest/gtest.h>

#include "controls/GSpeedButton.h"
#include "controls/SelectPanelFixture.h"
#include "lang/DisabledGlyph.h"
#include "vcl/PropAccess.h"

namespace qvn::test {
namespace {

// The expected left, top, width and height of one control.
struct Box {
    int left, top, width, height;
};

// Checks all four bounds of a control, and tags each failure with `what` so the failing part can
// be identified.
void ExpectBox(const TControl* c, Box b, const char* what)
{
    EXPECT_EQ(c->Left(), b.left) << what;
    EXPECT_EQ(c->Top(), b.top) << what;
    EXPECT_EQ(c->Width(), b.width) << what;
    EXPECT_EQ(c->Height(), b.height) << what;
}

// Headless metrics: text 13 high, 5 wide per byte; "起" and "止" are two bytes.
TEST_F(SelectPanelTest, HorizontalRangeLayoutFollowsTheArithmetic)
{
    ASSERT_EQ(panel->Style(), sp_Range);
    // Both frames share one box inside the 353 × 45 panel. The list frame simply stays hidden in
    // range style.
    ExpectBox(panel->RangePanel(), {2, 16, 348, 26}, "RangePanel");
    ExpectBox(panel->ListPanel(), {2, 16, 348, 26}, "ListPanel");
    // The label is 10 wide because its two-byte caption × 5 = 10.
    ExpectBox(panel->BeginLabel(), {2, 1, 10, 13}, "BeginLabel");
    ExpectBox(panel->BeginEdit(), {13, 1, 135, 24}, "BeginEdit");
    // The parts run left to right: 150 = 13 + 135 + 2, 175 = 150 + 23 + 2, 187 = 175 + 10 + 2, and
    // 324 = 187 + 135 + 2. The last button therefore ends at 347, inside the 348-wide frame.
    ExpectBox(panel->BeginButton(), {150, 1, 23, 23}, "BeginButton");
    ExpectBox(panel->EndLabel(), {175, 1, 10, 13}, "EndLabel");
    ExpectBox(panel->EndEdit(), {187, 1, 135, 24}, "EndEdit");
    ExpectBox(panel->EndButton(), {324, 1, 23, 23}, "EndButton");
    EXPECT_FALSE(panel->TypeCheck()->Visible());
    EXPECT_TRUE(panel->RangePanel()->Visible());
    EXPECT_FALSE(panel->ListPanel()->Visible());
}

TEST_F(SelectPanelTest, WithoutLookupButtonsTheEditsShareTheWidth)
{
    // Turning off lookups hides all three lookup buttons and lets the edits take the freed width.
    panel->SetCanOpenWin(false);
    for (TControl* b : {static_cast<TControl*>(panel->BeginButton()), static_cast<TControl*>(panel->EndButton()),
                        static_cast<TControl*>(panel->ListButton())})
        EXPECT_FALSE(b->Visible());
    // w = 348 - 2 - 10 - 10 - 4 = 322
    ExpectBox(panel->BeginEdit(), {13, 1, 160, 24}, "BeginEdit");
    // EndLabel sits at 13 + 160 + 4 = 177, and EndEdit at 177 + 10 + 2 = 189.
    ExpectBox(panel->EndLabel(), {177, 1, 10, 13}, "EndLabel");
    ExpectBox(panel->EndEdit(), {189, 1, 160, 24}, "EndEdit");
}

TEST_F(SelectPanelTest, UserChoiceSwapsSizeAndStacksTheRange)
{
    // Moving from range to user choice swaps the panel to the list layout size of 200 × 105. It
    // stores the range size 353 × 45 as the other size for the way back.
    panel->SetStyle(sp_UserChoice);
    EXPECT_EQ(panel->Width(), 200);
    EXPECT_EQ(panel->Height(), 105);
    EXPECT_EQ(panel->OtherWidth(), 353);
    EXPECT_EQ(panel->OtherHeight(), 45);
    ExpectBox(panel->TypeCheck(), {16, 14, 64, 15}, "TypeCheck");
    ExpectBox(panel->RangePanel(), {2, 29, 196, 74}, "RangePanel");
    ExpectBox(panel->ListPanel(), {2, 29, 196, 74}, "ListPanel");
    // The range is stacked: EndLabel's top of 40 is 8 + 24 + 8, which is the first label's top
    // plus an edit's height plus the same gap.
    ExpectBox(panel->BeginLabel(), {2, 8, 10, 13}, "BeginLabel");
    ExpectBox(panel->BeginEdit(), {14, 8, 157, 24}, "BeginEdit");
    ExpectBox(panel->BeginButton(), {172, 8, 23, 23}, "BeginButton");
    ExpectBox(panel->EndLabel(), {2, 40, 10, 13}, "EndLabel");
    ExpectBox(panel->EndEdit(), {14, 40, 157, 24}, "EndEdit");
    ExpectBox(panel->EndButton(), {172, 40, 23, 23}, "EndButton");
    // The list fills the frame except for a column of three 23-pixel buttons at x = 172, stacked
    // at tops 0, 23 and 46.
    ExpectBox(panel->ItemList(), {0, 0, 170, 74}, "ItemList");
    ExpectBox(panel->ListButton(), {172, 0, 23, 23}, "ListButton");
    ExpectBox(panel->DeleteButton(), {172, 23, 23, 23}, "DeleteButton");
    ExpectBox(panel->ClearButton(), {172, 46, 23, 23}, "ClearButton");
    EXPECT_TRUE(panel->TypeCheck()->Visible());
}

TEST_F(SelectPanelTest, SizeSwapsOnlyBetweenTheTwoLayoutFamilies)
{
    struct Step {
        TSelectStyle style;
        int width, height;
    };
    // Discrete and user choice form one family, and horizontal range the other. The size changes
    // only when a step crosses between the two families.
    const Step steps[] = {{sp_Discrete, 200, 105}, {sp_UserChoice, 200, 105}, {sp_Discrete, 200, 105},
                          {sp_Range, 353, 45},     {sp_Range, 353, 45}};
    for (const Step& s : steps) {
        panel->SetStyle(s.style);
        EXPECT_EQ(panel->Width(), s.width) << s.style;
        EXPECT_EQ(panel->Height(), s.height) << s.style;
    }
    // A vertical range belongs to the list family: no swap into it or out of it.
    panel->SetUseVertical(true);
    EXPECT_EQ(panel->Width(), 200);
    panel->SetStyle(sp_Discrete);
    EXPECT_EQ(panel->Width(), 200);
}

TEST_F(SelectPanelTest, UseVerticalAppliesOnlyInRangeStyle)
{
    panel->SetStyle(sp_Discrete);
    // Vertical layout is refused outside range style, and the flag reads back false.
    panel->SetUseVertical(true);
    EXPECT_FALSE(panel->UseVertical());
    panel->SetStyle(sp_Range);
    panel->SetUseVertical(true);
    EXPECT_TRUE(panel->UseVertical());
    EXPECT_EQ(panel->Width(), 200);
    // Checks that the margin above the first label repeats between BeginEdit's bottom and
    // EndLabel, as in 8 + 24 + 8 = 40.
    EXPECT_EQ(panel->BeginLabel()->Top(), panel->EndLabel()->Top() - panel->BeginEdit()->Height() - panel->BeginLabel()->Top());
}

TEST_F(SelectPanelTest, StyleChangingMayRefuseOrRedirect)
{
    std::vector<std::string> log;
    bool accept = false;
    TSelectStyle redirect = sp_Discrete;
    // The handler sees the current and requested styles. It can refuse the change through `ok` and
    // redirect it through `next`.
    panel->OnStyleChanging = TStyleChangingEvent::From([&](TObject*, TSelectStyle now, TSelectStyle& next, bool& ok) {
        log.push_back("changing " + std::to_string(now) + "->" + std::to_string(next));
        ok = accept;
        next = redirect;
    });
    panel->OnStyleChange = TStyleChangeEvent::From([&](TObject*, TSelectStyle oldStyle, TSelectStyle newStyle) {
        log.push_back("change " + std::to_string(oldStyle) + "->" + std::to_string(newStyle));
    });
    // The refused change leaves the style as range at the range width. The log shows that sp_Range
    // prints as 0, sp_UserChoice as 2 and sp_Discrete as 1.
    panel->SetStyle(sp_UserChoice);
    EXPECT_EQ(panel->Style(), sp_Range);
    EXPECT_EQ(panel->Width(), 353);
    EXPECT_TRUE(panel->RangePanel()->Visible());

    accept = true;
    panel->SetStyle(sp_UserChoice);
    EXPECT_EQ(panel->Style(), sp_Discrete);
    EXPECT_TRUE(panel->ListPanel()->Visible());
    EXPECT_FALSE(panel->TypeCheck()->Visible());
    // OnStyleChange reports the redirected style that was actually applied, and it fires only for
    // the accepted change.
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0->2", "changing 0->2", "change 0->1"}));
}

TEST_F(SelectPanelTest, TypeCheckSwitchesBetweenRangeAndList)
{
    panel->SetStyle(sp_UserChoice);
    int typeClicks = 0;
    panel->OnTypeClick = TNotifyEvent::From([&](TObject*) { ++typeClicks; });
    ASSERT_TRUE(panel->IsRangeMode());
    // Clicking the check box turns user choice off, which hides the range and shows the list.
    ASSERT_TRUE(robot.Click(panel->TypeCheck()));
    EXPECT_FALSE(panel->UserChoice());
    EXPECT_FALSE(panel->IsRangeMode());
    EXPECT_TRUE(panel->ListPanel()->Visible());
    EXPECT_FALSE(panel->RangePanel()->Visible());
    EXPECT_EQ(typeClicks, 1);

    // Setting UserChoice in code also raises OnTypeClick, which is why the count reaches 2.
    panel->SetUserChoice(true);
    EXPECT_TRUE(panel->TypeCheck()->Checked());
    EXPECT_TRUE(panel->RangePanel()->Visible());
    EXPECT_EQ(typeClicks, 2);
}

TEST_F(SelectPanelTest, UserChoiceOutsideItsStyleIsIgnored)
{
    // Outside user-choice style the setter has no effect: UserChoice stays true and the panel
    // stays in range mode.
    panel->SetUserChoice(false);
    EXPECT_TRUE(panel->UserChoice());
    EXPECT_TRUE(panel->IsRangeMode());
    panel->SetStyle(sp_Discrete);
    EXPECT_FALSE(panel->IsRangeMode());
}

TEST_F(SelectPanelTest, LookupButtonsFocusTheTargetAskTheOwnerThenReport)
{
    panel->SetStyle(sp_UserChoice);
    std::vector<std::string> log;
    // Each handler call checks that the target already has focus, showing that focus comes before
    // the event.
    panel->OnOpenWinClick = TOpenWinClickEvent::From([&](TSelectPanel* p, TWinControl* target) {
        EXPECT_EQ(p, panel);
        log.push_back(std::string(target == panel->BeginEdit() ? "begin" : target == panel->EndEdit() ? "end" : "list") +
                      (target->Focused() ? " focused" : ""));
    });
    EXPECT_TRUE(robot.Click(panel->BeginButton()));
    EXPECT_TRUE(robot.Click(panel->EndButton()));
    EXPECT_FALSE(robot.Click(panel->ListButton()));  // hidden while the range shows
    ASSERT_TRUE(robot.Click(panel->TypeCheck()));
    EXPECT_TRUE(robot.Click(panel->ListButton()));
    // The form's lookup record shows that each button asks the owner form for a lookup on its own
    // target, in click order.
    EXPECT_EQ(form->Lookups, (std::vector<TWinControl*>{panel->BeginEdit(), panel->EndEdit(), panel->ItemList()}));
    EXPECT_EQ(log, (std::vector<std::string>{"begin focused", "end focused", "list focused"}));
}

TEST_F(SelectPanelTest, DeleteButtonAsksFirstAndDeletesTheSelectedRows)
{
    panel->SetStyle(sp_Discrete);
    for (const char* c : {"A", "B", "C", "D"}) panel->ItemList()->AddItem({c});
    panel->ItemList()->Items()->Item(1)->SetSelected(true);
    panel->ItemList()->Items()->Item(2)->SetSelected(true);
    bool accept = false;
    // The handler can veto the delete by leaving `ok` false.
    panel->OnDeleteClick = TDeleteClickEvent::From([&](TObject*, bool& ok) { ok = accept; });
    ASSERT_TRUE(robot.Click(panel->DeleteButton()));
    EXPECT_EQ(Rows(), (RowList{{"A"}, {"B"}, {"C"}, {"D"}}));
    accept = true;
    ASSERT_TRUE(robot.Click(panel->DeleteButton()));
    // Once allowed, only the selected rows 1 and 2 (B and C) are removed.
    EXPECT_EQ(Rows(), (RowList{{"A"}, {"D"}}));
}

TEST_F(SelectPanelTest, ClearButtonEmptiesTheListAndFocusesIt)
{
    panel->SetStyle(sp_Discrete);
    panel->ItemList()->AddItem({"A", "1"});
    int clears = 0;
    panel->OnClearClick = TNotifyEvent::From([&](TObject*) { ++clears; });
    ASSERT_TRUE(robot.Click(panel->ClearButton()));
    EXPECT_EQ(panel->ItemList()->Items()->Count(), 0);
    EXPECT_TRUE(panel->ItemList()->Focused());
    EXPECT_EQ(clears, 1);
}

TEST_F(SelectPanelTest, WordListsRelabelAndKeepTwoEntries)
{
    TStringList words;
    words.Add("From");
    words.Add("Since");
    words.Add("dropped");
    panel->SetBeginWords(&words);
    // Only the first two words are kept. The first is used by the range style and the second by
    // user choice.
    EXPECT_EQ(panel->BeginWords()->Count(), 2);
    EXPECT_EQ(panel->BeginLabel()->Caption(), "From");
    // The label is 4 bytes × 5 = 20 wide, and the edit moves to 2 + 20 + 1 = 23.
    EXPECT_EQ(panel->BeginLabel()->Width(), 20);
    EXPECT_EQ(panel->BeginEdit()->Left(), 23);

    panel->SetStyle(sp_UserChoice);
    EXPECT_EQ(panel->BeginLabel()->Caption(), "Since");

    TStringList empty;
    panel->SetFinalWords(&empty);
    EXPECT_EQ(panel->FinalWords()->Count(), 0);
    panel->Relayout();  // a layout with no words keeps the label as it is
    EXPECT_EQ(panel->EndLabel()->Caption(), "止");
}

TEST_F(SelectPanelTest, ChildHintsReachThePartsWhenTheListChanges)
{
    // The hint list always holds nine entries, one per part in the order that the hints set below
    // reveal.
    EXPECT_EQ(panel->ChildHints()->Count(), 9);
    EXPECT_EQ(panel->BeginEdit()->Hint(), "");
    TStringList hints;
    for (const char* h : {"t", "b", "bb", "e", "eb", "l", "lb", "d", "c"}) hints.Add(h);
    // The letters map in order to: type check, begin edit, begin button, end edit, end button,
    // list, list button, delete button and clear button.
    panel->SetChildHints(&hints);
    EXPECT_EQ(panel->TypeCheck()->Hint(), "t");
    EXPECT_EQ(panel->EndButton()->Hint(), "eb");
    EXPECT_EQ(panel->ClearButton()->Hint(), "c");
    // Passing null keeps a list of nine entries.
    panel->SetChildHints(nullptr);
    EXPECT_EQ(panel->ChildHints()->Count(), 9);
}

TEST_F(SelectPanelTest, HintWordCaptionsAndSizesTheCheckBox)
{
    panel->SetHintWord("Range entry");
    EXPECT_EQ(panel->TypeCheck()->Caption(), "Range entry");
    // 11 bytes × 5 = 55 for the text, plus 24, gives 79.
    EXPECT_EQ(panel->TypeCheck()->Width(), 11 * 5 + 24);
    EXPECT_EQ(panel->HintWord(), "Range entry");
}

TEST_F(SelectPanelTest, GlyphIndexGoesToTheThreeLookupButtons)
{
    FakeGlyphs glyphs;
    panel->SetGlyphIndex(FakeGlyphs::kWide);
    for (TF2Button* b : {panel->BeginButton(), panel->EndButton(), panel->ListButton()})
        EXPECT_EQ(b->GlyphIndex(), FakeGlyphs::kWide);
    EXPECT_EQ(panel->GlyphIndex(), FakeGlyphs::kWide);
    // A picture that fails is reported by each of the three buttons, which show its number.
    for (int i = 0; i < 3; ++i) robot.ExpectErrorDialog(TGSpeedButton::kGlyphLoadError);
    panel->SetGlyphIndex(FakeGlyphs::kThrows);
    EXPECT_EQ(robot.Dialogs().size(), 3u);
    // The failing index is still stored, while the delete button keeps its own glyph.
    EXPECT_EQ(panel->ListButton()->GlyphIndex(), FakeGlyphs::kThrows);
    EXPECT_EQ(panel->DeleteButton()->GlyphIndex(), 47);
    EXPECT_EQ(panel->GlyphButtons(),
              (std::vector<TComponent*>{panel->BeginButton(), panel->EndButton(), panel->ListButton()}));
}

TEST_F(SelectPanelTest, EnabledReachesEveryPart)
{
    // Disabling the panel passes the state down to the edits, the labels, the list, the buttons,
    // the frames and the check box.
    panel->SetEnabled(false);
    for (TControl* part : {static_cast<TControl*>(panel->BeginEdit()), static_cast<TControl*>(panel->BeginLabel()),
                           static_cast<TControl*>(panel->ItemList()), static_cast<TControl*>(panel->ClearButton()),
                           static_cast<TControl*>(panel->RangePanel()), static_cast<TControl*>(panel->TypeCheck())})
        EXPECT_FALSE(part->Enabled());
    // Setting the property by name re-enables the parts as well.
    SetPropValue(panel, "Enabled", Variant(true));
    EXPECT_TRUE(panel->EndEdit()->Enabled());
}

TEST_F(SelectPanelTest, PropertiesAndEventsAreReachableByName)
{
    // Enumerated properties take their value names as strings.
    SetPropPath(panel, "Style", Variant("sp_Discrete"));
    SetPropPath(panel, "CheckDuplicate", Variant("cd_CaseInsensitive"));
    SetPropPath(panel, "ValueType", Variant("vt_Date"));
    SetPropPath(panel, "DateType", Variant("dt_YYYMMDD"));
    SetPropPath(panel, "DateSign", Variant("-"));
    SetPropPath(panel, "HintWord", Variant("Choose"));
    EXPECT_EQ(panel->Style(), sp_Discrete);
    EXPECT_EQ(panel->CheckDuplicate(), cd_CaseInsensitive);
    // Setting a duplicate rule also turns on the sorting list.
    EXPECT_TRUE(panel->SortListBox());
    EXPECT_EQ(panel->DateType(), dt_YYYMMDD);
    EXPECT_EQ(panel->DateSign(), "-");
    EXPECT_EQ(panel->TypeCheck()->Caption(), "Choose");
    EXPECT_EQ(GetPropValue(panel, "ValueType"), Variant("vt_Date"));
    // An unknown value name or a raw integer is refused, and the style stays discrete.
    EXPECT_FALSE(TrySetPropPath(panel, "Style", Variant("sp_Bogus")));
    EXPECT_FALSE(TrySetPropPath(panel, "Style", Variant(7)));
    EXPECT_EQ(panel->Style(), sp_Discrete);
    EXPECT_EQ(GetObjectPropByName(panel, "BeginWords"), panel->BeginWords());
    EXPECT_EQ(GetObjectPropByName(panel, "Items"), panel->ItemList()->Items());

    int clears = 0;
    const auto handler = TNotifyEvent::From([&](TObject*) { ++clears; });
    // An event assigned by name through the method property fires like a direct assignment.
    SetMethodPropByName(panel, "OnClearClick", handler.ToMethod());
    ASSERT_TRUE(robot.Click(panel->ClearButton()));
    EXPECT_EQ(clears, 1);
    // The panel is registered on the form under the name sp01, and its parts are owned by the
    // panel.
    EXPECT_EQ(form->FindComponent("sp01"), panel);
    EXPECT_EQ(panel->BeginEdit()->Owner(), panel);
}

TEST_F(SelectPanelTest, ColumnCaptionsRebuildTheColumns)
{
    panel->ItemList()->AddItem({"A", "x"});
    TStringList captions;
    captions.Add("Code");
    captions.Add("Name");
    captions.Add("Extra");
    // The three captions replace the two columns made by the row.
    panel->SetColumnCaptions(&captions);
    EXPECT_EQ(panel->Columns()->Count(), 3);
    TStrings* read = panel->ColumnCaptions();
    // Reading the captions gives one caption per line with CRLF line ends, and repeated reads
    // return the same object.
    EXPECT_EQ(read->Text(), "Code\r\nName\r\nExtra\r\n");
    EXPECT_EQ(read, panel->ColumnCaptions());
}

// A click or key in a part of the panel reaches the panel's own events: the
// edits and the list as themselves, every other part (labels, frames) as the
// panel, with the point in the panel's coordinates.
TEST_F(SelectPanelTest, PartEventsAreRaisedAsThePanels)
{
    std::vector<std::string> log;
    panel->OnClick = TNotifyEvent::From([&](TObject* s) { log.push_back(s == panel ? "click panel" : "click part"); });
    panel->OnMouseDown = TMouseEvent::From([&](TObject* s, TMouseButton, TShiftState, int x, int y) {
        log.push_back((s == panel ? "down panel " : "down part ") + std::to_string(x) + "," + std::to_string(y));
    });
    panel->OnKeyDown = TKeyEvent::From([&](TObject* s, Word& k, TShiftState) {
        log.push_back(s == panel->EndEdit() ? "key end" : "key other");
        // Setting the key to zero also keeps the lookup from running, which the empty Lookups list
        // confirms at the end.
        k = 0;  // taken: the edit's own F2 (the lookup) does not run
    });
    const TControl* label = panel->BeginLabel();
    const TControl* range = panel->RangePanel();
    const TControl* edit = panel->BeginEdit();
    const auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    // The label lies inside the range frame, so its centre is reported in panel coordinates: the
    // range frame's offset plus the label's offset plus half its size.
    ASSERT_TRUE(robot.Click(panel->BeginLabel()));
    // The edit reports itself as the sender, with the point in its own coordinates.
    ASSERT_TRUE(robot.Click(panel->BeginEdit()));
    ASSERT_TRUE(robot.Click(panel->RangePanel()));
    robot.PressKey(panel->EndEdit(), VK_F2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "down panel " + at(range->Left() + label->Left() + label->Width() / 2,
                                          range->Top() + label->Top() + label->Height() / 2),
                       "click panel",
                       "down part " + at(edit->Width() / 2, edit->Height() / 2),
                       "click part",
                       "down panel " + at(range->Left() + range->Width() / 2, range->Top() + range->Height() / 2),
                       "click panel",
                       "key end",
                   }));
    EXPECT_TRUE(form->Lookups.empty());
}

TEST_F(SelectPanelTest, ListRowEventsCarryTheRowIndex)
{
    panel->ItemList()->AddItem({"A"});
    panel->ItemList()->AddItem({"B"});
    std::vector<std::string> log;
    // The sender is the list itself, and the index is the row's position in the list.
    panel->OnItemSelect = TListViewSelectItemEvent::From([&](TObject* s, TListItem* item, int index, bool on) {
        EXPECT_EQ(s, panel->ItemList());
        log.push_back(item->Caption() + std::to_string(index) + (on ? "+" : "-"));
    });
    panel->ItemList()->Items()->Item(1)->SetSelected(true);
    panel->ItemList()->Items()->Item(1)->SetSelected(false);
    EXPECT_EQ(log, (std::vector<std::string>{"B1+", "B1-"}));
}

TEST_F(SelectPanelTest, SetFocusGoesToTheListOutsideRangeMode)
{
    panel->SetStyle(sp_Discrete);
    // Outside range mode, focusing the panel puts focus on the list.
    panel->SetFocus();
    EXPECT_TRUE(panel->ItemList()->Focused());
}

// Sizes and fonts far outside what a form holds are laid out without harm
// (no part gets a negative size), and once the panel is back to a sensible
// size, a person sees the usual layout again.
TEST_F(SelectPanelTest, AbsurdSizesAndFontsLeaveNoLastingDamage)
{
    // Checks every component of the panel that is a control for a width or height below zero.
    const auto partsHaveNoNegativeSize = [&](const char* when) {
        for (int i = 0; i < panel->ComponentCount(); ++i)
            if (const auto* part = dynamic_cast<const TControl*>(panel->Components(i))) {
                EXPECT_GE(part->Width(), 0) << when << " " << part->Name();
                EXPECT_GE(part->Height(), 0) << when << " " << part->Name();
            }
    };
    // Each absurd size is tried in all three styles, so every layout path runs at that size.
    for (Box b : {Box{0, 0, 0, 0}, Box{0, 0, 5, 5}, Box{0, 0, 100000, 100000}}) {
        panel->SetBounds(b.left, b.top, b.width, b.height);
        for (TSelectStyle s : {sp_Discrete, sp_UserChoice, sp_Range}) panel->SetStyle(s);
        partsHaveNoNegativeSize("absurd size");
    }
    // Back at 353 × 45 in range style, the boxes match the first layout test again.
    panel->SetBounds(10, 10, 353, 45);
    ExpectBox(panel->RangePanel(), {2, 16, 348, 26}, "RangePanel");
    ExpectBox(panel->BeginEdit(), {13, 1, 135, 24}, "BeginEdit");
    ExpectBox(panel->EndButton(), {324, 1, 23, 23}, "EndButton");

    panel->Font()->SetSize(400);
    // The negative other sizes are what the switch to the list family takes up, and the resulting
    // width of 0 shows that the negative width becomes 0.
    panel->SetOtherWidth(-50);
    panel->SetOtherHeight(-50);
    panel->SetStyle(sp_Discrete);
    EXPECT_EQ(panel->Width(), 0);
    partsHaveNoNegativeSize("absurd font");
}

}  // namespace
}  // namespace qvn::test
