/*
 * Exercises the base form's control registry: the name-list and required-entry parsers, date masks
 * by date-format kind, the handler store, and the required-field, date-field and year-month hooks
 * a shown form installs on its controls. TfrmRegistry places an edit, two masked edits and a speed
 * button on the two-panel form, and each control's own handler counts into the shared calls map.
 * Tests read that map to see whether an own handler ran after the form's check. ShownForm queues
 * the GetSysInfo answer before starting the form, so every mask and parse follows that answer.
 */
#include <gtest/gtest.h>

#include "controls/ExtPageControl.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "form/JobFormFixture.h"
#include "form/StorageDate.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/MaskEdit.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

// A start-up colour that differs from kRequiredColor and from the panel default, so tests can tell
// a restored colour from a required one.
constexpr TColor kEditColor = 0x00123456;

// A program form with an edit, two masked edits, the two panels of the job
// fixture and the run buttons the options form adds; each control's own
// handlers count their calls.
class TfrmRegistry : public TfrmTwoPanels {
public:
    // Controls are added after the base constructor, so tsOption1 and Panel1 already exist. The
    // handlers set here are the own handlers that the form's hooks must save and then call or
    // restore.
    explicit TfrmRegistry(TComponent* owner) : TfrmTwoPanels(owner)
    {
        ed01 = Add<TEdit>("ed01", 140);
        // Set before the form is shown, so the colour recorded at show time is kEditColor.
        ed01->SetColor(kEditColor);
        me01 = Add<TMaskEdit>("me01", 170);
        ym01 = Add<TMaskEdit>("ym01", 200);
        me01->OnExit = Count("me01.OnExit");
        ym01->OnExit = Count("ym01.OnExit");
        btnOk->OnClick = Count("btnOk");
        // Sits on Panel1, not on the option page. GroupIndex 1 with AllowAllUp lets this one
        // button switch its Down state on and off.
        btnPeriod = new TSpeedButton(this);
        btnPeriod->SetName("btnPeriod");
        btnPeriod->SetParent(Panel1);
        btnPeriod->SetBounds(100, 7, 65, 24);
        btnPeriod->SetGroupIndex(1);
        btnPeriod->SetAllowAllUp(true);
        btnPeriod->OnClick = Count("btnPeriod");
    }

    TEdit* ed01;
    TMaskEdit* me01;
    TMaskEdit* ym01;
    TSpeedButton* btnPeriod;
    // Call counts keyed as "me01.OnExit", "btnOk" and so on. operator[] starts an unseen key at
    // zero, so reading a handler that never ran gives 0.
    std::map<std::string, int> calls;

private:
    // Creates a form-owned C on tsOption1 at left 8 and the given top, 100 by 21, so every added
    // control sits on the first page.
    template <typename C>
    C* Add(const char* name, int top)
    {
        auto* control = new C(this);
        control->SetName(name);
        control->SetParent(tsOption1);
        control->SetBounds(8, top, 100, 21);
        return control;
    }
    // The returned handler captures this, so it must not fire after the form is freed.
    TNotifyEvent Count(const std::string& what)
    {
        return TNotifyEvent::From([this, what](TObject*) { ++calls[what]; });
    }
};

class ControlRegistryTest : public ReadyFormTest {
protected:
    // kind becomes Sys001 and the separator is always "/". The answer must be queued before
    // StartedForm, because the form reads it while starting. Show is what records colours and
    // hooks edPrintDate.
    TfrmRegistry* ShownForm(const char* kind = "1")
    {
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", kind}, {"Sys002", "/"}}));
        auto* form = StartedForm<TfrmRegistry>();
        form->Show();
        return form;
    }
};

