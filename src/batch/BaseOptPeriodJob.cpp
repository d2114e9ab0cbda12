// What the periodic page adds to a job: the cycle pattern, the first run, the
// schedule P and the dynamic date rules D, and the preview of later runs.

#include <algorithm>

#include "batch/BaseOpt.h"
#include "batch/DateRule.h"
#include "batch/RunPreview.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "form/StorageDate.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/DynamicDates.h"
#include "util/Fields.h"
#include "util/PeriodDate.h"
#include "vcl/Button.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"
#include "vcl/Memo.h"
#include "vcl/Screen.h"
#include "vcl/Strings.h"
#include "vcl/TextMetrics.h"

namespace qvn {

namespace {

// The pattern kind for every N hours, after the day, week and month kinds 0 to 2 that
// BuildCyclePattern writes; runs of this kind follow the submission time, not the start date.
constexpr int EveryNHours = 3;
// The most runs the preview lists.
constexpr int PreviewCount = 5;

// A condition value as the person reads it: a range as "from - to", a list
// by its rows' first cells.
std::string ValueText(const Variant& value)
{
    if (!value.IsArray()) return value.ToString();
    const int low = value.LowBound();
    // An array led by this first element, with at least two more, reads as its second and third
    // elements joined by " - "; for example [that element, 1, 9] reads "1 - 9".
    if (value[low].ToString() == "\x04" && value.HighBound() >= low + 2)
        return value[low + 1].ToString() + " - " + value[low + 2].ToString();
    std::string rows;
    // A list skips its first element and joins each later row's first cell, or the row itself when
    // it is not an array, with commas; rows {a,x} and {b,y} give "a,b".
    for (int r = low + 1; r <= value.HighBound(); ++r)
        rows += (rows.empty() ? "" : ",") + (value[r].IsArray() ? value[r][value[r].LowBound()] : value[r]).ToString();
    return rows;
}

}  // namespace

void TfrmBaseOpt::BuildCyclePattern()
{
    // Recreated on each call, so nothing from an earlier choice survives; with no option checked,
    // both elements stay Empty.
    cyclePattern_ = VarArrayCreate(0, 1);
    try {
        if (rdoEveryday->Checked()) {
            cyclePattern_[0] = 0;
            cyclePattern_[1] = Variant(meDay->Text());
        } else if (rdoEveryWeek->Checked()) {
            cyclePattern_[0] = 1;
            // Week details: the interval text and the chosen weekday's index.
            cyclePattern_[1] = VarArrayOf({Variant(meWeek->Text()), Variant(cboDayofWeek->ItemIndex())});
        } else if (rdoEveryMonth->Checked()) {
            cyclePattern_[0] = 2;
            // Month details lead with 1 for the weekday-of-month form, followed by the interval
            // and two combo indexes, or with 0 for the day-of-month form.
            cyclePattern_[1] =
                rdomonth_2->Checked()
                    ? VarArrayOf({Variant(1), Variant(meMonth_M2->Text()), Variant(cbo1Month_M2->ItemIndex()),
                                  Variant(cbo2Month_M2->ItemIndex())})
                    : VarArrayOf({Variant(0), Variant(meMonth_M1->Text()), Variant(meMonth_D->Text())});
        } else if (rbEveryHour != nullptr && rbEveryHour->Checked()) {
            cyclePattern_[0] = EveryNHours;
            // Bad text throws after the kind is set, so the pattern is [3, Empty], and
            // IncompletePattern names the hourly option.
            cyclePattern_[1] = Variant(StrToFloat(TrimText(edEveryHour->Text())));
        }
    } catch (const Exception&) {
        // The elements not set stay Empty: IncompletePattern names them.
    }
}

void TfrmBaseOpt::ShowFirstRun()
{
    // A conversion failure in any step below leaves the editors as they were.
    try {
        BuildCyclePattern();
        const std::string first =
            NextPeriodDate(ToStorageDate(TrimText(meStartDate->Text()), false, ""), cyclePattern_);
        edDate->SetEditMask(DateMask(DateFormatKind(), DateSeparator()));
        const Variant& kind = cyclePattern_[0];
        if (!kind.IsEmpty() && kind.ToInt() == EveryNHours) {
            const TDateTime now = Now();
            edDate->SetText(FormatDateText(DateFormatKind(), DateSeparator(), DateOf(now)));
            edHour->SetText(FormatDateTime("hh", now));
            edMin->SetText(FormatDateTime("nn", now));
            return;
        }
        // A pattern or start date that gives no run leaves the date blank rather than a made-up one.
        edDate->SetText(IsValidYmd8(first) ? FormatDateText(DateFormatKind(), DateSeparator(), Ymd8ToDate(first)) : "");
        // Other kinds take their time of day from the period spin edits.
        edHour->SetText(sePeriodHour->Text());
        edMin->SetText(sePeriodMin->Text());
    } catch (const std::exception&) {
        // The page keeps what it showed.
    }
}

void TfrmBaseOpt::pgOptionChange(TObject* sender)
{
    // The base page handling runs first; in periodic mode, each page change then refreshes the
    // first run shown.
    TfrmBaseGene::pgOptionChange(sender);
    if (PeriodicMode()) ShowFirstRun();
}

std::string TfrmBaseOpt::IncompletePattern() const
{
    // Returns the caption to name in the error, or "" when the pattern is complete.
    if (cyclePattern_.IsEmpty() || cyclePattern_[0].IsEmpty()) return gbCycleStyle->Caption();
    if (cyclePattern_[1].IsEmpty()) return rbEveryHour != nullptr ? rbEveryHour->Caption() : gbCycleStyle->Caption();
    // The hourly interval must be positive: "0" or "-2" names the hourly option.
    if (cyclePattern_[0].ToInt() == EveryNHours) return cyclePattern_[1].ToDouble() > 0.0 ? "" : rbEveryHour->Caption();
    // Day, week and month details are tried from a fixed date; no next date means they can never
    // produce a run.
    return NextPeriodDate("20000101", cyclePattern_).empty() ? gbCycleStyle->Caption() : "";
}

bool TfrmBaseOpt::PeriodicRunStart(TDateTime& start)
{
    // The editors are normalised before the pattern is read from them, and the pattern is checked
    // before any date; each failure shows one message and returns false.
    NormalisePeriodEditors();
    BuildCyclePattern();
    const std::string missing = IncompletePattern();
    if (!missing.empty()) {
        ShowMessageString("E;000037;" + missing);
        return false;
    }
    const std::string startYmd8 = ToStorageDate(TrimText(meStartDate->Text()), false, "");
    if (startYmd8.empty() || !IsValidYmd8(startYmd8)) {
        ShowMessageString("E;000005;" + lblStartDate->Caption());
        return false;
    }
    if (rbCycleRang_3->Checked()) {
        // Checked again here: the field's own check runs only when it is left.
        const std::string endYmd8 = ToStorageDate(TrimText(meEndDate->Text()), false, "");
        if (endYmd8.empty() || !IsValidYmd8(endYmd8)) {
            ShowMessageString("E;000005;" + rbCycleRang_3->Caption());
            return false;
        }
        // Both are valid 8-digit year-month-day strings of equal length, so text order is date
        // order.
        if (endYmd8 < startYmd8) {
            ShowMessageString("E;100082;" + rbCycleRang_3->Caption() + ";" + lblStartDate->Caption());
            return false;
        }
    }
    if (cyclePattern_[0].ToInt() == EveryNHours) {
        // Every N hours starts with the submission, and so do its dates.
        start = Now();
        firstRunDate_ = DateToYmd8(DateOf(start));
        return true;
    }
    // firstRunDate_ is kept for AppendPeriodParams, which shifts the dynamic dates from it.
    firstRunDate_ = NextPeriodDate(startYmd8, cyclePattern_);
    if (firstRunDate_.empty()) {
        ShowMessageString("E;000037;" + gbCycleStyle->Caption());
        return false;
    }
    // Date plus a time fraction from the spin edits, with unreadable text counting as 0; 9 and 30
    // add 9:30.
    start = Ymd8ToDate(firstRunDate_) +
            EncodeTime(StrToIntDef(sePeriodHour->Text(), 0), StrToIntDef(sePeriodMin->Text(), 0), 0, 0).Value;
    return true;
}

Variant TfrmBaseOpt::PeriodArray() const
{
    const Variant startDate(ToStorageDate(TrimText(meStartDate->Text()), false, ""));
    Variant range = VarArrayOf({startDate, Variant(0)});
    if (rbCycleRang_2->Checked()) range = VarArrayOf({startDate, Variant(1), Variant(meCycleRang_2->Text())});
    if (rbCycleRang_3->Checked())
        range = VarArrayOf({startDate, Variant(2), Variant(ToStorageDate(TrimText(meEndDate->Text()), false, ""))});
    const std::string time =
        Format("%.2d:%.2d", {StrToIntDef(sePeriodHour->Text(), 0), StrToIntDef(sePeriodMin->Text(), 0)});
    return VarArrayOf({Variant("Y"), Variant(time), cyclePattern_, range});
}

bool TfrmBaseOpt::AppendPeriodParams()
{
    // Expects jobParams_ to hold the captions at [1] and the values at its last element, h.
    const int h = jobParams_.HighBound();
    const Variant p = PeriodArray();
    const std::vector<std::string> rules = DateRules();
    if (const auto unplaced = FirstUnplacedActiveRule(rules, jobParams_[1]); unplaced) {
        // An active rule the job cannot carry: every run would go with the dates as entered.
        const int k = static_cast<int>(*unplaced);
        const std::string condition =
            k < cbocondition->Items()->Count() ? cbocondition->Items()->Strings(k) : GetField(rules[*unplaced], kFieldSep, 2);
        ShowMessageString("E;000030;" + condition);
        return false;
    }
    const Variant d = BuildDateRuleArray(rules, jobParams_[1]);
    // The request is the 1-based array [values, P, D].
    Variant request = VarArrayCreate(1, 3);
    request[1] = jobParams_[h];
    request[2] = p;
    request[3] = d;
    const Variant values = ApplyDynamicDates(request, firstRunDate_);
    // Values the rules could not shift are not the ones the job must run with.
    if (!values.IsArray()) {
        ShowMessageString("E;000030");
        return false;
    }
    // The shifted values replace the last element, then the array grows by two: with h = 2, P goes
    // to 3 and D to 4.
    jobParams_[h] = values;
    VarArrayRedim(jobParams_, h + 2);
    jobParams_[h + 1] = p;
    jobParams_[h + 2] = d;
    return true;
}

void TfrmBaseOpt::btnPreviewClick(TObject*)
{
    // The job's values and the first run as a submission would compute them.
    if (!TfrmBaseGene::PrepareJobParams()) return;
    // After the base preparation, captions sit at [1] and values at [2], before any P or D is
    // appended.
    const Variant captions = jobParams_[1];
    const Variant values = jobParams_[2];
    // Yields up to PreviewCount runs, each with a local time and optionally the values shifted for
    // it.
    const auto runs = PreviewRuns(PeriodArray(), BuildDateRuleArray(DateRules(), captions), values, PreviewCount);
    std::vector<std::string> lines;
    for (const auto& run : runs) {
        std::string line = FormatDateText(DateFormatKind(), DateSeparator(), run.Local) + " " +
                           FormatDateTime("hh:nn", run.Local);
        if (run.Values) {
            // Pairs caption j with value j, stopping at the shorter array; each caption is read
            // from its element's first cell.
            for (int j = captions.LowBound(); j <= captions.HighBound() && j <= run.Values->HighBound(); ++j)
                line += "  " + captions[j][0].ToString() + ": " + ValueText((*run.Values)[j]);
        }
        lines.push_back(line);
    }
    ShowRunPreview(lines);
}

void TfrmBaseOpt::ShowRunPreview(const std::vector<std::string>& lines)
{
    // The dialog lives on the stack, and the memo it owns is freed with it.
    TForm dialog(nullptr);
    dialog.SetCaption(btnPreview->Hint());
    dialog.SetFont(*Font());
    auto* list = new TMemo(&dialog);
    list->SetParent(&dialog);
    list->SetAlign(alClient);
    list->SetReadOnly(true);
    // A run is one line: wide enough for the longest, never broken inside a word.
    list->SetWordWrap(false);
    list->SetScrollBars(ssBoth);
    int widest = 0;
    for (const auto& line : lines) {
        list->Lines()->Add(line);
        widest = std::max(widest, CurrentTextMetrics().TextWidth(*list->Font(), line));
    }
    const int lineHeight = CurrentTextMetrics().TextHeight(*list->Font(), "Wg");
    // Border and title sizes plus a 40-pixel margin.
    const int chromeWidth = dialog.Width() - dialog.ClientWidth() + 40;
    const int chromeHeight = dialog.Height() - dialog.ClientHeight() + 40;
    // Clamped between 320 and the screen width less 40; the widest line at 500 with 56 of chrome
    // gives 556.
    const int width = std::clamp(widest + chromeWidth, 320, Screen->Width() - 40);
    const int height = std::clamp(static_cast<int>(lines.size()) * lineHeight + chromeHeight, 160, Screen->Height() - 80);
    // Over this form, as the dialogs it opens are.
    const TRect over = BoundsRect();
    // Centred over this form and kept at non-negative coordinates.
    dialog.SetBounds(std::max(0, over.Left + (over.Width() - width) / 2), std::max(0, over.Top + (over.Height() - height) / 2),
                     width, height);
    dialog.ShowModal();
}

}  // namespace qvn
