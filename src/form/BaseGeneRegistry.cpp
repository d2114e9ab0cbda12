// The control registry of the program form: colours, required fields, date
// and year-month fields, and the checks spliced into the controls' events.

#include "controls/ExtPageControl.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
#include "form/StorageDate.h"
#include "platform/AsciiText.h"
#include "platform/ScopeExit.h"
#include "util/DateText.h"
#include "vcl/Button.h"
#include "vcl/EditMask.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"
#include "vcl/PropAccess.h"
#include "vcl/SpinEdit.h"

namespace qvn {
namespace {

constexpr const char* kRunButtons[] = {"btnOk", "btnQuery", "btnDesign", "btnPeriod"};

bool IsNamed(const TObject* object, std::string_view name)
{
    const auto* component = dynamic_cast<const TComponent*>(object);
    return component != nullptr && SameTextAscii(component->Name(), name);
}

std::string NameOf(const TObject* object)
{
    const auto* component = dynamic_cast<const TComponent*>(object);
    return component != nullptr ? component->Name() : std::string();
}

TDateType PanelDateType(int kind)
{
    switch (kind) {
    case 1: return dt_YYYYMMDD;
    case 2: return dt_MMDDYYYY;
    case 3: return dt_DDMMYYYY;
    case 4: return dt_YYMMDD;
    case 5: return dt_YYYMMDD;
    default: return dt_NoneCare;
    }
}

void ColourPanel(TSelectPanel* panel, int part, TColor color)
{
    if (part == 0 || part == 1) panel->BeginEdit()->SetColor(color);
    if (part == 0 || part == 2) panel->EndEdit()->SetColor(color);
    if (part == 0 || part == 3) panel->ItemList()->SetColor(color);
}

}  // namespace

// ---- Colours ----------------------------------------------------------------

void TfrmBaseGene::RecordColors(TWinControl* container) { WalkColors(container, false); }

void TfrmBaseGene::RestoreColors(TWinControl* container) { WalkColors(container, true); }

// Walks the container's windowed controls recursively. In record mode it stores each colour under
// a name key; in restore mode it puts back only the colours found under those keys. Controls that
// were never recorded keep the colour they have now.
void TfrmBaseGene::WalkColors(TWinControl* container, bool restore)
{
    if (container == nullptr) return;
    const auto keep = [&](TControl* control, const std::string& name) {
        if (!restore) {
            controlColors_.Record(name, control->Color());
        } else if (const auto color = controlColors_.Find(name); color.has_value()) {
            control->SetColor(*color);
        }
    };
    // Only windowed controls are visited, so graphic controls are never recorded or restored.
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(container->Controls(i));
        if (control == nullptr) continue;
        // A selection panel is treated as a leaf: its begin edit, end edit and item list are kept
        // under "<panel>.edBegin", "<panel>.edFinal" and "<panel>.ListBox", and its other children
        // are not walked.
        if (auto* panel = dynamic_cast<TSelectPanel*>(control); panel != nullptr) {
            keep(panel->BeginEdit(), panel->Name() + ".edBegin");
            keep(panel->EndEdit(), panel->Name() + ".edFinal");
            keep(panel->ItemList(), panel->Name() + ".ListBox");
        } else if (dynamic_cast<TSpinEdit*>(control) == nullptr && control->ControlCount() > 0) {
            // A windowed control with children is treated as a container, so its own colour is not
            // kept, only its descendants'. Spin edits are the exception: they are coloured as one
            // control.
            WalkColors(control, restore);
        } else if (!control->Name().empty() && HasPropByName(control, "Color")) {
            // The name is the key, so unnamed controls and controls without a published Color
            // property are skipped.
            keep(control, control->Name());
        }
    }
}

// ---- Required fields --------------------------------------------------------

void TfrmBaseGene::SetRequiredFields(const std::string& list)
{
    const std::string next = TrimText(list);
    // Undoes the previous list's colouring before the new list is applied, using what RecordColors
    // stored. On the first call the list is empty and nothing is restored.
    if (!requiredFields_.empty()) RestoreColors(this);
    requiredFields_ = next;
    // Every entry is coloured, enforced or not; RequiredMissing checks only the enforced ones.
    for (const TRequiredEntry& entry : ParseRequiredFields(next)) ColourRequired(entry);
    HookRunButtons();
}

void TfrmBaseGene::ColourRequired(const TRequiredEntry& entry)
{
    // A name that finds no component, or finds a non-control, is ignored.
    auto* control = dynamic_cast<TControl*>(FindComponent(entry.Name));
    if (control == nullptr) return;
    if (auto* panel = dynamic_cast<TSelectPanel*>(control); panel != nullptr)
        ColourPanel(panel, entry.Part, kRequiredColor);
    else if (HasPropByName(control, "Color"))
        control->SetColor(kRequiredColor);
}

