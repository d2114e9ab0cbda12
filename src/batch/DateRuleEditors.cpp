/*
 * Builds, places, fills and reads the rule editors of one date condition: a single panel with one
 * side's row, a range panel with from and to rows, and the condition combo line. Each row holds a
 * check box, a label, an offset spin, unit and mode lists, a days spin and a label, laid out by
 * ControlRow. ShowRule and ReadRule move a DateRule in and out of the controls, and EnableRule
 * applies the kind's enabling. PlaceRulePanels sizes the panels and their group to the widest
 * line.
 */
#include "batch/DateRuleEditors.h"

#include <algorithm>
#include <initializer_list>

#include "batch/ControlRow.h"
#include "controls/BitCheckBox.h"
#include "controls/QvSpinEdit.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "util/Fields.h"
#include "vcl/ComboBox.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/Strings.h"

namespace qvn {

namespace {

TLabel* AddLabel(TComponent* owner, TWinControl* parent, const char* name, const char* caption)
{
    auto* label = MakeComponent<TLabel>(owner, parent, name);
    label->SetCaption(caption);
    return label;
}

TQvSpinEdit* MakeSpin(TComponent* owner, TWinControl* parent, const char* name, int limit, int maxLength)
{
    // Spins start disabled at '0' and are bounded to -limit..limit; the maximum length leaves room
    // for a minus sign, as in '-99' for offsets and '-999' for days.
    auto* spin = MakeDisabled<TQvSpinEdit>(owner, parent, name);
    spin->SetMinValue(-limit);
    spin->SetMaxValue(limit);
    spin->SetMaxLength(maxLength);
    spin->SetText("0");
    return spin;
}

TComboBox* MakeList(TComponent* owner, TWinControl* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* combo = MakeDisabled<TComboBox>(owner, parent, name);
    // A drop-down list allows only its items, so ItemIndex stays within their count; the items
    // follow the order of Unit and Mode in DateRuleSide.
    combo->SetStyle(csDropDownList);
    for (const char* item : items) combo->Items()->Add(item);
    return combo;
}

void PlaceSide(const SideEditors& e, int top)
{
    // Every row starts at x 0 of its panel; the spins and lists get fixed widths, while the check
    // box and the labels fit their captions.
    ControlRow(0, top)
        .Add(e.check)
        .Add(e.dayLabel)
        .Add(e.offset, 44)
        .Add(e.unit, 44)
        .Add(e.mode, 76)
        .Add(e.days, 52)
        .Add(e.unitLabel);
}

void EnableSide(const SideEditors& e, char kind, bool toSide)
{
    const bool on = e.check->Checked();
    e.offset->SetEnabled(on);
    // A year-month rule moves only by its offset: unit, mode and days are disabled, and the
    // to-side's unit is set to index 1, months.
    if (kind == 'M') {
        e.unit->SetEnabled(false);
        e.mode->SetEnabled(false);
        e.days->SetEnabled(false);
        if (toSide) e.unit->SetItemIndex(1);
        return;
    }
    e.unit->SetEnabled(on);
    e.mode->SetEnabled(on);
    // Days apply only with mode 0, plus or minus days; a first or last day ignores them.
    e.days->SetEnabled(on && e.mode->ItemIndex() == 0);
}

}  // namespace

SideEditors BuildSideEditors(TComponent* owner, TWinControl* parent, const SideNames& names, const char* caption,
                             const RuleEditorEvents& events, int top)
{
    SideEditors e;
    e.check = MakeComponent<TBitCheckBox>(owner, parent, names.check);
    e.check->SetCaption(caption);
    e.dayLabel = AddLabel(owner, parent, names.dayLabel, "=预定运行日");
    e.offset = MakeSpin(owner, parent, names.offset, kRuleOffsetLimit, 3);
    e.unit = MakeList(owner, parent, names.unit, {"周", "月"});
    e.mode = MakeList(owner, parent, names.mode, {"加/减", "第一天", "最后一天"});
    e.days = MakeSpin(owner, parent, names.days, kRuleDaysLimit, 4);
    e.unitLabel = AddLabel(owner, parent, names.unitLabel, "天");
    PlaceSide(e, top);

    e.check->OnClick = events.checkClick;
    e.mode->OnChange = events.modeChange;
    // Entering any of these fields marks editing, but only offset, days and unit store on change;
    // the mode list has its own change event.
    for (TWinControl* c : std::initializer_list<TWinControl*>{e.offset, e.unit, e.mode, e.days})
        c->OnEnter = events.fieldEnter;
    e.offset->OnChange = events.fieldChange;
    e.days->OnChange = events.fieldChange;
    e.unit->OnChange = events.fieldChange;
    // Both spins: a days field left empty or at "-" would otherwise go into the rule.
    e.offset->OnExit = events.spinExit;
    e.days->OnExit = events.spinExit;
    return e;
}

ConditionLine BuildConditionLine(TComponent* owner, TWinControl* group, const char* name, const char* labelName,
                                 const char* caption)
{
    ConditionLine line;
    line.label = AddLabel(owner, group, labelName, caption);
    line.combo = MakeComponent<TComboBox>(owner, group, name);
    line.combo->SetStyle(csDropDownList);
    PlaceConditionLine(line);
    return line;
}

void PlaceConditionLine(const ConditionLine& line) { ControlRow(8, 16).Add(line.label).Add(line.combo, 200); }

void PlaceRuleLines(const RuleEditors& editors)
{
    // The single and from rows share top 0 because only one of their panels shows at a time; the
    // to row sits one pitch below.
    PlaceSide(editors.single, 0);
    PlaceSide(editors.from, 0);
    PlaceSide(editors.to, ControlRow::kPitch);
}

RuleEditors BuildRuleEditors(TComponent* owner, TWinControl* group, const RuleEditorNames& names,
                             const RuleEditorEvents& events)
{
    RuleEditors editors;
    editors.singlePanel = MakeComponent<TPanel>(owner, group, "pnEdit");
    editors.single = BuildSideEditors(owner, editors.singlePanel, names.single, names.singleCaption, events, 0);
    editors.rangePanel = MakeComponent<TPanel>(owner, group, "pnSp");
    editors.rangePanel->SetVisible(false);
    editors.from = BuildSideEditors(owner, editors.rangePanel, names.from, names.fromCaption, events, 0);
    editors.to = BuildSideEditors(owner, editors.rangePanel, names.to, names.toCaption, events, ControlRow::kPitch);
    return editors;
}

DateRuleSide ReadSide(const SideEditors& e)
{
    // A list with no selection reads as 0 rather than -1, which keeps Unit and Mode within their
    // ranges.
    return DateRuleSide{e.check->Checked(), e.offset->Text(), std::max(0, e.unit->ItemIndex()),
                        std::max(0, e.mode->ItemIndex()), e.days->Text()};
}

void ShowSide(const SideEditors& e, const DateRuleSide& side)
{
    e.check->SetChecked(side.Active);
    e.offset->SetText(side.Offset);
    e.unit->SetItemIndex(side.Unit);
    e.mode->SetItemIndex(side.Mode);
    e.days->SetText(side.Days);
}

void ShowRulePanel(const RuleEditors& editors, bool range)
{
    editors.rangePanel->SetVisible(range);
    editors.singlePanel->SetVisible(!range);
}

void ShowRule(const RuleEditors& editors, const DateRule& rule)
{
    if (rule.Range) {
        ShowSide(editors.from, rule.From);
        ShowSide(editors.to, rule.To);
    } else {
        ShowSide(editors.single, rule.From);
    }
    ShowRulePanel(editors, rule.Range);
}

DateRule ReadRule(const RuleEditors& editors, DateRule stored)
{
    // The stored rule decides which editors are read, so editing never changes Range, Name or
    // Kind.
    if (stored.Range) {
        stored.From = ReadSide(editors.from);
        stored.To = ReadSide(editors.to);
    } else {
        stored.From = ReadSide(editors.single);
    }
    return stored;
}

void EnableRule(const RuleEditors& editors, char kind)
{
    EnableSide(editors.single, kind, false);
    EnableSide(editors.from, kind, false);
    EnableSide(editors.to, kind, true);
}

void ResetRuleCombos(const RuleEditors& editors)
{
    for (const SideEditors* side : {&editors.single, &editors.from, &editors.to}) {
        side->unit->SetItemIndex(0);
        side->mode->SetItemIndex(0);
    }
}

void CheckRuleSpin(TObject* sender)
{
    auto* spin = dynamic_cast<TQvSpinEdit*>(sender);
    int n = 0;
    // Empty, non-numeric or zero-valued text becomes '0', so '-', '-0' and '00' all end as '0'.
    if (spin != nullptr && (!TryStrToInt(TrimText(spin->Text()), n) || n == 0)) spin->SetText("0");
}

bool IsFrameworkDate(const std::string& name)
{
    for (const char* own : {"edPrintDate", "edDate", "meStartDate", "meEndDate"})
        if (name == own) return true;
    return false;
}

std::vector<std::string> ListNames(const std::string& list)
{
    std::vector<std::string> names;
    // Names are separated by commas; blanks around a name and empty entries, as in 'a,,b', are
    // dropped.
    const int n = CountFields(list, ",");
    for (int i = 1; i <= n; ++i) {
        const std::string name = TrimText(GetField(list, ",", i));
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

int PlaceRulePanels(const RuleEditors& editors, int minimumWidth)
{
    constexpr int kPanelLeft = 8;
    constexpr int kPanelTop = 16 + ControlRow::kPitch;
    TPanel* const panels[] = {editors.singlePanel, editors.rangePanel};
    for (TPanel* panel : panels) {
        panel->SetBevelOuter(bvNone);
        panel->SetCaption("");
        panel->SetLeft(kPanelLeft);
    }
    TWinControl* group = editors.rangePanel->Parent();
    // The group is as wide as its widest line plus the left margin, but never narrower than
    // minimumWidth. Lines ending at 400 give 408, and the panels then get 408 - 16 = 392.
    const int groupWidth = std::max(minimumWidth, group != nullptr ? LinesRight(*group) + kPanelLeft : 0);
    const int width = groupWidth - 2 * kPanelLeft;
    editors.singlePanel->SetBounds(kPanelLeft, kPanelTop, width, ControlRow::kPitch);
    editors.rangePanel->SetBounds(kPanelLeft, kPanelTop, width, 2 * ControlRow::kPitch);
    if (group != nullptr)
        group->SetBounds(group->Left(), group->Top(), groupWidth, kPanelTop + 2 * ControlRow::kPitch + 4);
    return groupWidth;
}

}  // namespace qvn
