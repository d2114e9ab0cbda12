/*
 * Decides whether a selection panel's begin and end range texts are exchanged. RangeNeedsExchange
 * chooses the comparison by value type: bytes for strings and times, integers for numbers,
 * ReadRangeFloat for floats and ReadRangeDate for dates. ReadRangeDate splits the text on the date
 * sign, fills in a missing day and arranges the three parts by the date type before encoding them.
 * A text equal to the blank-mask text, or to the discard word when that is enabled, stops the
 * exchange for strings, times and dates.
 */
#include "controls/RangeOrder.h"

#include <cctype>
#include <cmath>

#include "platform/AsciiText.h"
#include "platform/Format.h"

namespace qvn {
namespace {

// Trims the text before parsing; a text that is not a number gives the fallback.
int ReadIntOr(std::string_view text, int fallback) { return StrToIntDef(TrimText(text), fallback); }

int CountOccurrences(std::string_view text, std::string_view sign)
{
    int n = 0;
    // Each search resumes past the sign it found, so matches never overlap: "//" is counted once
    // in "///".
    for (size_t at = text.find(sign); at != std::string_view::npos; at = text.find(sign, at + sign.size())) ++n;
    return n;
}

// Year and month alone: the first of the month, written in the text's own order.
std::string CompleteDay(std::string_view text, std::string_view sign, TDateType type)
{
    // For MMDDYYYY the month's two characters come first, then "01", then up to five characters
    // from index 2 (sign and year): "MM/YYYY" becomes "MM/01/YYYY".
    const std::string s(text);
    switch (type) {
    case dt_MMDDYYYY: return s.substr(0, 2) + std::string(sign) + "01" + (s.size() > 2 ? s.substr(2, 5) : "");
    // "MM/YYYY" becomes "01/MM/YYYY"; every other type appends the day, so "YYYY/MM" becomes
    // "YYYY/MM/01".
    case dt_DDMMYYYY: return "01" + std::string(sign) + s;
    default: return s + std::string(sign) + "01";
    }
}

struct Ymd {
    int Year, Month, Day;
};

// Maps the three parts to year, month and day by the date type. Both short-year types add 1911 to
// the first part. dt_NoneCare and any other type give nothing.
std::optional<Ymd> Arrange(int p1, int p2, int p3, TDateType type)
{
    switch (type) {
    case dt_YYYYMMDD: return Ymd{p1, p2, p3};
    case dt_MMDDYYYY: return Ymd{p3, p1, p2};
    case dt_DDMMYYYY: return Ymd{p3, p2, p1};
    case dt_YYMMDD:
    case dt_YYYMMDD: return Ymd{p1 + 1911, p2, p3};
    default: return std::nullopt;
    }
}

bool IsGuardedText(const std::string& text, const TRangeRules& rules)
{
    if (text == rules.EmptyMaskText) return true;
    return rules.UseDiscard && TrimText(text) == rules.Discard;
}

bool LaterDate(const std::string& a, const std::string& b, const TRangeRules& rules)
{
    const auto da = ReadRangeDate(a, rules.DateSign, rules.DateType, rules.EmptyMaskText);
    const auto db = ReadRangeDate(b, rules.DateSign, rules.DateType, rules.EmptyMaskText);
    // When neither date reads, the begin is not later, so nothing is exchanged.
    if (!da) return false;  // an unreadable begin is the earliest of all
    if (!db) return true;
    return *da > *db;
}

}  // namespace

std::optional<TDateTime> ReadRangeDate(std::string_view text, std::string_view sign, TDateType type,
                                       std::string_view emptyMaskText)
{
    std::string s = TrimText(text);
    // Compares against the trimmed blank-mask text, so padding around either text does not matter.
    if (s.empty() || s == TrimText(emptyMaskText) || sign.empty() || type == dt_NoneCare) return std::nullopt;
    // One separator means year and month alone; any count other than one or two is rejected.
    const int separators = CountOccurrences(s, sign);
    if (separators == 1)
        s = CompleteDay(s, sign, type);
    else if (separators != 2)
        return std::nullopt;
    const size_t cut1 = s.find(sign);
    const size_t cut2 = cut1 == std::string::npos ? std::string::npos : s.find(sign, cut1 + sign.size());
    if (cut2 == std::string::npos) return std::nullopt;  // a completion that lost a separator
    const std::string_view v(s);
    const int p1 = ReadIntOr(v.substr(0, cut1), -1);
    const int p2 = ReadIntOr(v.substr(cut1 + sign.size(), cut2 - cut1 - sign.size()), -1);
    std::string_view rest = v.substr(cut2 + sign.size());
    // Anything after a third separator is dropped: "1/2/3/4" reads as parts 1, 2 and 3.
    if (const size_t extra = rest.find(sign); extra != std::string_view::npos) rest = rest.substr(0, extra);
    const int p3 = ReadIntOr(rest, -1);
    // -1 marks an unreadable part, so a part written as -1 is rejected too.
    if (p1 == -1 || p2 == -1 || p3 == -1) return std::nullopt;
    const auto ymd = Arrange(p1, p2, p3, type);
    TDateTime date;
    // TryEncodeDate turns down impossible dates such as month 13 or day 31 in a 30-day month.
    if (!ymd || !TryEncodeDate(ymd->Year, ymd->Month, ymd->Day, date)) return std::nullopt;
    return date;
}

double ReadRangeFloat(std::string_view text)
{
    const std::string s = TrimText(text);
    const size_t point = s.find('.');
    const std::string whole = TrimText(s.substr(0, point));
    // The sign comes from the text and not from the integer, so "-0.5" stays negative: whole "-0"
    // reads as 0, the fraction adds 0.5, and the result is -0.5.
    const bool negative = !whole.empty() && whole[0] == '-';
    double value = std::abs(static_cast<double>(StrToIntDef(whole, 0)));
    if (point != std::string::npos) {
        // The fraction's digits as written: leading zeros count, a trailing mask blank ends them.
        double scale = 0.1;
        // Example "3.25": 3 + 2 × 0.1 + 5 × 0.01 = 3.25. The scale limit stops the loop on very
        // long digit runs before the scale underflows.
        for (size_t i = point + 1; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && scale > 1e-300; ++i) {
            value += (s[i] - '0') * scale;
            scale /= 10;
        }
    }
    return negative ? -value : value;
}

bool RangeNeedsExchange(const std::string& beginText, const std::string& endText, const TRangeRules& rules)
{
    // An empty begin or end is never exchanged, whatever the type.
    if (beginText.empty() || endText.empty()) return false;
    switch (rules.ValueType) {
    case vt_String:
    case vt_Time:
        if (IsGuardedText(beginText, rules) || IsGuardedText(endText, rules)) return false;
        return beginText > endText;
    // Texts that are not numbers read as 0: "abc" against "5" compares 0 > 5, so nothing is
    // exchanged.
    case vt_Number: return StrToIntDef(TrimText(beginText), 0) > StrToIntDef(TrimText(endText), 0);
    case vt_Date:
        if (!rules.AutoChangeDateSite) return false;
        if (IsGuardedText(beginText, rules) || IsGuardedText(endText, rules)) return false;
        // Without a date order, dates are compared as bytes, like strings.
        if (rules.DateType == dt_NoneCare) return beginText > endText;
        return LaterDate(beginText, endText, rules);
    case vt_Float: return ReadRangeFloat(beginText) > ReadRangeFloat(endText);
    case vt_OtherMask: return false;
    }
    return false;
}

}  // namespace qvn
