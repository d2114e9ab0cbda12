/*
 * Tests the modal lookup window by showing it through ShowLookupWindow, which stays open until the
 * window closes and then returns its answer as a Variant. While the window is open, the Robot's
 * next-modal-form hook runs the test's own keystrokes and clicks on it. Each test runs with the
 * process code page held at 936, so filtering sees GB double-byte characters whole. TearDown then
 * checks that no form is left, whether it was shown modally or created directly with NewForm.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LookupWindow.h"
#include "support/ProcessState.h"
#include "support/Robot.h"
#include "support/VariantPrinting.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/Messages.h"
#include "vcl/Screen.h"

namespace qvn {
namespace {

// A row is a variant array of its cells; the cells keep their own types.
Variant Row(std::initializer_list<Variant> cells) { return VarArrayOf(cells); }

// Suppliers as the master tables answer them; one name holds GB bytes whose
// second byte is an ASCII letter ("\xB9\x41" is not "A").
std::vector<Variant> Suppliers()
{
    // Three rows with different numbers of cells, then a bare value that is not a row at all. Four
    // entries in all, which is the denominator the count label shows.
    return {Row({Variant("S001"), Variant("Acme"), Variant(12)}),
            Row({Variant("S002"), Variant("\xD6\xD0\xB9\x41")}),  // 中笰
            Row({Variant("T010"), Variant("Bolt & Nut")}),
            Variant("S100")};
}

class LookupWindowTest : public ::testing::Test {
protected:
    // This runs after every test, so each form made with NewForm must be freed inside the test.
    void TearDown() override { EXPECT_EQ(Screen->FormCount(), 0) << "a window was left behind"; }

    // Shows the window for the request; work acts on it as a person would.
    Variant Show(TLookupWindowRequest request, std::function<void(TfrmLookupWindow&)> work)
    {
        // The hook has to be registered before ShowLookupWindow, because that call does not return
        // until the window has closed.
        robot_.OnNextModalForm([this, work](TCustomForm& form) {
            auto& window = dynamic_cast<TfrmLookupWindow&>(form);
            // Taken before work runs, so this is the row count the window opened with, before any
            // typing narrows it.
            shownRows_ = window.lvRows()->Items()->Count();
            work(window);
        });
        return ShowLookupWindow(request);
    }

    // Declared first, so the code page is set before the robot exists and is held until everything
    // else in the fixture is gone.
    test::ScopedProcessCodePage codePage_{936};
    test::Robot robot_;
    int shownRows_ = 0;
};

TEST_F(LookupWindowTest, FilterNarrowsTheRowsAndEnterPicksTheFirstLeft)
{
    // The request's first field becomes the window caption, as the check on ModalForms below
    // confirms. The two empty fields mean single choice and no starting text.
    const Variant picked = Show({"PURMA", Suppliers(), false, ""}, [this](TfrmLookupWindow& w) {
        robot_.Type(w.edFilter(), "bolt");
        EXPECT_EQ(w.lvRows()->Items()->Count(), 1);
        // The label reads rows shown over rows given: one of the four supplier entries contains
        // "bolt".
        EXPECT_EQ(w.lbCount()->Caption(), "1 / 4");
        robot_.PressKey(w.edFilter(), VK_RETURN);
    });
    EXPECT_EQ(picked, Row({Variant("T010"), Variant("Bolt & Nut")}));
    EXPECT_EQ(shownRows_, 4);
    ASSERT_EQ(robot_.ModalForms().size(), 1u);
    EXPECT_EQ(robot_.ModalForms()[0].Caption, "PURMA");
}

// Here no window is shown. Setting the edit's text alone refilters the list, with no keystrokes
// needed.
TEST_F(LookupWindowTest, FilterCases)
{
    struct Case {
        const char* filter;
        int rows;
    };
    const Case cases[] = {
        {"", 4},          // everything
        {"s0", 2},        // any cell, ASCII case ignored
        {"12", 1},        // a number cell as its text
        {"A", 1},         // only Acme: the GB character's second byte is no letter
        {"\xB9\x41", 1},  // the character itself
        {"zzz", 0},
    };
    for (const Case& c : cases) {
        auto* window = NewForm<TfrmLookupWindow>(nullptr);
        window->SetRows(Suppliers());
        window->edFilter()->SetText(c.filter);
        EXPECT_EQ(window->lvRows()->Items()->Count(), c.rows) << c.filter;
        // Freed on every pass, so TearDown finds no form.
        FreeComponent(window);
    }
}

TEST_F(LookupWindowTest, SingleLookupStartsOnTheCurrentTextAndArrowsMove)
{
    // The starting text "s00" becomes the filter, leaving S001 and S002, and the first of them
    // starts selected. The arrow keys pressed in the edit move the list's selection.
    const Variant picked = Show({"", Suppliers(), false, "s00"}, [this](TfrmLookupWindow& w) {
        EXPECT_EQ(w.lvRows()->ItemIndex(), 0);
        robot_.PressKey(w.edFilter(), VK_DOWN);
        robot_.PressKey(w.edFilter(), VK_DOWN);
        robot_.PressKey(w.edFilter(), VK_UP);
        robot_.Click(w.btnOK());
    });
    EXPECT_EQ(picked, Row({Variant("S002"), Variant("\xD6\xD0\xB9\x41")}));

    // A plain value is a row of one cell, answered as it came.
    EXPECT_EQ(Show({"", Suppliers(), false, "S1"}, [this](TfrmLookupWindow& w) { robot_.Click(w.btnOK()); }),
              Variant("S100"));
}

TEST_F(LookupWindowTest, MultipleLookupAnswersTheChosenRowsInListOrder)
{
    // Multiple choice: the answer is a zero-based array of whole rows, in list order.
    const Variant picked = Show({"", Suppliers(), true, ""}, [this](TfrmLookupWindow& w) {
        EXPECT_EQ(w.lvRows()->SelCount(), 0);  // nothing is chosen for the person
        robot_.Focus(w.lvRows());
        robot_.PressKey(w.lvRows(), VK_DOWN);
        robot_.PressKey(w.lvRows(), VK_DOWN, {ssShift});
        robot_.PressKey(w.lvRows(), VK_RETURN);
    });
    ASSERT_TRUE(picked.IsArray());
    EXPECT_EQ(picked.LowBound(), 0);
    EXPECT_EQ(picked.HighBound(), 1);
    EXPECT_EQ(picked[0][0], Variant("S001"));
    EXPECT_EQ(picked[1][0], Variant("S002"));
    EXPECT_EQ(picked[0][2], Variant(12));  // cells keep their types
}

TEST_F(LookupWindowTest, CancelEscapeClosingAndOkWithoutRowAnswerNothing)
{
    // Four ways the window can end without a pick. The third does nothing to the window at all.
    const std::function<void(TfrmLookupWindow&)> ways[] = {
        [this](TfrmLookupWindow& w) { robot_.Click(w.btnCancel()); },
        [this](TfrmLookupWindow& w) { robot_.PressKey(w.edFilter(), VK_ESCAPE); },
        [](TfrmLookupWindow&) {},  // the window closed
        [this](TfrmLookupWindow& w) {
            // No entry matches this text, so Enter has no row to pick.
            robot_.Type(w.edFilter(), "nothing like it");
            robot_.PressKey(w.edFilter(), VK_RETURN);
        },
    };
    for (const auto& way : ways) EXPECT_TRUE(Show({"", Suppliers(), false, "S001"}, way).IsEmpty());
    // With an empty row list, OK has nothing to answer either.
    EXPECT_TRUE(Show({"", {}, true, ""}, [this](TfrmLookupWindow& w) { robot_.Click(w.btnOK()); }).IsEmpty());
}

TEST_F(LookupWindowTest, DoubleClickOnARowPicksIt)
{
    const Variant picked = Show({"", Suppliers(), false, ""}, [this](TfrmLookupWindow& w) {
        // The double-click handler is called directly. ProcessMessages then lets the queued work
        // run before the hook returns.
        w.lvRows()->SetItemIndex(2);
        w.lvRows()->OnDblClick(w.lvRows());
        robot_.ProcessMessages();
    });
    EXPECT_EQ(picked[0], Variant("T010"));
}

}  // namespace
}  // namespace qvn
