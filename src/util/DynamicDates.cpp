/*
 * Rewrites date items of a condition-value array from per-item setting strings, relative to a base
 * date of eight digits (YYYYMMDD). ApplyDynamicDates walks the settings of a request. ApplySetting
 * reads each setting's fields by position and picks either a single slot or a from-to pair. For
 * each part marked "Y", it computes a new date through ApplyRule and ShiftDynamicDate. Month items
 * get only the base's first six digits, which sends ShiftDynamicDate down its month-only path, and
 * any Exception while reading the request yields an empty AnsiString variant instead of an array.
 */
#include "util/DynamicDates.h"

#include <cstdint>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/Fields.h"

namespace qvn {

namespace {

// Field positions of a setting string (1-based).
struct RuleFields {
    int Dynamic, Amount, MonthFlag, Edge, Days;
};
constexpr RuleFields SingleRule{3, 4, 5, 6, 7};
// The from part of a range uses the same positions as a single rule and the to part follows in
// fields 8 to 12, so range settings carry their kind and index further on, in fields 13 and 14.
constexpr RuleFields RangeFromRule{3, 4, 5, 6, 7};
constexpr RuleFields RangeToRule{8, 9, 10, 11, 12};
constexpr int SingleKindField = 8;
constexpr int SingleIndexField = 9;
constexpr int RangeKindField = 13;
constexpr int RangeIndexField = 14;
constexpr char kListMark[] = "\x05";

// A day count beyond the int range moves past every calendar date.
std::string AddDays(const std::string& base, int64_t days)
{
    if (days < std::numeric_limits<int>::min() || days > std::numeric_limits<int>::max()) return {};
    return DateAddText(Variant(base), "D", static_cast<int>(days));
}

std::string YearMonthOf(const std::string& ymd8) { return ymd8.substr(0, 6); }

class SettingString {
public:
    explicit SettingString(std::string text) : text_(std::move(text)) {}
    std::string Field(int n) const { return GetField(text_, kFieldSep, n); }

private:
    std::string text_;
};

std::string ApplyRule(const SettingString& s, const RuleFields& r, const std::string& base)
{
    const std::string amount = s.Field(r.Amount);
    const std::string edge = s.Field(r.Edge);
    const std::string days = s.Field(r.Days);
    // Zero amount, edge and days leave the base untouched without calling ShiftDynamicDate,
    // whatever the month flag says.
    if (amount == "0" && edge == "0" && days == "0") return base;
    return ShiftDynamicDate(base, amount, s.Field(r.MonthFlag), days, edge);
}

// [#5, row...]: the value of a selection panel in list mode.
bool IsListValue(const Variant& value)
{
    return value.DimCount() == 1 && value.HighBound() >= value.LowBound() &&
           value[value.LowBound()].ToString() == kListMark;
}

void ApplySetting(Variant& values, const SettingString& s, const std::string& baseYmd8)
{
    // Field 1 "0" marks a from-to range; any other value marks a single item.
    const bool range = s.Field(1) == "0";
    const bool dateItem = s.Field(range ? RangeKindField : SingleKindField) == "D";
    // A non-date item gets only YYYYMM, so ShiftDynamicDate shifts it by whole months: six digits
    // with amount -1 give the previous month's six digits.
    const std::string base = dateItem ? baseYmd8 : baseYmd8.substr(0, 6);
    const int index = StrToInt(s.Field(range ? RangeIndexField : SingleIndexField));
    if (!range) {
        // The slot is written in place, and only when the rule is dynamic; otherwise the submitted
        // value stays.
        Variant& slot = values[index];
        if (s.Field(SingleRule.Dynamic) == "Y") slot = Variant(ApplyRule(s, SingleRule, base));
        return;
    }
    Variant pair = values[index];
    // A selection panel in list mode holds rows, not a from-to pair: a range
    // rule leaves them as they are.
    if (IsListValue(pair)) return;
    if (s.Field(RangeFromRule.Dynamic) == "Y") pair[1] = Variant(ApplyRule(s, RangeFromRule, base));
    if (s.Field(RangeToRule.Dynamic) == "Y") pair[2] = Variant(ApplyRule(s, RangeToRule, base));
    // The pair is written back whole, after both halves have been set.
    values[index] = std::move(pair);
}

}  // namespace

Variant ApplyDynamicDates(const Variant& request, const std::string& baseYmd8)
{
    try {
        Variant values = request[1];
        if (!values.IsArray()) return Variant(AnsiString());
        const Variant& settings = request[3];
        // Element 0 of the settings holds their count, and settings 1 to count are applied in
        // order, so a later setting for the same index sees the earlier result.
        const int count = settings[0].ToInt();
        for (int i = 1; i <= count; ++i) ApplySetting(values, SettingString(settings[i].ToString()), baseYmd8);
        return values;
    } catch (const Exception&) {
        return Variant(AnsiString());
    }
}

std::string ShiftDynamicDate(const std::string& base, const std::string& amount, const std::string& monthFlag,
                             const std::string& days, const std::string& edge)
{
    // Bases shorter than seven characters are year-months: "01" makes the month's first day, the
    // month is shifted by amount, and the day is cut off again.
    if (base.size() < 7) return YearMonthOf(DateAddText(Variant(base + "01"), "M", StrToInt(amount)));
    // A month flag other than "0" shifts by months first and then places the day by edge: "0" adds
    // Days, "1" gives the first of the month, "2" gives its last day, and any other edge keeps the
    // shifted date.
    if (monthFlag != "0") {
        const std::string x = DateAddText(Variant(base), "M", StrToInt(amount));
        if (x.empty()) return {};
        if (edge == "0") return AddDays(x, StrToInt(days));
        if (edge == "1") return YearMonthOf(x) + "01";
        if (edge == "2") {
            const DateParts p = DecodeDate(Ymd8ToDate(x));
            // The last day comes from the month's length, so for a February in a leap year the
            // result ends in 29, whatever day DateAddText landed on.
            return YearMonthOf(x) + Format("%.2d", {DaysInMonth(p.Year, p.Month)});
        }
        return x;
    }
    if (edge != "0") return WeekEdgeDate(base, amount, edge);
    // Weeks become days in 64 bits, so a huge amount cannot overflow before AddDays checks the int
    // range: amount -2 and days 3 give -11 days.
    return AddDays(base, 7 * int64_t{StrToInt(amount)} + StrToInt(days));
}

std::string WeekEdgeDate(const std::string& base, const std::string& weeks, const std::string& edge)
{
    const int64_t count = StrToInt(weeks);
    const TDateTime baseDate = Ymd8ToDate(base);
    // A zero date value marks a base that Ymd8ToDate could not read.
    if (baseDate.Value == 0.0) return {};
    const TDateTime x = baseDate + 7.0 * static_cast<double>(count);
    // Edge "1" moves back to day 1 of DayOfWeek and any other edge moves forward to day 7: with
    // DayOfWeek(x) = 4, edge "1" moves -3 days and edge "2" moves +3.
    const int toEdge = edge == "1" ? 1 - DayOfWeek(x) : 7 - DayOfWeek(x);
    return DateToYmd8(x + static_cast<double>(toEdge));
}

}  // namespace qvn