// Entries are trimmed and compared whole and without regard to case. So "ed0" is not found in
// "ed01,edPrintDate" and "ed01" is not found in "ed012". An empty list or an empty name never
// matches.
TEST(ControlRegistryLists, NamesCompareAsWholeEntries)
{
    struct Case {
        const char* list;
        const char* name;
        bool member;
    };
    const Case cases[] = {
        {"ed01,edPrintDate", "ed0", false}, {"ed01,edPrintDate", "ed01", true}, {" ed01 , me01 ", "ME01", true},
        {"ed012", "ed01", false},           {"", "ed01", false},                {"ed01", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ListHasName(c.list, c.name), c.member) << c.list << " / " << c.name;
}

// Each entry is "name;flag;part". "n", "N" and "0" turn enforcement off, and the other flags here
// leave it on. The expected part for each entry is listed in the table.
TEST(ControlRegistryLists, RequiredEntriesNameFlagAndPart)
{
    struct Case {
        const char* entry;
        bool enforced;
        int part;
    };
    const Case cases[] = {
        {"sp01", true, 0},   {"sp01;n", false, 0},   {"sp01;N;2", false, 2}, {"sp01;0", false, 0},
        {"sp01;-1;3", true, 3}, {"sp01;yes;1", true, 1}, {"sp01;;4", true, 0},  {"sp01; ;x", true, 0},
    };
    for (const Case& c : cases) {
        // The leading blank and the ",, " before ed01 check that entries are trimmed and empty
        // entries dropped, which leaves exactly two.
        const auto entries = ParseRequiredFields(std::string(" ") + c.entry + " ,, ed01");
        ASSERT_EQ(entries.size(), 2u) << c.entry;
        EXPECT_EQ(entries[0].Name, "sp01");
        EXPECT_EQ(entries[0].Enforced, c.enforced) << c.entry;
        EXPECT_EQ(entries[0].Part, c.part) << c.entry;
        EXPECT_TRUE(entries[1].Enforced);
    }
}

// Each mask ends in ";1; ", and each blank text is that mask's literals with a space in every
// digit place. For kind 1, "9999/99/99" gives four spaces, a slash, two spaces, a slash and two
// spaces.
TEST(ControlRegistryLists, MasksAndBlankTextsByKind)
{
    struct Case {
        int kind;
        const char* dateMask;
        const char* yearMonthMask;
        const char* blankDate;
    };
    const Case cases[] = {
        {1, "9999/99/99;1; ", "9999/99;1; ", "    /  /  "},
        {2, "99/99/9999;1; ", "99/9999;1; ", "  /  /    "},
        {4, "999/99/99;1; ", "999/99;1; ", "   /  /  "},  // 113/01/31 is 2024
        {5, "999/99/99;1; ", "999/99;1; ", "   /  /  "},
        {9, "/99/99;1; ", "/99;1; ", "/  /  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateMask(c.kind, "/"), c.dateMask) << c.kind;
        EXPECT_EQ(YearMonthMask(c.kind, "/"), c.yearMonthMask) << c.kind;
        EXPECT_EQ(BlankDateText(c.kind, "/"), c.blankDate) << c.kind;
    }
}

// Keys are "control.event". The first Save wins and returns true, and later saves to that key
// return false and keep the first handler. An empty handler still counts as saved.
TEST(ControlRegistryLists, AHandlerIsSavedOnceAndRestoredAsItWas)
{
    THandlerStore store;
    int original = 0;
    const auto first = TNotifyEvent::From([&](TObject*) { ++original; });
    EXPECT_TRUE(store.Save("ed01.OnExit", first));
    EXPECT_FALSE(store.Save("ed01.OnExit", TNotifyEvent::From([](TObject*) {})));
    EXPECT_TRUE(store.Save("ed01.OnEnter", TNotifyEvent()));
    (*store.Find("ed01.OnExit"))(nullptr);
    EXPECT_EQ(original, 1);
    // Take removes the entry. A present but empty optional means "saved as no handler", and the
    // nullopt on the second Take means "nothing saved".
    const auto empty = store.Take("ed01.OnEnter");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(*empty);
    EXPECT_FALSE(store.Take("ed01.OnEnter").has_value());
}

// Stored values are six digits, year then zero-padded month. Kind 1 "2004/2" gives "200402", and
// kinds 2 and 3 read month first. Text left blank by the mask and every kind 9 value store as
// empty.
TEST_F(ControlRegistryTest, StorageYearMonthsByKind)
{
    struct Case {
        const char* kind;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"1", "2004/2", "200402"}, {"2", "2/2004", "200402"}, {"3", "02/2004", "200402"}, {"4", "93/2", "200402"},
        {"5", "113/1", "202401"},  {"1", "    /  ", ""},      {"1", "2004/0", "2004/0"}, {"9", "2004/2", ""},
        // Typed without the separator, or half typed: kept as typed, never a month "-1".
        {"1", "202401", "202401"}, {"1", "2024/", "2024/"},  {"2", "1/", "1/"},
    };
    for (const Case& c : cases) {
        // Each case queues its own kind before starting a new form, and frees that form so later
        // cases read their own answer.
        counter->Answer("GetSysInfo", SysInfoOf({{"Sys001", c.kind}}));
        auto* form = StartedForm<TfrmRegistry>();
        EXPECT_EQ(form->ToStorageYearMonth(c.typed), c.stored) << c.kind << " " << c.typed;
        FreeComponent(form);
    }
}

// Colours are recorded once at show, by control name and by "panel.part" for panel parts. Each
// SetRequiredFields first restores the recorded colours for the previous list and then colours the
// new one.
TEST_F(ControlRegistryTest, ColoursAreRecordedOnceAndRestoredBeforeTheNextRequiredList)
{
    auto* form = ShownForm();
    EXPECT_EQ(form->ControlColors().Find("ed01"), kEditColor);
    EXPECT_TRUE(form->ControlColors().Find("sp01.edBegin").has_value());
    EXPECT_TRUE(form->ControlColors().Find("sp02.ListBox").has_value());
    EXPECT_FALSE(form->ControlColors().Find("sp01").has_value()) << "a panel is recorded by its parts";

    // Taken before any colouring, so it stands for the panel's untouched colour.
    const TColor panelColor = form->sp02->EndEdit()->Color();
    form->SetRequiredFields("ed01, sp01;N, sp02;;2");
    EXPECT_EQ(form->ed01->Color(), TfrmBaseGene::kRequiredColor);
    for (TControl* part : {static_cast<TControl*>(form->sp01->BeginEdit()), static_cast<TControl*>(form->sp01->EndEdit()),
                           static_cast<TControl*>(form->sp01->ItemList())})
        EXPECT_EQ(part->Color(), TfrmBaseGene::kRequiredColor) << "flag N still colours every part";
    // Part 2 colours only sp02's end edit, while part 0 colours every part of the panel.
    EXPECT_EQ(form->sp02->EndEdit()->Color(), TfrmBaseGene::kRequiredColor);
    EXPECT_EQ(form->sp02->BeginEdit()->Color(), panelColor);

    // If this second recording overwrote entries, ed01 would now record kRequiredColor and could
    // never be restored.
    form->RecordColors(form);
    EXPECT_EQ(form->ControlColors().Find("ed01"), kEditColor) << "the start-up colour stays";

    // Swapping the list to me01 restores ed01 and all panel parts from the first list to their
    // recorded colours.
    form->SetRequiredFields("me01");
    EXPECT_EQ(form->ed01->Color(), kEditColor);
    EXPECT_EQ(form->sp01->ItemList()->Color(), panelColor);
    EXPECT_EQ(form->sp02->EndEdit()->Color(), panelColor);
    EXPECT_EQ(form->me01->Color(), TfrmBaseGene::kRequiredColor);
}

// A blocked OK shows the error and records E;000037. It switches to the page of the first missing
// control, focuses that control, and skips btnOk's own handler.
TEST_F(ControlRegistryTest, AMissingRequiredFieldStopsTheRunOnItsPage)
{
    auto* form = ShownForm();
    form->SetRequiredFields("sp01;N,ed01");
    // The active page is moved away first, so the check must bring tsOption1 back.
    form->pgOption->SetActivePage(form->tsOption2);
    robot.ExpectErrorDialog();
    robot.Click(form->btnOk);
    EXPECT_EQ(form->calls["btnOk"], 0);
    EXPECT_TRUE(form->CheckFailed());
    EXPECT_NE(form->MessageCodes().find("E;000037"), std::string::npos);
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
    EXPECT_EQ(form->ActiveControl(), form->ed01);

    form->ed01->SetText("x");
    robot.Click(form->btnOk);
    EXPECT_EQ(form->calls["btnOk"], 1) << "an empty panel flagged N never blocks";
    EXPECT_FALSE(form->CheckFailed());
}

// A masked edit whose text is only its mask literals counts as blank. A control without text, or
// nullptr, is never blank.
TEST_F(ControlRegistryTest, RequiredPanelsAndMaskedEditsCountTheirLiteralsAsBlank)
{
    auto* form = ShownForm();
    form->me01->SetEditMask(DateMask(1, "/"));
    EXPECT_TRUE(form->IsBlankText(form->me01));
    form->me01->SetText("2004/02/03");
    EXPECT_FALSE(form->IsBlankText(form->me01));
    EXPECT_FALSE(form->IsBlankText(form->btnOk)) << "no text, never blank";
    EXPECT_FALSE(form->IsBlankText(nullptr));

    form->sp01->BeginEdit()->SetText("A");
    // Armed because RequiredMissing shows a dialog when an entry is missing.
    robot.ExpectErrorDialog();
    EXPECT_TRUE(form->RequiredMissing("sp01")) << "a range panel needs both ends";
    form->sp01->EndEdit()->SetText("B");
    EXPECT_FALSE(form->RequiredMissing("sp01"));
    // An unknown name is skipped rather than counted as missing.
    EXPECT_FALSE(form->RequiredMissing("nosuch,sp01;5"));
}

// Each install points btnOk at OnRequiredExit and saves its own handler once. Repeat installs must
// not save the hook as the original, or one click would not reach the counted handler exactly
// once. Even an empty list leaves the hook on the button.
TEST_F(ControlRegistryTest, ASecondInstallKeepsTheButtonsOwnHandler)
{
    auto* form = ShownForm();
    form->SetRequiredFields("ed01");
    form->SetRequiredFields("me01");
    form->SetRequiredFields("");
    EXPECT_EQ(form->btnOk->OnClick, form->OnRequiredExit);
    robot.Click(form->btnOk);
    EXPECT_EQ(form->calls["btnOk"], 1);
}

// A blocked OK leaves the periodic button's Down state and tsOption2's tab as they were.
TEST_F(ControlRegistryTest, AFailedOkCheckLeavesThePeriodicStateAlone)
{
    auto* form = ShownForm();
    form->SetRequiredFields("ed01");
    form->btnPeriod->SetDown(true);
    robot.ExpectErrorDialog();
    robot.Click(form->btnOk);
    EXPECT_TRUE(form->btnPeriod->Down()) << "periodic runs stay chosen, with their page";
    EXPECT_TRUE(form->tsOption2->TabVisible());
    EXPECT_EQ(form->calls["btnOk"], 0);
}

// A blocked periodic click is undone: Down goes back up, tsOption2 is hidden and the button's own
// handler is skipped.
TEST_F(ControlRegistryTest, AFailedPeriodicClickIsUndone)
{
    auto* form = ShownForm();
    form->SetRequiredFields("ed01");
    robot.ExpectErrorDialog();
    robot.Click(form->btnPeriod);
    EXPECT_FALSE(form->btnPeriod->Down());
    EXPECT_FALSE(form->tsOption2->TabVisible());
    EXPECT_EQ(form->calls["btnPeriod"], 0);

    form->ed01->SetText("x");
    // The failed click hid the page, so it is shown again before the second click.
    form->tsOption2->SetTabVisible(true);
    robot.Click(form->btnPeriod);
    EXPECT_TRUE(form->btnPeriod->Down());
    EXPECT_EQ(form->calls["btnPeriod"], 1);
}

// New date lists go in front of the current list, as the duplicated me01 shows. Each control is
// still hooked only once. A panel in the list is switched to date values in YYYYMMDD form.
TEST_F(ControlRegistryTest, DateFieldsAreHookedOnceAndRestoredExactly)
{
    auto* form = ShownForm();
    EXPECT_EQ(form->DateFields(), "edPrintDate");
    EXPECT_EQ(form->edPrintDate->OnExit, form->OnDateFieldExit);

    form->SetDateFields("me01,sp01");
    form->SetDateFields("me01");
    EXPECT_EQ(form->DateFields(), "me01,me01,sp01,edPrintDate");
    EXPECT_EQ(form->sp01->ValueType(), vt_Date);
    EXPECT_EQ(form->sp01->DateType(), dt_YYYYMMDD);
    // Focus moves through the robot, so leaving me01 fires the hooked OnExit, which checks the
    // date and then calls the own handler.
    robot.Focus(form->me01);
    form->me01->SetText("2004/02/03");
    robot.Focus(form->ed01);
    EXPECT_EQ(form->calls["me01.OnExit"], 1) << "the field's own handler once, after the check";

    form->SetYearMonthFields("ym01");
    EXPECT_EQ(form->ym01->OnEnter, form->OnDateFieldEnter);
    // Clearing the list restores each saved handler exactly: an empty OnEnter stays empty, and
    // OnExit is again the counted handler.
    form->SetYearMonthFields("");
    EXPECT_FALSE(form->ym01->OnEnter) << "no handler before, none after";
    ASSERT_TRUE(form->ym01->OnExit);
    form->ym01->OnExit(form->ym01);
    EXPECT_EQ(form->calls["ym01.OnExit"], 1);
}

// A bad date shows a dialog and records E;000005. Empty text and text left blank by the mask pass.
// The day, month and year order follows the kind.
TEST_F(ControlRegistryTest, LeavingADateCheck)
{
    struct Case {
        const char* kind;
        const char* typed;
        bool good;
    };
    const Case cases[] = {
        {"1", "2004/2/3", true},   {"1", "2004/2", false},    {"1", "2004/02/30", false}, {"1", "1752/12/31", false},
        {"1", "", true},           {"1", "    /  /  ", true}, {"2", "2/29/2004", true},   {"3", "29/2/2005", false},
        {"4", "113/01/31", true},  {"5", "93/2/3", true},
    };
    for (const Case& c : cases) {
        auto* form = ShownForm(c.kind);
        form->ed01->SetText(c.typed);
        if (!c.good) robot.ExpectErrorDialog();
        EXPECT_EQ(form->DateCheck(form->ed01, false), c.good) << c.kind << " " << c.typed;
        EXPECT_EQ(form->MessageCodes().find("E;000005") != std::string::npos, !c.good);
        FreeComponent(form);
    }
}

// Month 13 and a missing month fail, and blank or empty text passes.
TEST_F(ControlRegistryTest, LeavingAYearMonthCheck)
{
    struct Case {
        const char* typed;
        bool good;
    };
    const Case cases[] = {{"2004/02", true}, {"2004/13", false}, {"2004", false}, {"    /  ", true}, {"", true}};
    for (const Case& c : cases) {
        auto* form = ShownForm();
        form->ym01->SetText(c.typed);
        if (!c.good) robot.ExpectErrorDialog();
        EXPECT_EQ(form->YearMonthCheck(form->ym01, false), c.good) << c.typed;
        FreeComponent(form);
    }
}

// On entry, a date field gets the mask for the current kind, so kind 4 gives a three-digit year.
// This holds for a panel's edits as well.
TEST_F(ControlRegistryTest, EnteringSetsTheMaskAndKeepsATypedDate)
{
    auto* form = ShownForm("4");
    form->SetDateFields("ed01,me01,sp01");
    robot.Focus(form->me01);
    EXPECT_EQ(form->me01->EditMask(), "999/99/99;1; ");
    form->me01->SetText("113/01/31");
    EXPECT_EQ(form->me01->Text(), "113/01/31") << "a year of three digits fits";
    EXPECT_TRUE(form->DateCheck(form->me01, false));

    robot.Focus(form->sp01->BeginEdit());
    EXPECT_EQ(form->sp01->EditMask(), "999/99/99;1; ");

    // A plain edit keeps text it already has on entry, and an empty one is filled with the blank
    // mask text.
    form->ed01->SetText("113/1/31");
    robot.Focus(form->ed01);
    EXPECT_EQ(form->ed01->Text(), "113/1/31");
    form->ed01->SetText("");
    robot.Focus(form->me01);
    robot.Focus(form->ed01);
    EXPECT_EQ(form->ed01->Text(), "   /  /  ");
}

// A bad date keeps focus on the field, sets CheckFailed and holds back its own OnExit. Leaving for
// Cancel skips both the check and the own handler.
TEST_F(ControlRegistryTest, ABadDateKeepsTheFocusAndItsOwnHandlerWaits)
{
    auto* form = ShownForm();
    form->SetDateFields("me01");
    robot.Focus(form->me01);
    form->me01->SetText("2004/02/30");
    robot.ExpectErrorDialog();
    robot.Focus(form->ed01);
    EXPECT_TRUE(form->CheckFailed());
    EXPECT_EQ(form->ActiveControl(), form->me01);
    EXPECT_EQ(form->calls["me01.OnExit"], 0);

    form->me01->SetText("2004/02/29");
    robot.Focus(form->btnCancel);
    EXPECT_EQ(form->calls["me01.OnExit"], 0) << "leaving for Cancel runs nothing";
}

// "ym012" does not match ym01, so ym01 is checked only as a year-month, passes and runs its own
// OnExit.
TEST_F(ControlRegistryTest, AFieldInTheOtherListIsNotCheckedAsADate)
{
    auto* form = ShownForm();
    form->SetDateFields("ym012");
    form->SetYearMonthFields("ym01");
    form->ym01->SetText("2004/02");
    EXPECT_TRUE(form->ym01->OnExit);
    form->ym01->OnExit(form->ym01);
    EXPECT_FALSE(form->CheckFailed());
    EXPECT_EQ(form->calls["ym01.OnExit"], 1);
}

// The refusal dialog names the control types that are accepted. nullptr is refused the same way.
TEST_F(ControlRegistryTest, AnUnsuitableControlIsRefused)
{
    auto* form = ShownForm();
    robot.ExpectErrorDialog();
    EXPECT_FALSE(form->DateCheck(form->btnOk, false));
    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_NE(robot.LastDialog()->Text.find("TSelectPanel, TMaskedit, TEdit"), std::string::npos);
    robot.ExpectErrorDialog();
    EXPECT_FALSE(form->YearMonthCheck(nullptr, true));
}

// Ctrl+Tab with a bad date in a panel keeps the page, and after the failure SuppressDialogs is
// false again. Once the date is valid, the same keys move to tsOption2.
TEST_F(ControlRegistryTest, AnInvalidDateInAPanelKeepsThePage)
{
    auto* form = ShownForm();
    form->SetDateFields("sp01");
    robot.Focus(form->sp01->BeginEdit());
    form->sp01->BeginEdit()->SetText("2004/02/30");
    robot.ExpectErrorDialog();
    robot.PressKey(VK_TAB, {ssCtrl});
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption1);
    EXPECT_TRUE(form->CheckFailed());
    EXPECT_FALSE(form->SuppressDialogs());

    form->sp01->BeginEdit()->SetText("2004/02/29");
    robot.PressKey(VK_TAB, {ssCtrl});
    EXPECT_EQ(form->pgOption->ActivePage(), form->tsOption2);
}

}  // namespace
}  // namespace qvn::test
