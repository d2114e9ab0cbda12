#include "form/SchemeValueLines.h"

#include <algorithm>

#include "controls/PanelValue.h"
#include "controls/SelectPnl.h"
#include "form/ControlRegistry.h"
#include "form/StorageDate.h"
#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/DynamicDates.h"
#include "util/Fields.h"
#include "vcl/ComboBox.h"
#include "vcl/MaskEdit.h"
#include "vcl/PropAccess.h"
#include "vcl/Strings.h"

namespace qvn {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsDateField(const TComponent* component, const TSchemeDates& dates)
{
    return ListHasName(dates.DateFields, component->Name());
}

bool IsYearMonthField(const TComponent* component, const TSchemeDates& dates)
{
    return ListHasName(dates.YearMonthFields, component->Name());
}

std::string StorageDateOf(const std::string& text, const TSchemeDates& dates)
{
    return ToStorageDate(text, dates.Kind, dates.Separator, true, "");
}

// The rule of the field (field 2 of a rule names its control), or empty.
std::string RuleOf(const TComponent* component, const TSchemeDates& dates)
{
    if (dates.Rules == nullptr) return {};
    for (int i = 0; i < dates.Rules->Count(); ++i) {
        const std::string& rule = dates.Rules->Get(i);
        if (SameTextAscii(GetField(rule, kFieldSep, 2), component->Name())) return rule;
    }
    return {};
}

// Moves a storage date by the rule's fields from `first` on: flag, amount,
// month flag, edge, days. Nothing moves when the flag is off, the date is
// blank or amount, edge and days are all "0".
std::string Shifted(const std::string& date, const std::string& rule, int first)
{
    const auto field = [&rule, first](int offset) { return GetField(rule, kFieldSep, first + offset); };
    if (field(0) != "Y" || date.empty()) return date;
    if (field(1) == "0" && field(3) == "0" && field(4) == "0") return date;
    return ShiftDynamicDate(date, field(1), field(2), field(4), field(3));
}

std::string RangeValue(const std::string& begin, const std::string& end)
{
    return begin + kFieldSep + end;
}

std::string PanelLine(const TSelectPanel& panel, const TSchemeDates& dates)
{
    if (panel.Style() == sp_Range && IsDateField(&panel, dates))
        return std::string(SelectStyleNames()[sp_Range]) + kFieldSep + DynamicDateValue(&panel, dates);
    return panel.PanelValue();
}

std::string PropertyLine(const TComponent* component, const TPropInfo& prop, const TSchemeDates& dates)
{
    switch (prop.Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkInt64: return std::to_string(prop.GetOrd(component));
    case TTypeKind::tkEnumeration: return GetPropValue(component, prop.Name).ToString();
    case TTypeKind::tkFloat: return FloatToStr(prop.GetFloat(component));
    case TTypeKind::tkString:
        if (IsDateField(component, dates)) return DynamicDateValue(component, dates);
        if (IsYearMonthField(component, dates))
            return ToStorageYearMonth(prop.GetStr(component), dates.Kind, dates.Separator);
        return prop.GetStr(component);
    default: return {};
    }
}

int64_t NumberOf(const std::string& line)
{
    int64_t value = 0;
    if (!TryStrToInt64(TrimView(line), value)) throw EConvertError("'" + line + "' is not a number");
    return value;
}

TDateTime DateOf(const std::string& ymd8)
{
    const TDateTime date = Ymd8ToDate(ymd8);
    if (date.Value == 0.0) throw EConvertError("'" + ymd8 + "' is not a date");
    return date;
}

// The display text of a stored date; a blank stays blank.
std::string DateText(const std::string& stored, const TSchemeDates& dates)
{
    return stored.empty() ? std::string() : FormatDateText(dates.Kind, dates.Separator, DateOf(stored));
}

std::string YearMonthText(const std::string& stored, const TSchemeDates& dates)
{
    return stored.empty() ? std::string()
                          : FormatYearMonthText(dates.Kind, dates.Separator, DateOf(stored + "01"));
}

void SetMask(TComponent* component, const std::string& mask)
{
    if (auto* panel = dynamic_cast<TSelectPanel*>(component); panel != nullptr) panel->SetEditMask(mask);
    if (auto* edit = dynamic_cast<TCustomMaskEdit*>(component); edit != nullptr) edit->SetEditMask(mask);
}

void ApplyPanelLine(TSelectPanel& panel, const std::string& line, const TSchemeDates& dates)
{
    const std::string style = GetField(line, kFieldSep, 1);
    if (style == SelectStyleNames()[sp_Range] && IsDateField(&panel, dates)) {
        // Both texts first, so a bad one leaves the panel as it was.
        const std::string begin = DateText(GetField(line, kFieldSep, 2), dates);
        const std::string end = DateText(GetField(line, kFieldSep, 3), dates);
        SetMask(&panel, DateMask(dates.Kind, dates.Separator));
        panel.BeginEdit()->SetText(begin);
        panel.EndEdit()->SetText(end);
        return;
    }
    // A kind the panel does not know leaves it as it is.
    panel.SetPanelValue(line);
}

}  // namespace

