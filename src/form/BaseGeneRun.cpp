// Run parameters from the shell: the run mode and, for an automatic run, the
// values of the conditions, given by control name or in the form's order.

#include <exception>

#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/PropAccess.h"
#include "vcl/Strings.h"

namespace qvn {
namespace {

// A one-dimensional array with at least one element.
bool IsFilledArray(const Variant& v) { return v.IsArray() && v.DimCount() == 1 && v.HighBound() >= v.LowBound(); }

// A control that can take a run value.
bool TakesRunValue(const TComponent* c)
{
    // A control can take a run value if it is a selection panel, a combo box, or has any of the
    // published properties that WriteRunValue can write.
    return dynamic_cast<const TSelectPanel*>(c) != nullptr || dynamic_cast<const TCustomComboBox*>(c) != nullptr ||
           HasPropByName(c, "ItemIndex") || HasPropByName(c, "Checked") || HasPropByName(c, "Text") ||
           HasPropByName(c, "Lines");
}

// [#4, begin, end] or [#5, [caption, sub-items...]...] into a panel.
void WritePanelValue(TSelectPanel* panel, const Variant& value)
{
    // The mark in the first element picks the layout. The range form reads the next two elements
    // into the begin and end edits. The discrete form turns each remaining row into an item: the
    // row's first element is the caption and the rest are sub-items. Any other mark throws.
    const int low = value.LowBound();
    const std::string mark = value[low].ToString();
    if (mark == "\x04") {
        panel->SetStyle(sp_Range);
        panel->BeginEdit()->SetText(value[low + 1].ToString());
        panel->EndEdit()->SetText(value[low + 2].ToString());
        return;
    }
    if (mark != "\x05") throw EVariantError("Invalid variant type conversion");
    panel->SetStyle(sp_Discrete);
    TListItems* items = panel->ItemList()->Items();
    items->BeginUpdate();
    items->Clear();
    for (int r = low + 1; r <= value.HighBound(); ++r) {
        const Variant& row = value[r];
        TListItem* item = items->Add();
        item->SetCaption(row[row.LowBound()].ToString());
        for (int k = row.LowBound() + 1; k <= row.HighBound(); ++k) item->SubItems()->Add(row[k].ToString());
    }
    items->EndUpdate();
}

}  // namespace

// params must hold a run array as its second element. The run array holds the mode, then
// optionally a pair of a by-name flag and the values. Values given by name go to CheckRunValues;
// values given by position go to ApplyParamValues.
void TfrmBaseGene::ApplyRunParams(const Variant& params)
{
    if (!params.IsArray() || params.DimCount() != 1 || params.HighBound() < params.LowBound() + 1) return;
    const Variant& run = params[params.LowBound() + 1];
    if (!IsFilledArray(run)) return;
    int mode = 0;
    try {
        // A mode that cannot be read as a number leaves the form exactly as it was.
        mode = run[run.LowBound()].ToInt();
    } catch (const std::exception&) {
        return;
    }
    // For example, mode 1 with valid values shows the submit notice, marks an automatic run as
    // pending and clicks btnOk at the end. Mode 0 with the same values fills the controls and
    // starts nothing.
    showSubmitNotice_ = mode == 0 || mode == 1;
    autoRunPending_ = false;
    bool valid = false;
    if (run.HighBound() >= run.LowBound() + 1 && IsFilledArray(run[run.LowBound() + 1])) {
        const Variant& given = run[run.LowBound() + 1];
        const Variant values = given.HighBound() > given.LowBound() ? given[given.LowBound() + 1] : Variant();
        bool byName = false;
        try {
            // A flag that cannot be converted means the values are given by position.
            byName = given[given.LowBound()].ToBool();
        } catch (const std::exception&) {
            byName = false;
        }
        if (IsFilledArray(values)) valid = byName ? CheckRunValues(values) : ApplyParamValues(values);
        autoRunPending_ = valid && mode != 0;
    }
    // The form is converted and captioned once; later calls skip this.
    if (!Converted()) {
        ConvertForm();
        // The caption base came through DataToUI when the program master was read: it is already in
        // the interface's code page and is not converted again.
        if (!IsLibraryBuild()) captionBase_ += LangMsg(kLangClass, "sExeVer", "[您现在运行的是Exe版本!]");
        SetCaption(captionBase_ + "[" + companyName_ + "]");
    }
    // A mode above 2 with valid values goes to AutoRun instead of clicking btnOk.
    if (mode > 2 && valid)
        AutoRun(mode);
    else if (autoRunPending_)
        btnOk->Click();
}

// The first element of runValues is the array of name entries, whose second elements are control
// names; the second element is the array of values. The values must span the names' index range.
// Every failure shows W;000014 and returns false.
bool TfrmBaseGene::CheckRunValues(const Variant& runValues)
{
    try {
        const int low = runValues.LowBound();
        if (runValues.HighBound() < low + 1) throw EVariantError("Variant or safe array index out of bounds");
        const Variant& names = runValues[low];
        const Variant& values = runValues[low + 1];
        if (!IsFilledArray(names) || !values.IsArray() || values.LowBound() > names.LowBound() ||
            values.HighBound() < names.HighBound())
            throw EVariantError("Variant or safe array index out of bounds");
        std::vector<TComponent*> controls;
        // All names are resolved before anything is written, so an unknown name leaves every
        // control untouched. A write that fails later leaves the earlier writes in place.
        for (int k = names.LowBound(); k <= names.HighBound(); ++k) {
            const Variant& entry = names[k];
            TComponent* c = FindComponent(entry[entry.LowBound() + 1].ToString());
            if (c == nullptr || !TakesRunValue(c)) throw EVariantError("Invalid variant type conversion");
            controls.push_back(c);
        }
        // The values go into the controls, so the run sends what the shell asked for.
        for (int k = names.LowBound(); k <= names.HighBound(); ++k)
            if (!WriteRunValue(controls[static_cast<size_t>(k - names.LowBound())], values[k]))
                throw EVariantError("Invalid variant type conversion");
        return true;
    } catch (const std::exception&) {
        ShowMessageString("W;000014");
        return false;
    }
}

// BeforeSetValue may change the value before it is written, and AfterSetValue receives that
// changed value. The property tests run in order, so a control with both Checked and Text takes
// the value as Checked.
bool TfrmBaseGene::WriteRunValue(TComponent* control, const Variant& given)
{
    Variant value = given;
    BeforeSetValue(control, value);
    if (auto* panel = dynamic_cast<TSelectPanel*>(control); panel != nullptr) {
        if (!IsFilledArray(value)) return false;
        WritePanelValue(panel, value);
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(control); combo != nullptr) {
        // A numeric value selects a combo item by index; any other value is written as text.
        if (value.IsNumeric())
            combo->SetItemIndex(value.ToInt());
        else
            combo->SetText(value.ToString());
    } else if (HasPropByName(control, "Checked")) {
        SetPropValue(control, "Checked", Variant(value.ToBool()));
    } else if (HasPropByName(control, "ItemIndex")) {
        SetOrdPropByName(control, "ItemIndex", value.ToInt());
    } else if (HasPropByName(control, "Text")) {
        SetStrPropByName(control, "Text", value.ToString());
    } else if (auto* lines = dynamic_cast<TStrings*>(GetObjectPropByName(control, "Lines")); lines != nullptr) {
        lines->SetText(value.ToString());
    } else {
        return false;
    }
    AfterSetValue(control, value);
    return true;
}

bool TfrmBaseGene::AutoRun(int mode)
{
    (void)mode;
    return true;
}

}  // namespace qvn
