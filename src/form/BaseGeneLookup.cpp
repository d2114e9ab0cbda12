// Lookups through the F2 window service of the server manager: master-table
// pickers for edits and selection panels, the calendar and the phrases.

#include <algorithm>
#include <exception>

#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
#include "lang/CodeConverter.h"
#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "platform/Dispatch.h"
#include "platform/VariantText.h"
#include "util/DateText.h"
#include "vcl/Edit.h"
#include "vcl/MaskEdit.h"
#include "vcl/PropAccess.h"

namespace qvn {
namespace {

bool HasValue(const Variant& v) { return !v.IsEmpty() && !v.IsNull(); }

// The service as an object; nullptr when it is none.
DispatchPtr ServiceObject(const Variant& service)
{
    if (!HasValue(service)) return nullptr;
    try {
        return service.ToDispatch();
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool IsRow(const Variant& v) { return v.IsArray() && v.DimCount() == 1; }

// The cells of a row: its first four (all with allColumns), from its own
// lower bound, as many as it has.
std::vector<std::string> RowCells(const Variant& row, bool allColumns)
{
    if (!IsRow(row)) return {PlainTextOf(row)};
    const int low = row.LowBound();
    const int high = allColumns ? row.HighBound() : std::min(row.HighBound(), low + 3);
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(std::max(high - low + 1, 0)));
    for (int i = low; i <= high; ++i) cells.push_back(PlainTextOf(row[i]));
    return cells;
}

std::string Joined(const std::vector<std::string>& cells, const std::string& discard)
{
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += discard;
        text += cells[i];
    }
    return text;
}

// An answer is a list of rows unless its first element is a plain value:
// then it is one row.
bool IsListOfRows(const Variant& answer)
{
    return IsRow(answer) && answer.HighBound() >= answer.LowBound() && IsRow(answer[answer.LowBound()]);
}

void SetControlText(TWinControl* control, const std::string& text)
{
    if (auto* edit = dynamic_cast<TCustomEdit*>(control); edit != nullptr)
        edit->SetText(text);
    else if (HasPropByName(control, "Text"))
        SetStrPropByName(control, "Text", text);
}

}  // namespace

void TfrmBaseGene::RequestF2Data(const std::string& table, const std::string& keyKind, const Variant& params,
                                 const std::string& currentText, bool multi, Variant& answer)
{
    answer = Variant();
    const DispatchPtr service = ServiceObject(f2Service_);
    if (service == nullptr) return;
    Variant request = VarArrayCreate(0, 18);
    request[0] = Variant(table);
    request[1] = Variant(keyKind);
    request[2] = QvConverter()->UIToData(params);
    request[3] = Variant(multi);
    request[4] = QvConverter()->UIToData(Variant(currentText));
    request[5] = Variant(companyCode_);
    request[6] = Variant(companyDB_);
    request[7] = Variant(static_cast<int64_t>(Handle()));
    request[8] = Variant(1);
    request[9] = Variant(false);
    request[10] = Variant(productID_);
    request[11] = Variant("");
    request[12] = Variant("");
    request[13] = Variant("");
    request[14] = Variant(dataLimit_);
    request[15] = Variant(rightsFlag7_);
    request[16] = Variant(rightsFlag8_);
    request[17] = serverManager_;
    request[18] = Variant(userID_);
    try {
        answer = service->Call("F2GetData", {request});
        // The whole answer at once: a list of many rows is converted in one pass.
        if (Converted()) answer = QvConverter()->DataToUI(answer);
    } catch (const std::exception& e) {
        // A picker that fails picked nothing; the reason stays in the history.
        answer = Variant();
        RecordFreeText(e.what());
    }
}

void TfrmBaseGene::LookupIntoPanel(TWinControl* control, const std::string& table, const std::string& keyKind,
                                   const Variant& params, const std::string& currentText, bool allColumns)
{
    auto* panel = control != nullptr ? dynamic_cast<TSelectPanel*>(control->Owner()) : nullptr;
    if (panel == nullptr) {
        ShowDialog(LangMsg(kLangClass, "sBBM", "同学, 你吗帮帮忙, 这个 Procedure 是专门给TSelectPanel元件用的!"),
                   mtError, {mbOK});
        return;
    }
    const bool intoList = control == panel->ItemList();
    // Only the parts that take a value ask the service: a pick for the panel's check box or buttons
    // would open the picker and be thrown away.
    if (!intoList && control != panel->BeginEdit() && control != panel->EndEdit()) return;
    Variant answer;
    RequestF2Data(table, keyKind, params, currentText, intoList, answer);
    if (!HasValue(answer)) return;
    if (intoList) {
        if (!IsRow(answer)) return;
        const auto addRow = [&](const Variant& row) {
            const std::vector<std::string> cells = RowCells(row, allColumns);
            panel->ItemList()->AddItem(panel->UseDiscard() ? std::vector<std::string>{Joined(cells, panel->Discard())}
                                                           : cells);
        };
        if (!IsListOfRows(answer)) {
            addRow(answer);
            return;
        }
        for (int i = answer.LowBound(); i <= answer.HighBound(); ++i)
            if (panel->UseDiscard() || IsRow(answer[i])) addRow(answer[i]);
        return;
    }
    const Variant& row = IsListOfRows(answer) ? answer[answer.LowBound()] : answer;
    if (IsRow(row) && row.HighBound() < row.LowBound()) return;  // an empty row picked nothing
    std::string text;
    if (panel->UseDiscard())
        text = Joined(RowCells(row, allColumns), panel->Discard());
    else if (IsRow(row))
        text = PlainTextOf(row[row.LowBound()]);
    else
        text = PlainTextOf(row);
    SetControlText(control, text);
}

std::string TfrmBaseGene::PickDate(const std::string& text, bool dateKind)
{
    // Without the calendar the field keeps what the user typed.
    const DispatchPtr service = ServiceObject(f2Service_);
    if (service == nullptr) return text;
    // The calendar opens at the typed date when there is one.
    std::string initial = dateKind ? ToStorageDate(text, false, "-1") : ToStorageYearMonth(text) + "01";
    if (initial.empty() || !IsValidYmd8(initial)) initial = DateToYmd8(Today());
    const Variant request = VarArrayOf({Variant(dateFormatKind_ > 3), Variant(initial), Variant(companyDB_)});
    std::string picked;
    try {
        picked = TrimText(PlainTextOf(service->Call("ShowInputDay", {request})));
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
    }
    if (picked.empty() || !IsValidYmd8(picked)) return text;
    const TDateTime date = Ymd8ToDate(picked);
    return dateKind ? FormatDateText(dateFormatKind_, dateSeparator_, date)
                    : FormatYearMonthText(dateFormatKind_, dateSeparator_, date);
}

void TfrmBaseGene::PickPhrase(TWinControl* control)
{
    const DispatchPtr service = ServiceObject(f2Service_);
    if (control == nullptr || service == nullptr) return;
    Variant phrase;
    try {
        phrase = service->Call("GetPhrase",
                               {Variant(userID_), Variant(companyDB_), Variant(static_cast<int64_t>(Handle()))});
        if (Converted()) phrase = QvConverter()->DataToUI(phrase);
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return;
    }
    if (const std::string text = PlainTextOf(phrase); !text.empty()) SetControlText(control, text);
}

TWinControl* TfrmBaseGene::OwnedControl(std::uintptr_t address)
{
    // The address came with a message: it is compared, never followed,
    // until it is known to be one of this form's controls.
    std::vector<TWinControl*> pending{this};
    while (!pending.empty()) {
        TWinControl* container = pending.back();
        pending.pop_back();
        for (int i = 0; i < container->ControlCount(); ++i) {
            auto* child = dynamic_cast<TWinControl*>(container->Controls(i));
            if (child == nullptr) continue;
            if (reinterpret_cast<std::uintptr_t>(child) == address) return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace qvn