void TfrmBaseGene::HookRunButtons()
{
    for (const char* name : kRunButtons) {
        auto* button = dynamic_cast<TControl*>(FindComponent(name));
        if (button == nullptr || !HasPropByName(button, "OnClick")) continue;
        // The click handler is replaced only when Save accepts the key. CallSaved also refuses to
        // call OnRequiredExit as an original, so a hook saved over itself never recurses.
        if (requiredHooks_.Save(std::string(name) + ".OnClick", button->OnClick)) button->OnClick = OnRequiredExit;
    }
}

// The required check runs for btnOk, btnQuery and btnDesign, and for any hooked button while
// btnPeriod is down. Other clicks go straight to their saved handler.
void TfrmBaseGene::RequiredExitClick(TObject* sender)
{
    checkFailed_ = false;
    TComponent* period = FindComponent("btnPeriod");
    // The periodic state is read from the button's Down property: any nonzero value counts as
    // pressed.
    const bool periodDown = period != nullptr && GetOrdPropByName(period, "Down") != 0;
    if (sender == btnOk || periodDown || IsNamed(sender, "btnQuery") || IsNamed(sender, "btnDesign"))
        checkFailed_ = RequiredMissing(requiredFields_);
    if (checkFailed_) {
        // Only a click on the periodic button itself was stopped before its
        // handler switched the form to periodic runs; any other click leaves
        // the periodic state as its handler set it.
        if (period != nullptr && sender == period) ReleasePeriodic(period);
        return;
    }
    // The original handler is found by the sender's name and runs only when the check passed or
    // was not needed.
    CallSaved(requiredHooks_, NameOf(sender) + ".OnClick", sender);
}

void TfrmBaseGene::ReleasePeriodic(TComponent* period)
{
    // The last page of pgOption is the periodic page. Nothing changes when there are no pages or
    // that page is already showing; otherwise the button is released and the tab is hidden.
    const int last = pgOption->PageCount() - 1;
    if (last < 0 || pgOption->ActivePage() == pgOption->Pages(last)) return;
    SetOrdPropByName(period, "Down", 0);
    pgOption->Pages(last)->SetTabVisible(false);
}

// Stops at the first enforced entry whose control is blank. A panel in range mode is blank if
// either edit is blank; otherwise it is blank if its item list is empty. Missing controls are
// skipped.
bool TfrmBaseGene::RequiredMissing(const std::string& list)
{
    for (const TRequiredEntry& entry : ParseRequiredFields(list)) {
        if (!entry.Enforced) continue;
        auto* control = dynamic_cast<TControl*>(FindComponent(entry.Name));
        if (control == nullptr) continue;
        bool missing = false;
        TWinControl* target = dynamic_cast<TWinControl*>(control);
        if (auto* panel = dynamic_cast<TSelectPanel*>(control); panel != nullptr) {
            if (panel->IsRangeMode()) {
                missing = IsBlankText(panel->BeginEdit()) || IsBlankText(panel->EndEdit());
                target = panel->BeginEdit();
            } else {
                missing = panel->ItemList()->Items()->Count() == 0;
                target = panel->ItemList();
            }
        } else {
            missing = IsBlankText(control);
        }
        if (!missing) continue;
        ShowMessageString("E;000037");
        // Only the nearest enclosing tab sheet is brought forward; with nested page controls, the
        // outer sheets stay as they are.
        for (TWinControl* parent = control->Parent(); parent != nullptr; parent = parent->Parent())
            if (auto* sheet = dynamic_cast<TTabSheet*>(parent); sheet != nullptr) {
                if (sheet->PageControl() != nullptr) sheet->PageControl()->SetActivePage(sheet);
                break;
            }
        // The focus goes to the panel piece that was checked or to the control itself. A
        // non-windowed control leaves the focus unchanged.
        if (control->Enabled() && target != nullptr && target->CanFocus()) target->SetFocus();
        return true;
    }
    return false;
}

bool TfrmBaseGene::IsBlankText(const TControl* control) const
{
    // A control without a Text property never counts as blank.
    if (control == nullptr || !HasPropByName(control, "Text")) return false;
    const std::string text = TrimText(GetStrPropByName(control, "Text"));
    std::string empty;
    if (HasPropByName(control, "EditMask")) {
        // The text of the mask with nothing typed: its literals and blanks.
        const TEditMask mask(GetStrPropByName(control, "EditMask"));
        // With a mask that saves its literals, the text of an untouched field counts as blank, so
        // the separators alone do not make it look filled.
        if (mask.IsMasked() && mask.SavesLiterals()) empty = TrimText(mask.ReportedText(mask.BlankEditText()));
    }
    return text == empty || text.empty();
}

