// The periodic page of the options form: run time, cycle style, range, the
// editors' checks and periodic mode itself.

#include "batch/BaseOpt.h"

#include <algorithm>

#include "batch/ControlRow.h"
#include "batch/DateRuleEditors.h"
#include "controls/BitCheckBox.h"
#include "controls/ExtPageControl.h"
#include "controls/GSpeedButton.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "form/MakeComponent.h"
#include "form/StorageDate.h"
#include "platform/AsciiText.h"
#include "platform/Edition.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/TextUtils.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"
#include "vcl/Strings.h"

namespace qvn {

namespace {

// A spin with its value range, the longest text it accepts and its first text; for example,
// sePeriodHour takes 0 to 23 in two characters and starts at "0".
TQvSpinEdit* MakeSpin(TComponent* owner, TWinControl* parent, const char* name, int min, int max, int length,
                      const char* text)
{
    auto* spin = MakeComponent<TQvSpinEdit>(owner, parent, name);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetMaxLength(length);
    spin->SetText(text);
    return spin;
}

// A drop-down list allows no free text, and selecting item 0 gives the combo a choice from the
// start.
TComboBox* MakeList(TComponent* owner, TWinControl* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* combo = MakeComponent<TComboBox>(owner, parent, name);
    combo->SetStyle(csDropDownList);
    for (const char* item : items) combo->Items()->Add(item);
    combo->SetItemIndex(0);
    return combo;
}

TLabel* AddLabel(TComponent* owner, TWinControl* parent, const char* name, const char* caption)
{
    auto* label = MakeComponent<TLabel>(owner, parent, name);
    label->SetCaption(caption);
    return label;
}

// A panel without a bevel or caption, so that only the controls on its line show.
TPanel* MakeLinePanel(TComponent* owner, TWinControl* parent, const char* name)
{
    auto* panel = MakeComponent<TPanel>(owner, parent, name);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption("");
    return panel;
}

// The page's groups share one width, the widest line they hold deciding it
// (see FitPeriodGroups): the groups and their line panels get their widths
// once every line is placed.
constexpr int kGroupLeft = 8;
constexpr int kGroupPadding = 8;   // right of a group's widest line
constexpr int kGroupTopLine = 16;  // a group's first line, below its caption
constexpr int kSpinWidth = 40;
constexpr int kDateWidth = 80;
constexpr int kListWidth = 72;
// The cycle panels sit right of the style radios.
constexpr int kCyclePanelLeft = 110;
constexpr int kCyclePanelTop = 13;
constexpr int kEveryHourLeft = 103;
constexpr int kEveryHourTop = 70;
constexpr int kPageMargin = 8;
constexpr int kGroupSpacing = 4;
// Without the every-hour line the style group ends below the last radio.
constexpr int kCycleStyleHeight = kBasicEdition ? 82 : 102;

// Shared by cboDayofWeek and cbo2Month_M2, so the same index means the same weekday in both.
const std::initializer_list<const char*> kWeekdays = {"星期日", "星期一", "星期二", "星期三",
                                                      "星期四", "星期五", "星期六"};

// The trimmed text as an integer, 0 when it is none.
int IntegerOf(const std::string& text) { return StrToIntDef(TrimText(text), 0); }

}  // namespace

// Runs at construction. It builds the run-time line, the style group with its cycle panels (of
// which only one shows), the range group directly below it, the preview button and the dynamic
// rule group below the range group. The groups are created with width 0; LayoutPeriodLines and
// FitPeriodGroups give them positions and widths once every line exists.
void TfrmBaseOpt::BuildPeriodPage()
{
    tsPeriodOption->OnShow = TNotifyEvent::Of<&TfrmBaseOpt::tsPeriodOptionShow>(this);
    lblPeriodTime = AddLabel(this, tsPeriodOption, "lblPeriodTime", "运行时间");
    sePeriodHour = MakeSpin(this, tsPeriodOption, "sePeriodHour", 0, 23, 2, "0");
    sePeriodHour->SetHint("时间: 时");
    lblPeriodHour = AddLabel(this, tsPeriodOption, "lblPeriodHour", "时");
    sePeriodMin = MakeSpin(this, tsPeriodOption, "sePeriodMin", 0, 59, 2, "0");
    sePeriodMin->SetHint("时间: 分");
    lblPeriodMin = AddLabel(this, tsPeriodOption, "lblPeriodMin", "分");
    // Both run-time spins share one exit check that keeps them within 0 to MaxValue.
    for (TQvSpinEdit* spin : {sePeriodHour, sePeriodMin})
        spin->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::sePeriodHourExit>(this);

    gbCycleStyle = MakeComponent<TGroupBox>(this, tsPeriodOption, "gbCycleStyle");
    gbCycleStyle->SetCaption("循环模式");
    gbCycleStyle->SetBounds(kGroupLeft, 36, 0, kCycleStyleHeight);
    rdoEveryday = MakeComponent<TQvRadioButton>(this, gbCycleStyle, "rdoEveryday");
    rdoEveryday->SetCaption("每天");
    rdoEveryWeek = MakeComponent<TQvRadioButton>(this, gbCycleStyle, "rdoEveryWeek");
    rdoEveryWeek->SetCaption("每周");
    rdoEveryMonth = MakeComponent<TQvRadioButton>(this, gbCycleStyle, "rdoEveryMonth");
    rdoEveryMonth->SetCaption("每月");
    if constexpr (!kBasicEdition) {
        rbEveryHour = MakeComponent<TQvRadioButton>(this, gbCycleStyle, "rbEveryHour");
        rbEveryHour->SetCaption("每小时");
    }
    // Daily is the default style, which matches the ShowCyclePanel(pnDay) call at the end.
    rdoEveryday->SetChecked(true);

    pnDay = MakeLinePanel(this, gbCycleStyle, "pnDay");
    // The day, week and month panels share one spot; ShowCyclePanel decides which of them shows.
    pnDay->SetBounds(kCyclePanelLeft, kCyclePanelTop, 0, ControlRow::kPitch);
    lblDayEvery = AddLabel(this, pnDay, "lblDayEvery", "每");
    meDay = MakeSpin(this, pnDay, "meDay", 1, 999, 3, "1");
    lblDayUnit = AddLabel(this, pnDay, "lblDayUnit", "天");
    pnWeek = MakeLinePanel(this, gbCycleStyle, "pnWeek");
    pnWeek->SetBounds(kCyclePanelLeft, kCyclePanelTop, 0, ControlRow::kPitch);
    lblWeekEvery = AddLabel(this, pnWeek, "lblWeekEvery", " 重复于每");
    meWeek = MakeSpin(this, pnWeek, "meWeek", 1, 99, 2, "1");
    lblWeekOn = AddLabel(this, pnWeek, "lblWeekOn", "周的");
    cboDayofWeek = MakeList(this, pnWeek, "cboDayofWeek", kWeekdays);
    pnMonth = MakeLinePanel(this, gbCycleStyle, "pnMonth");
    // Twice the pitch: one line for each monthly variant radio.
    pnMonth->SetBounds(kCyclePanelLeft, kCyclePanelTop, 0, 2 * ControlRow::kPitch);
    rdomonth_1 = MakeComponent<TQvRadioButton>(this, pnMonth, "rdomonth_1");
    rdomonth_1->SetCaption("每");
    meMonth_M1 = MakeSpin(this, pnMonth, "meMonth_M1", 1, 99, 2, "1");
    lblMonthOf1 = AddLabel(this, pnMonth, "lblMonthOf1", "个月的");
    meMonth_D = MakeSpin(this, pnMonth, "meMonth_D", 1, 31, 2, "1");
    lblMonthDay = AddLabel(this, pnMonth, "lblMonthDay", "日");
    rdomonth_2 = MakeComponent<TQvRadioButton>(this, pnMonth, "rdomonth_2");
    rdomonth_2->SetCaption("每");
    meMonth_M2 = MakeSpin(this, pnMonth, "meMonth_M2", 1, 99, 2, "1");
    lblMonthOf2 = AddLabel(this, pnMonth, "lblMonthOf2", "个月的");
    cbo1Month_M2 = MakeList(this, pnMonth, "cbo1Month_M2", {"第 1 个", "第 2 个", "第 3 个", "第 4 个", "最后"});
    cbo2Month_M2 = MakeList(this, pnMonth, "cbo2Month_M2", kWeekdays);
    rdomonth_1->SetChecked(true);
    // Built only in the full edition; in the basic edition these members stay nullptr, which
    // LayoutPeriodLines, ShowCyclePanel, FitPeriodGroups and RestyleCycle check.
    if constexpr (!kBasicEdition) {
        pnEveryHour = MakeLinePanel(this, gbCycleStyle, "pnEveryHour");
        pnEveryHour->SetBounds(kEveryHourLeft, kEveryHourTop, 0, ControlRow::kPitch);
        lblHourEvery = AddLabel(this, pnEveryHour, "lblHourEvery", "每隔");
        edEveryHour = MakeComponent<TEdit>(this, pnEveryHour, "edEveryHour");
        // Six characters at most; edEveryHourKeyPress lets through only digits, backspace and one
        // decimal point.
        edEveryHour->SetMaxLength(6);
        lblHourUnit = AddLabel(this, pnEveryHour, "lblHourUnit", "小时处理一次数据");
        edEveryHour->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::edEveryHourExit>(this);
        edEveryHour->OnKeyPress = TKeyPressEvent::Of<&TfrmBaseOpt::edEveryHourKeyPress>(this);
        rbEveryHour->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rbEveryHourClick>(this);
    }
    rdoEveryday->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rdoEverydayClick>(this);
    rdoEveryWeek->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rdoEveryWeekClick>(this);
    rdoEveryMonth->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rdoEveryMonthClick>(this);
    rdomonth_1->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rdomonth_1Click>(this);
    rdomonth_2->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rdomonth_2Click>(this);
    // These spins must be at least 1; meDayExit writes "1" over a value of 0 or over text that is
    // no number.
    for (TQvSpinEdit* spin : {meDay, meWeek, meMonth_M1, meMonth_M2})
        spin->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::meDayExit>(this);
    meMonth_D->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::meMonth_DExit>(this);

    gbCycleRang = MakeComponent<TGroupBox>(this, tsPeriodOption, "gbCycleRang");
    gbCycleRang->SetCaption("循环范围");
    // The range group starts kGroupSpacing below the style group. It is three lines tall: the
    // first line, two pitches, one control height and 8 pixels of margin.
    gbCycleRang->SetBounds(kGroupLeft, gbCycleStyle->Top() + gbCycleStyle->Height() + kGroupSpacing, 0,
                           kGroupTopLine + 2 * ControlRow::kPitch + ControlRow::kHeight + 8);
    lblStartDate = MakeComponent<TLabel>(this, gbCycleRang, "lblStartDate");
    lblStartDate->SetCaption("开始日期");
    meStartDate = MakeComponent<TMaskEdit>(this, gbCycleRang, "meStartDate");
    btnStartDate = MakeComponent<TF2Button>(this, gbCycleRang, "btnStartDate");
    btnStartDate->SetGlyphIndex(9);
    // Each date button is tied to the mask edit whose date it picks.
    btnStartDate->SetF2Control(meStartDate);
    rbCycleRang_1 = MakeComponent<TQvRadioButton>(this, gbCycleRang, "rbCycleRang_1");
    rbCycleRang_1->SetCaption("没有退出日期");
    rbCycleRang_2 = MakeComponent<TQvRadioButton>(this, gbCycleRang, "rbCycleRang_2");
    rbCycleRang_2->SetCaption("在反复");
    meCycleRang_2 = MakeSpin(this, gbCycleRang, "meCycleRang_2", 1, 999, 3, "1");
    lblCycleTimes = AddLabel(this, gbCycleRang, "lblCycleTimes", "次后退出");
    rbCycleRang_3 = MakeComponent<TQvRadioButton>(this, gbCycleRang, "rbCycleRang_3");
    rbCycleRang_3->SetCaption("退出日期");
    meEndDate = MakeComponent<TMaskEdit>(this, gbCycleRang, "meEndDate");
    btnEndDate = MakeComponent<TF2Button>(this, gbCycleRang, "btnEndDate");
    btnEndDate->SetGlyphIndex(9);
    btnEndDate->SetF2Control(meEndDate);
    rbCycleRang_1->SetChecked(true);
    rbCycleRang_1->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rbCycleRang_1Click>(this);
    rbCycleRang_2->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rbCycleRang_2Click>(this);
    rbCycleRang_3->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::rbCycleRang_3Click>(this);
    // Typing a count or an end date selects the range option it belongs to.
    meCycleRang_2->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::meCycleRang_2Change>(this);
    meCycleRang_2->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::meDayExit>(this);
    meEndDate->OnChange = TNotifyEvent::Of<&TfrmBaseOpt::meEndDateChange>(this);
    meEndDate->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::meEndDateExit>(this);

    btnPreview = MakeComponent<TButton>(this, tsPeriodOption, "btnPreview");
    btnPreview->SetCaption("预览");
    btnPreview->SetHint("以后几次运行的日期和条件");
    btnPreview->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnPreviewClick>(this);
    // Only the top is set here; FitPeriodGroups aligns the button's right edge with the groups.
    btnPreview->SetTop(6);

    BuildDynamicFields();
    // The dynamic group keeps the height BuildDynamicFields gave it and sits below the range
    // group.
    gbDynamicFields->SetBounds(kGroupLeft, gbCycleRang->Top() + gbCycleRang->Height() + kGroupSpacing, 0,
                               gbDynamicFields->Height());
    LayoutPeriodLines();
    ShowCyclePanel(pnDay);
}

// ControlRow places controls left to right from the given left and top, inside each control's own
// parent (page, group or panel). Editors get the width passed to Add; labels keep their own width.
// This runs again when the page shows, so the lines follow captions that the language files
// change.
void TfrmBaseOpt::LayoutPeriodLines()
{
    ControlRow(kGroupLeft, 8)
        .Add(lblPeriodTime)
        .Add(sePeriodHour, kSpinWidth)
        .Add(lblPeriodHour)
        .Add(sePeriodMin, kSpinWidth)
        .Add(lblPeriodMin);
    TQvRadioButton* const styles[] = {rdoEveryday, rdoEveryWeek, rdoEveryMonth, rbEveryHour};
    // Style radios sit 20 pixels apart, starting 3 pixels above the group's first line; the third
    // radio, for example, is at 16 + 40 − 3 = 53. In the basic edition rbEveryHour is skipped,
    // leaving three rows.
    for (int i = 0; i < 4; ++i)
        if (styles[i] != nullptr) ControlRow(8, kGroupTopLine + i * 20 - 3).Add(styles[i]);
    ControlRow(0, 0).Add(lblDayEvery).Add(meDay, kSpinWidth + 8).Add(lblDayUnit);
    ControlRow(0, 0).Add(lblWeekEvery).Add(meWeek, kSpinWidth).Add(lblWeekOn).Add(cboDayofWeek, kListWidth);
    ControlRow(0, 0).Add(rdomonth_1).Add(meMonth_M1, kSpinWidth).Add(lblMonthOf1).Add(meMonth_D, kSpinWidth).Add(
        lblMonthDay);
    // The second monthly line is one pitch below the first, inside the same panel.
    ControlRow(0, ControlRow::kPitch)
        .Add(rdomonth_2)
        .Add(meMonth_M2, kSpinWidth)
        .Add(lblMonthOf2)
        .Add(cbo1Month_M2, kListWidth)
        .Add(cbo2Month_M2, kListWidth);
    if (pnEveryHour != nullptr) ControlRow(0, 0).Add(lblHourEvery).Add(edEveryHour, 56).Add(lblHourUnit);

    ControlRow(8, kGroupTopLine).Add(lblStartDate).Add(meStartDate, kDateWidth).Add(btnStartDate);
    // The repeat-count option shares the second line with rbCycleRang_1 and starts 16 pixels to
    // the right of its right edge.
    const int repetitionsLeft =
        ControlRow(8, kGroupTopLine + ControlRow::kPitch).Add(rbCycleRang_1).Right() + 16;
    ControlRow(repetitionsLeft, kGroupTopLine + ControlRow::kPitch)
        .Add(rbCycleRang_2)
        .Add(meCycleRang_2, kSpinWidth + 8)
        .Add(lblCycleTimes);
    ControlRow(8, kGroupTopLine + 2 * ControlRow::kPitch).Add(rbCycleRang_3).Add(meEndDate, kDateWidth).Add(btnEndDate);

    PlaceConditionLine({lblRuleCondition, cbocondition});
    PlaceRuleLines(ruleEditing_.Editors());
    // Last, because it reads where the lines above ended.
    FitPeriodGroups();
}

// The groups' width is the right edge of the widest line in either group plus padding;
// PlaceRulePanels takes that width and returns the width the groups then get. With width 400, the
// day, week and month panels get 400 − 110 − 8 = 282 and the every-hour panel 400 − 103 − 8 = 289.
void TfrmBaseOpt::FitPeriodGroups()
{
    const int lines = std::max(LinesRight(*gbCycleStyle), LinesRight(*gbCycleRang)) + kGroupPadding;
    const int width = PlaceRulePanels(ruleEditing_.Editors(), lines);
    for (TGroupBox* group : {gbCycleStyle, gbCycleRang}) group->SetWidth(width);
    for (TPanel* panel : {pnDay, pnWeek, pnMonth}) panel->SetWidth(width - kCyclePanelLeft - kGroupPadding);
    if (pnEveryHour != nullptr) pnEveryHour->SetWidth(width - kEveryHourLeft - kGroupPadding);
    // Right-aligns the preview button with the groups' right edge.
    btnPreview->SetLeft(kGroupLeft + width - btnPreview->Width());
}

// Applies the mode that PeriodicMode reports now. Switching on fills and shows the periodic page,
// locks the run-mode group on run mode 2 (at a time) and copies the start date into edDate under
// the date mask. Switching off returns to the first page, unlocks the group and chooses the queue.
// An exception leaves the steps done so far in place.
void TfrmBaseOpt::btnPeriodClick(TObject*)
{
    // The speed button takes no focus: moving it to the bottom panel runs the focused editor's exit
    // check before the pages change under it.
    pnEdit->SetVisible(false);
    // Focus moves only when Panel1 can take it.
    if (Panel1->CanFocus()) Panel1->SetFocus();
    try {
        tsPeriodOption->SetTabVisible(PeriodicMode());
        if (PeriodicMode()) {
            // Filled before the page is activated, so the page shows with its values in place.
            PreparePeriodPage();
            pgOption->SetActivePage(tsPeriodOption);
            grpGenTime->SetEnabled(false);
            rdoExceptTime->SetChecked(true);
            edDate->SetEditMask(DateMask(DateFormatKind(), DateSeparator()));
            edDate->SetText(meStartDate->Text());
        } else {
            pgOption->SetActivePage(tsOption1);
            grpGenTime->SetEnabled(true);
            rdoQueue->SetChecked(true);
        }
    } catch (const std::exception&) {
        // The page keeps what was done so far.
    }
}

// Ends any rule edit that is still open first. On the first opening after InitForm it builds the
// rule list, which loads condition 0; on later openings it reloads the selected rule into the
// editors. Replaying the style through RestyleCycle sets the requirements again. If anything
// throws, only the first condition is selected, and the first-opening flag is cleared either way.
void TfrmBaseOpt::PreparePeriodPage()
{
    ruleEditing_.EndEditing();
    try {
        if (firstPeriodOpen_) BuildRuleList();
        meStartDate->SetEditMask(DateMask(DateFormatKind(), DateSeparator()));
        // Every opening schedules from today; the style and its editors keep what was chosen.
        meStartDate->SetText(FormatDateText(DateFormatKind(), DateSeparator(), Today()));
        if (!firstPeriodOpen_ && cbocondition->Items()->Count() > 0) LoadSelectedRule();
        RestyleCycle();
    } catch (const std::exception&) {
        if (cbocondition->Items()->Count() > 0) cbocondition->SetItemIndex(0);
    }
    firstPeriodOpen_ = false;
}

// Replays the click handler of the checked style, so the panel shown and cycleRequired_ match the
// radios. For monthly it also replays the handler of the checked variant. The daily style is the
// fallback, also when no style radio is checked.
void TfrmBaseOpt::RestyleCycle()
{
    if (rdoEveryWeek->Checked()) return rdoEveryWeekClick(rdoEveryWeek);
    if (rdoEveryMonth->Checked()) {
        rdoEveryMonthClick(rdoEveryMonth);
        return rdomonth_2->Checked() ? rdomonth_2Click(rdomonth_2) : rdomonth_1Click(rdomonth_1);
    }
    if (rbEveryHour != nullptr && rbEveryHour->Checked()) return rbEveryHourClick(rbEveryHour);
    rdoEverydayClick(rdoEveryday);
}

// Hides every cycle panel except the given one, skipping a nullptr pnEveryHour, and moves the
// shown panel to its spot. For every-hour, pnDay, which is hidden then, is moved to (76, 12); it
// returns to kCyclePanelLeft the next time it is shown here.
void TfrmBaseOpt::ShowCyclePanel(TPanel* panel)
{
    for (TPanel* p : {pnDay, pnWeek, pnMonth, pnEveryHour})
        if (p != nullptr) p->SetVisible(p == panel);
    for (TPanel* p : {pnDay, pnWeek, pnMonth})
        if (p == panel) p->SetBounds(kCyclePanelLeft, kCyclePanelTop, p->Width(), p->Height());
    if (panel == pnEveryHour) {
        pnEveryHour->SetBounds(kEveryHourLeft, kEveryHourTop, pnEveryHour->Width(), pnEveryHour->Height());
        pnDay->SetBounds(76, 12, pnDay->Width(), pnDay->Height());
    }
}

// Each style handler names the controls that must be filled for it. RunRequirements joins these
// with the run-time and range requirements before SetFrameworkRequired applies them.
void TfrmBaseOpt::rdoEverydayClick(TObject*)
{
    ShowCyclePanel(pnDay);
    cycleRequired_ = "meDay,meStartDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rdoEveryWeekClick(TObject*)
{
    ShowCyclePanel(pnWeek);
    cycleRequired_ = "meWeek,meStartDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rdoEveryMonthClick(TObject*)
{
    ShowCyclePanel(pnMonth);
    // The checked monthly variant decides which editors are required.
    cycleRequired_ = rdomonth_2->Checked() ? "meMonth_M2,meStartDate" : "meMonth_M1,meMonth_D,meStartDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rbEveryHourClick(TObject*)
{
    ShowCyclePanel(pnEveryHour);
    cycleRequired_ = "edEveryHour,meStartDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rdomonth_1Click(TObject*)
{
    cycleRequired_ = "meMonth_M1,meMonth_D,meStartDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rdomonth_2Click(TObject*)
{
    cycleRequired_ = "meMonth_M2,meStartDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rbCycleRang_1Click(TObject*)
{
    // With no end date, the range requires nothing.
    rangeRequired_.clear();
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rbCycleRang_2Click(TObject*)
{
    rangeRequired_ = "meCycleRang_2";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::rbCycleRang_3Click(TObject*)
{
    rangeRequired_ = "meEndDate";
    SetFrameworkRequired(RunRequirements());
}

void TfrmBaseOpt::meCycleRang_2Change(TObject*)
{
    if (!rbCycleRang_2->Checked()) rbCycleRang_2->SetChecked(true);
}

void TfrmBaseOpt::meEndDateChange(TObject*)
{
    if (!rbCycleRang_3->Checked()) rbCycleRang_3->SetChecked(true);
}

// Text that is no number, or a number of 0 or less, becomes "1": "0" and "abc" both give "1". The
// upper bound is not checked here.
void TfrmBaseOpt::meDayExit(TObject* sender)
{
    auto* spin = dynamic_cast<TQvSpinEdit*>(sender);
    if (spin != nullptr && IntegerOf(spin->Text()) <= 0) spin->SetText("1");
}

// Keeps the day of the month within 1 to 31: "45" gives "31", and empty text gives "1".
void TfrmBaseOpt::meMonth_DExit(TObject*)
{
    const int day = IntegerOf(meMonth_D->Text());
    if (day <= 0) meMonth_D->SetText("1");
    else if (day >= 32) meMonth_D->SetText("31");
}

// Keeps the value within 0 to the spin's MaxValue: "30" in sePeriodHour gives "23", and "-5" gives
// "0".
void TfrmBaseOpt::sePeriodHourExit(TObject* sender)
{
    auto* spin = dynamic_cast<TQvSpinEdit*>(sender);
    if (spin == nullptr) return;
    const int value = IntegerOf(spin->Text());
    if (value <= 0) spin->SetText("0");
    else if (value > spin->MaxValue()) spin->SetText(IntToStr(spin->MaxValue()));
}

// Fractions are allowed: "0.5" stays, while "0" or text that is no number becomes "1".
void TfrmBaseOpt::edEveryHourExit(TObject*)
{
    if (StrToFloatDefault(TrimText(edEveryHour->Text()), 0.0) <= 0.0) edEveryHour->SetText("1");
}

// Setting key to '\0' drops the character. A point is accepted only after at least one character
// and only when the text holds no point yet, so ".5" cannot be started and "1.5" takes no second
// point.
void TfrmBaseOpt::edEveryHourKeyPress(TObject*, char& key)
{
    const std::string text = edEveryHour->Text();
    if (key == '\b' || (key >= '0' && key <= '9')) return;
    if (key == '.' && !text.empty() && text.find('.') == std::string::npos) return;
    key = '\0';
}

// Checks only when the end-date option is chosen. A date that ToStorageDate cannot convert comes
// back empty and skips the comparison. Message 100082 names the end-date option and the start-date
// label.
void TfrmBaseOpt::meEndDateExit(TObject*)
{
    if (!rbCycleRang_3->Checked()) return;
    // Cleared first, so that an earlier failure does not outlast a check that now passes.
    checkFailed_ = false;
    const std::string start = ToStorageDate(meStartDate->Text(), false, "");
    const std::string end = ToStorageDate(meEndDate->Text(), false, "");
    // Dates compare as "yyyymmdd", whatever order the person reads them in.
    if (!end.empty() && !start.empty() && end < start) {
        ShowMessageString("E;100082;" + rbCycleRang_3->Caption() + ";" + lblStartDate->Caption());
        if (meEndDate->CanFocus()) meEndDate->SetFocus();
        // After the focus moved: arriving at a date field clears the flag.
        checkFailed_ = true;
    }
}

// After the new layout the form is at least 538 by 424, then grows by whatever the controls
// overflow. For example, a rightmost edge of 520 plus the 8-pixel margin makes 528; against a
// client width of 500, the form widens by 28.
void TfrmBaseOpt::tsPeriodOptionShow(TObject*)
{
    // The language files, read when the form showed, may have given other words.
    LayoutPeriodLines();
    if (Width() < 538) SetWidth(538);
    if (Height() < 424) SetHeight(424);
    // The page's lines are laid out for their captions: the form grows until they all fit.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < tsPeriodOption->ControlCount(); ++i) {
        const TRect r = tsPeriodOption->Controls(i)->BoundsRect();
        right = std::max(right, r.Right + kPageMargin);
        bottom = std::max(bottom, r.Bottom + kPageMargin);
    }
    if (right > tsPeriodOption->ClientWidth()) SetWidth(Width() + right - tsPeriodOption->ClientWidth());
    if (bottom > tsPeriodOption->ClientHeight()) SetHeight(Height() + bottom - tsPeriodOption->ClientHeight());
}

// Calls every exit check of the periodic editors directly, so the values read afterwards are the
// same as if focus had left each editor.
void TfrmBaseOpt::NormalisePeriodEditors()
{
    for (TQvSpinEdit* spin : {meDay, meWeek, meMonth_M1, meMonth_M2, meCycleRang_2}) meDayExit(spin);
    meMonth_DExit(meMonth_D);
    sePeriodHourExit(sePeriodHour);
    sePeriodHourExit(sePeriodMin);
}

}  // namespace qvn
