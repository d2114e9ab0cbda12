#pragma once
// The controls that edit one dynamic date rule, shared by every editor of
// such rules (the periodic page, the scheme save dialog): one set of
// controls for a single date, two for a range, showing the rule of the
// condition the editor has chosen.

#include <string>
#include <vector>

#include "batch/DateRule.h"
#include "form/MakeComponent.h"
#include "vcl/Event.h"

namespace qvn {

class TBitCheckBox;
class TComboBox;
class TComponent;
class TLabel;
class TObject;
class TPanel;
class TQvSpinEdit;
class TWinControl;

// A named rule editor, disabled until the enabling rules decide.
template <typename T>
T* MakeDisabled(TComponent* owner, TWinControl* parent, const char* name)
{
    T* c = MakeComponent<T>(owner, parent, name);
    c->SetEnabled(false);
    return c;
}

// The editors of one side of a rule.
struct SideEditors {
    TBitCheckBox* check = nullptr;
    TQvSpinEdit* offset = nullptr;
    TComboBox* unit = nullptr;
    TComboBox* mode = nullptr;
    TQvSpinEdit* days = nullptr;
    TLabel* dayLabel = nullptr;   // between the check box and the offset
    TLabel* unitLabel = nullptr;  // after the days

    // Hands the editors to the members a form publishes them under.
    void Publish(TBitCheckBox*& checkAs, TQvSpinEdit*& offsetAs, TComboBox*& unitAs, TComboBox*& modeAs,
                 TQvSpinEdit*& daysAs) const
    {
        checkAs = check;
        offsetAs = offset;
        unitAs = unit;
        modeAs = mode;
        daysAs = days;
    }
};

// The component names of one side's editors.
struct SideNames {
    const char* check;
    const char* offset;
    const char* unit;
    const char* mode;
    const char* days;
    const char* dayLabel;
    const char* unitLabel;
};

// Where the editors report: the check box's click, the mode combo's change,
// a field's change, entering a field, and leaving a spin edit.
struct RuleEditorEvents {
    TNotifyEvent checkClick;
    TNotifyEvent modeChange;
    TNotifyEvent fieldChange;
    TNotifyEvent fieldEnter;
    TNotifyEvent spinExit;
};

// The single-date panel and the range panel with their editors.
struct RuleEditors {
    TPanel* singlePanel = nullptr;
    TPanel* rangePanel = nullptr;
    SideEditors single;
    SideEditors from;
    SideEditors to;
};

// The component names and captions of a group's three sides.
struct RuleEditorNames {
    SideNames single;
    const char* singleCaption;
    SideNames from;
    const char* fromCaption;
    SideNames to;
    const char* toCaption;
};

// The condition combo (a drop-down list) with its caption, as the first line
// of a rule editor group.
struct ConditionLine {
    TLabel* label = nullptr;
    TComboBox* combo = nullptr;
};
ConditionLine BuildConditionLine(TComponent* owner, TWinControl* group, const char* name, const char* labelName,
                                 const char* caption);
// The single-date panel "pnEdit" and the range panel "pnSp" (hidden) in group,
// each with its sides built as BuildSideEditors builds them.
RuleEditors BuildRuleEditors(TComponent* owner, TWinControl* group, const RuleEditorNames& names,
                             const RuleEditorEvents& events);
// Builds one side onto parent as a line at top, owned by owner: all editors
// disabled (the enabling rules decide once a rule is shown) except the check
// box, both spin edits (the days' included) with the exit check of spinExit.
SideEditors BuildSideEditors(TComponent* owner, TWinControl* parent, const SideNames& names, const char* caption,
                             const RuleEditorEvents& events, int top);
// Places the condition line and every side's line for the captions they
// show now (the builders do it once; a form does it again after its
// language files gave other words).
void PlaceConditionLine(const ConditionLine& line);
void PlaceRuleLines(const RuleEditors& editors);
// Places the single-date and range panels below a group's condition line,
// stretched across their group, which becomes at least minimumWidth wide,
// wide enough for its lines (the rule lines of either shape, the condition
// line), and as high as they need. Answers the group's width.
int PlaceRulePanels(const RuleEditors& editors, int minimumWidth);

DateRuleSide ReadSide(const SideEditors& e);
void ShowSide(const SideEditors& e, const DateRuleSide& side);

// Shows the rule in the editors (the panel of its shape visible).
void ShowRule(const RuleEditors& editors, const DateRule& rule);
// The stored rule with the sides the editors show.
DateRule ReadRule(const RuleEditors& editors, DateRule stored);
// Enables each side's editors as its check box and mode ask, for a rule of kind.
void EnableRule(const RuleEditors& editors, char kind);
// Shows the panel of the rule's shape.
void ShowRulePanel(const RuleEditors& editors, bool range);
// The six unit and mode combos back on their first item.
void ResetRuleCombos(const RuleEditors& editors);

// The exit check of a rule spin edit: anything but a non-zero number becomes "0".
void CheckRuleSpin(TObject* sender);

// The framework's own date editors, which take no rules.
bool IsFrameworkDate(const std::string& name);
// The trimmed, non-empty names of a comma-separated list.
std::vector<std::string> ListNames(const std::string& list);

}  // namespace qvn