// ---- Date and year-month fields ---------------------------------------------

void TfrmBaseGene::SetDateFields(const std::string& list)
{
    std::string next = TrimText(list);
    // Re-setting the same list does nothing, so the hooks are not touched again.
    if (next == dateFields_) return;
    // Unless the new list names edPrintDate, the old names are kept after the new ones. For
    // example, old "edA" and new "edB" give "edB,edA", and an empty new list keeps "edA".
    if (!ListHasName(next, "edPrintDate") && !dateFields_.empty())
        next = next.empty() ? dateFields_ : next + "," + dateFields_;
    ReplaceFieldList(dateFields_, next, yearMonthFields_);
    // HookField runs for every listed name, including names already hooked; whether the handler is
    // replaced again is left to Save.
    for (const std::string& name : NameEntries(dateFields_)) HookField(name, true);
}

void TfrmBaseGene::SetYearMonthFields(const std::string& list)
{
    const std::string next = TrimText(list);
    if (next == yearMonthFields_) return;
    // The year-month list is replaced outright, with no merging of the old names.
    ReplaceFieldList(yearMonthFields_, next, dateFields_);
    for (const std::string& name : NameEntries(yearMonthFields_)) HookField(name, false);
}

void TfrmBaseGene::ReplaceFieldList(std::string& list, const std::string& next, const std::string& other)
{
    // A control that stays in either list keeps its hook and the original
    // handler saved with it.
    for (const std::string& name : NameEntries(list))
        if (!ListHasName(next, name) && !ListHasName(other, name)) UnhookField(name);
    list = next;
}

// Both kinds of field get the enter and exit hooks. Only a date field's selection panel is also
// switched to date values with the form's separator and date type.
void TfrmBaseGene::HookField(const std::string& name, bool dateField)
{
    auto* control = dynamic_cast<TWinControl*>(FindComponent(name));
    if (control == nullptr) return;
    // The original handlers are saved under "<Name>.OnEnter" and "<Name>.OnExit", the keys
    // RunFieldCheck and UnhookField use.
    if (dateHooks_.Save(control->Name() + ".OnEnter", control->OnEnter)) control->OnEnter = OnDateFieldEnter;
    if (dateHooks_.Save(control->Name() + ".OnExit", control->OnExit)) control->OnExit = OnDateFieldExit;
    if (auto* panel = dynamic_cast<TSelectPanel*>(control); panel != nullptr && dateField) {
        panel->SetValueType(vt_Date);
        panel->SetDateSign(dateSeparator_);
        panel->SetDateType(PanelDateType(dateFormatKind_));
    }
}

void TfrmBaseGene::UnhookField(const std::string& name)
{
    auto* control = dynamic_cast<TWinControl*>(FindComponent(name));
    const std::string key = control != nullptr ? control->Name() : name;
    // The saved handlers are taken out even when the component is gone, so no stale keys remain in
    // the store.
    auto enter = dateHooks_.Take(key + ".OnEnter");
    auto exit = dateHooks_.Take(key + ".OnExit");
    if (control == nullptr) return;
    if (enter.has_value()) control->OnEnter = *enter;
    if (exit.has_value()) control->OnExit = *exit;
}

void TfrmBaseGene::DateFieldEnter(TObject* sender)
{
    checkFailed_ = false;
    RunFieldCheck(sender, true, ".OnEnter");
}

void TfrmBaseGene::DateFieldExit(TObject* sender)
{
    // Leaving for Cancel: the form is going away, nothing is checked.
    if (btnCancel != nullptr && ActiveControl() == btnCancel) return;
    checkFailed_ = false;
    RunFieldCheck(sender, false, ".OnExit");
}

// Checks a date or a year-month field and then calls the control's original handler, but only if
// the check passed. A name found in neither list is not checked, so its original handler always
// runs.
void TfrmBaseGene::RunFieldCheck(TObject* sender, bool entering, const char* event)
{
    auto* control = dynamic_cast<TWinControl*>(sender);
    const std::string name = NameOf(sender);
    // The check's result is combined with checkFailed_; the enter and exit handlers clear that
    // flag just before this call.
    if (ListHasName(dateFields_, name))
        checkFailed_ = !DateCheck(control, entering) || checkFailed_;
    else if (ListHasName(yearMonthFields_, name))
        checkFailed_ = !YearMonthCheck(control, entering) || checkFailed_;
    if (!checkFailed_) CallSaved(dateHooks_, name + event, sender);
}

