// The job parameter array: [header 1..HeaderCount, captions 1..ParamCount,
// values 1..ParamCount]. The form's own entries come first, the base
// layers' entries last; the print date is the very last.

#include <exception>

#include "controls/DBLabel.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/SelectPnl.h"
#include "form/BaseGene.h"
#include "form/StorageDate.h"
#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "util/DateText.h"
#include "vcl/MaskEdit.h"

namespace qvn {
namespace {

// Marker written as the first element of a range-mode panel value by PutPanelValue; kListMark
// plays the same part for list-mode values.
constexpr char kRangeMark[] = "\x04";
constexpr char kListMark[] = "\x05";

// The first index 1..count whose element is missing; 0 when all are there.
int FirstMissing(const Variant& array, int count)
{
    // Expects a 1-based array whose upper bound FillAndCheck has already matched to count; the
    // index returned lets the warning name the gap.
    for (int i = 1; i <= count; ++i) {
        const Variant& v = array[i];
        if (v.IsEmpty() || v.IsNull()) return i;
    }
    return 0;
}

}  // namespace

// Fills captions, then values, then the header, and stops at the first failure, which has already
// shown its warning. Example: with baseParamCount_ 1 and paramCount_ 4, own is 3, and the base
// fillers write the print date into slot 4.
bool TfrmBaseGene::PrepareJobParams()
{
    // A pending auto-run may go on with no parameters; without a header nothing is built.
    if (headerCount_ <= 0 || (paramCount_ <= 0 && !autoRunPending_)) {
        ShowMessageCode("I", "000003", {Variant("")});
        return false;
    }
    Variant header = VarArrayCreate(1, headerCount_);
    Variant captions = VarArrayCreate(1, paramCount_);
    Variant values = VarArrayCreate(1, paramCount_);
    const int own = paramCount_ - baseParamCount_;
    if (!FillAndCheck(GetParamCaptions(captions, own), captions, paramCount_, "sOption", "选择条件文字")) return false;
    if (!FillAndCheck(GetParamValues(values, own), values, paramCount_, "sOptionInf", "选择条件信息")) return false;
    if (!FillAndCheck(GetJobHeader(header, headerCount_), header, headerCount_, "sEnvSetting", "环境设置")) return false;
    jobParams_ = VarArrayOf({std::move(header), QvConverter()->UIToData(captions), QvConverter()->UIToData(values)});
    return true;
}

bool TfrmBaseGene::FillAndCheck(bool filled, const Variant& array, int count, std::string_view subjectKey,
                                const std::string& subjectDefault)
{
    if (!filled) return false;
    // The warning gives the expected count and the actual upper bound, or -1 when a filler left no
    // array.
    const int high = array.IsArray() ? array.HighBound() : -1;
    if (high != count) {
        ShowMessageCode("W", "000002", {Variant(LangMsg(kLangClass, subjectKey, subjectDefault)), Variant(count), Variant(high)});
        return false;
    }
    if (const int missing = FirstMissing(array, count); missing != 0) {
        ShowMessageCode("W", "000003",
                        {Variant(LangMsg(kLangClass, subjectKey, subjectDefault)), Variant(count), Variant(missing)});
        return false;
    }
    return true;
}

bool TfrmBaseGene::GetJobHeader(Variant& header, int count)
{
    (void)count;
    // Writes all nine slots in this fixed order; count is not consulted.
    header[1] = Variant(UpperCaseAscii(programID_));
    header[2] = Variant(headerCount_);
    header[3] = Variant(paramCount_);
    header[4] = Variant(companyCode_);
    header[5] = Variant(userID_);
    header[6] = Variant(companyDB_);
    header[7] = Variant(Now());
    header[8] = Variant(serverClassName_);
    header[9] = Variant(UpperCaseAscii(programType_));
    return true;
}

bool TfrmBaseGene::GetParamCaptions(Variant& captions, int last)
{
    try {
        captionsRequested_ = true;
        // With last = own, this index is paramCount_, the final slot: the label caption paired
        // with the control name.
        captions[last + baseParamCount_] = VarArrayOf({Variant(lblToday->Caption()), Variant("edPrintDate")});
        return true;
    } catch (const std::exception&) {
        ShowMessageString("E;000030;" + GetMessageText("I", "000011"));
        return false;
    }
}

bool TfrmBaseGene::GetParamValues(Variant& values, int last)
{
    try {
        const std::string text = TrimText(edPrintDate->Text());
        std::string date;
        // A blank field, or one that starts or ends with the separator (an unfinished entry),
        // sends an empty date instead of an error.
        if (!text.empty() && text.front() != dateSeparator_.front() && text.back() != dateSeparator_.front()) {
            date = ToStorageDate(text, false, "");
            // A date the calendar does not have (30 February) must not reach the server.
            if (!IsValidYmd8(date)) {
                ShowMessageString("E;000005");
                return false;
            }
        }
        values[last + baseParamCount_] = Variant(date);
        return true;
    } catch (const std::exception&) {
        ShowMessageString("E;000030");
        return false;
    }
}

bool TfrmBaseGene::ApplyParamValues(const Variant& values)
{
    (void)values;
    return false;
}

void TfrmBaseGene::PutPanelValue(const TSelectPanel* panel, Variant& values, int index)
{
    // Range mode sends three elements: the marker, the begin text and the end text.
    if (panel->IsRangeMode()) {
        values[index] = VarArrayOf({Variant(kRangeMark), Variant(panel->BeginEdit()->Text()),
                                    Variant(panel->EndEdit()->Text())});
        return;
    }
    // List mode sends an array 0..rows with the marker at 0; each item row holds its caption at 0
    // and its sub-items from 1. Example: two items with one sub-item each give [mark, [caption,
    // sub], [caption, sub]].
    const TListItems* items = panel->ItemList()->Items();
    const int rows = items->Count();
    Variant list = VarArrayCreate(0, rows);
    std::vector<Variant>& cells = list.ArrayRef().MutableElements();
    cells[0] = Variant(kListMark);
    for (int r = 0; r < rows; ++r) {
        const TListItem* item = items->Item(r);
        const TStrings* sub = item->SubItems();
        const int subCount = sub->Count();
        Variant row = VarArrayCreate(0, subCount);
        std::vector<Variant>& rowCells = row.ArrayRef().MutableElements();
        rowCells[0] = Variant(item->Caption());
        for (int k = 0; k < subCount; ++k) rowCells[static_cast<size_t>(k) + 1] = Variant(sub->Strings(k));
        cells[static_cast<size_t>(r) + 1] = std::move(row);
    }
    values[index] = std::move(list);
}

std::string TfrmBaseGene::ToStorageDate(const std::string& text, bool useDefault, const std::string& defaultText) const
{
    // Uses the format kind and separator read from Sys001 and Sys002 at start-up.
    return qvn::ToStorageDate(text, dateFormatKind_, dateSeparator_, useDefault, defaultText);
}

std::string TfrmBaseGene::ToStorageYearMonth(const std::string& text) const
{
    return qvn::ToStorageYearMonth(text, dateFormatKind_, dateSeparator_);
}

}  // namespace qvn