std::vector<TSchemeEntry> SchemeEntries(std::string_view props)
{
    std::vector<TSchemeEntry> entries;
    while (!props.empty()) {
        const size_t cut = props.find(';');
        const std::string_view piece = TrimView(props.substr(0, cut));
        props = cut == std::string_view::npos ? std::string_view() : props.substr(cut + 1);
        TSchemeEntry entry;
        const size_t dot = piece.find('.');
        if (dot != std::string_view::npos) {
            entry.Component = TrimText(piece.substr(0, dot));
            entry.Property = TrimText(piece.substr(dot + 1));
            entry.Valid = !entry.Component.empty() && !entry.Property.empty();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool TSchemeLineReader::Next(std::string& line)
{
    if (done_ || rest_.empty()) return false;
    const size_t cut = rest_.find(kLineEnd);
    if (cut == std::string_view::npos) {
        line.assign(rest_);
        done_ = true;
        return true;
    }
    line.assign(rest_.substr(0, cut));
    rest_.remove_prefix(cut + kLineEnd.size());
    return true;
}

std::string DynamicDateValue(const TComponent* component, const TSchemeDates& dates)
{
    const std::string rule = RuleOf(component, dates);
    if (const auto* panel = dynamic_cast<const TSelectPanel*>(component); panel != nullptr) {
        const std::string begin = StorageDateOf(panel->BeginEdit()->Text(), dates);
        const std::string end = StorageDateOf(panel->EndEdit()->Text(), dates);
        if (rule.empty() || GetField(rule, kFieldSep, 1) != "0") return RangeValue(begin, end);
        return RangeValue(Shifted(begin, rule, 3), Shifted(end, rule, 8));
    }
    const std::string date = StorageDateOf(GetStrPropByName(component, "Text"), dates);
    if (rule.empty() || GetField(rule, kFieldSep, 1) == "0") return date;
    return Shifted(date, rule, 3);
}

std::string SchemeValueLine(const TComponent* component, std::string_view property, const TSchemeDates& dates)
{
    if (component == nullptr) return {};
    if (const auto* panel = dynamic_cast<const TSelectPanel*>(component); panel != nullptr)
        return PanelLine(*panel, dates);
    if (const TPropInfo* prop = FindPropInfo(component, property); prop != nullptr)
        return PropertyLine(component, *prop, dates);
    if (const auto* combo = dynamic_cast<const TCustomComboBox*>(component); combo != nullptr)
        return std::to_string(combo->ItemIndex());
    return {};
}

TLineApplied ApplySchemeValueLine(TComponent* component, std::string_view property, const std::string& line,
                                  const TSchemeDates& dates)
{
    if (auto* panel = dynamic_cast<TSelectPanel*>(component); panel != nullptr) {
        ApplyPanelLine(*panel, line, dates);
        return TLineApplied::Panel;
    }
    const TPropInfo* prop = FindPropInfo(component, property);
    if (prop == nullptr) {
        auto* combo = dynamic_cast<TCustomComboBox*>(component);
        if (combo == nullptr) return TLineApplied::Nothing;
        combo->SetItemIndex(static_cast<int>(NumberOf(line)));
        return TLineApplied::Value;
    }
    switch (prop->Kind) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkInt64: SetOrdPropByName(component, prop->Name, NumberOf(line)); break;
    case TTypeKind::tkEnumeration: SetPropValue(component, prop->Name, Variant(TrimText(line))); break;
    case TTypeKind::tkFloat: SetPropValue(component, prop->Name, Variant(StrToFloat(TrimView(line)))); break;
    case TTypeKind::tkString:
        if (IsDateField(component, dates)) {
            const std::string text = DateText(line, dates);
            SetMask(component, DateMask(dates.Kind, dates.Separator));
            SetStrPropByName(component, prop->Name, text);
        } else if (IsYearMonthField(component, dates)) {
            const std::string text = YearMonthText(line, dates);
            SetMask(component, YearMonthMask(dates.Kind, dates.Separator));
            SetStrPropByName(component, prop->Name, text);
        } else {
            SetStrPropByName(component, prop->Name, line);
        }
        break;
    default: return TLineApplied::Nothing;
    }
    return TLineApplied::Value;
}

}  // namespace qvn