// Looks up a saved handler by key and calls it. A missing key does nothing.
void TfrmBaseGene::CallSaved(const THandlerStore& store, const std::string& key, TObject* sender)
{
    const TNotifyEvent* saved = store.Find(key);
    if (saved == nullptr) return;
    // A copy: the handler may replace the lists (and the store's entries).
    const TNotifyEvent handler = *saved;
    // The form's own checks are never "the original" of a control.
    if (handler == OnRequiredExit || handler == OnDateFieldEnter || handler == OnDateFieldExit) return;
    handler(sender);
}

bool TfrmBaseGene::DateCheck(TWinControl* control, bool entering) { return FieldCheck(control, entering, false); }

bool TfrmBaseGene::YearMonthCheck(TWinControl* control, bool entering) { return FieldCheck(control, entering, true); }

// On entering, sets the mask, or for a plain empty edit a blank template. On leaving, validates
// each edit: both edits of a panel, or the single edit.
bool TfrmBaseGene::FieldCheck(TWinControl* control, bool entering, bool yearMonth)
{
    const std::string mask = yearMonth ? YearMonthMask(dateFormatKind_, dateSeparator_)
                                       : DateMask(dateFormatKind_, dateSeparator_);
    std::vector<TCustomEdit*> edits;
    if (auto* panel = dynamic_cast<TSelectPanel*>(control); panel != nullptr) {
        if (entering) {
            panel->SetEditMask(mask);
            return true;
        }
        edits = {panel->BeginEdit(), panel->EndEdit()};
    } else if (auto* masked = dynamic_cast<TCustomMaskEdit*>(control); masked != nullptr) {
        if (entering) {
            masked->SetEditMask(mask);
            return true;
        }
        edits = {masked};
    } else if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit != nullptr) {
        if (entering) {
            // A typed date stays; only an empty edit shows where the fields go.
            if (TrimText(edit->Text()).empty())
                edit->SetText(yearMonth ? BlankYearMonthText(dateFormatKind_, dateSeparator_)
                                        : BlankDateText(dateFormatKind_, dateSeparator_));
            return true;
        }
        edits = {edit};
    } else {
        // Any other kind of control gets an error dialog that names the three accepted kinds, and
        // the check fails.
        const std::string text =
            yearMonth ? LangMsg(kLangClass, "sYMPramError", "判断年月的函数第一个参数错误, 只能传下列三种物件:")
                      : LangMsg(kLangClass, "sDatePramError", "判断日期的函数第一个参数错误, 只能传下列三种物件:");
        ShowDialog(text + "\r" + "TSelectPanel, TMaskedit, TEdit", mtError, {mbOK});
        return false;
    }
    for (TCustomEdit* edit : edits) {
        const std::string text = TrimText(edit->Text());
        bool bad = false;
        if (yearMonth) {
            // An empty text or a lone separator passes. Otherwise the storage year-month with day
            // "01" added must be a valid eight-digit date.
            bad = !text.empty() && text != dateSeparator_ &&
                  !IsValidYmd8(qvn::ToStorageYearMonth(text, dateFormatKind_, dateSeparator_) + "01");
        } else {
            const std::string stored = ToStorageDate(text, false, "-1");
            // An empty storage date means there is nothing to check.
            bad = !stored.empty() && !IsValidYmd8(stored);
        }
        if (!bad) continue;
        // The first bad edit shows message E;000005, takes the focus if it can, and ends the
        // check.
        ShowMessageString("E;000005");
        if (edit->CanFocus()) edit->SetFocus();
        return false;
    }
    return true;
}

// ---- Page change ------------------------------------------------------------

void TfrmBaseGene::RunExitChecks(TWinControl* active)
{
    // The focus leaves the active control and every control around it on
    // its page (a selection panel around its edit, say).
    for (TWinControl* control = active; control != nullptr && control != this; control = control->Parent()) {
        // The walk stops at the page boundary, so controls outside the page are not exited.
        if (dynamic_cast<TTabSheet*>(control) != nullptr || dynamic_cast<TPageControl*>(control) != nullptr) return;
        // Each OnExit is called as if the focus had left that control; a failing date check sets
        // checkFailed_, which stops the walk.
        if (control->OnExit) control->OnExit(control);
        if (checkFailed_) return;
    }
}

// Dialogs other than errors are suppressed while the exit checks run, and the ScopeExit restores
// the old setting even if a check throws. The page change is refused if any check failed.
void TfrmBaseGene::pgOptionChanging(TObject*, bool& allowChange)
{
    checkFailed_ = false;
    const bool suppressed = suppressDialogs_;
    suppressDialogs_ = true;
    const ScopeExit restore([this, suppressed] { suppressDialogs_ = suppressed; });
    RunExitChecks(ActiveControl());
    allowChange = !checkFailed_;
}

}  // namespace qvn
