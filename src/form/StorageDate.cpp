/*
 * Converts between dates as typed in the order of a date format kind and their "yyyymmdd" or
 * "yyyymm" storage forms, and builds the blank texts and edit masks of each kind. YearDigits and
 * MonthFirst drive every builder; the converters trim the text, treat the blank text as empty, cut
 * numbers at the separator and reorder them by kind.
 */
#include "form/StorageDate.h"

#include <exception>

#include "platform/AsciiText.h"
#include "platform/DateTime.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/Fields.h"

namespace qvn {
namespace {

// Any kind outside 1 to 5 gets no year places, so its blank text and mask hold only the month and
// day parts.
int YearDigits(int kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 3: return 4;
    // Republic of China years reached three digits in 2011.
    case 4:
    case 5: return 3;
    default: return 0;
    }
}

// True where the year comes last; kind 3 is day first but also ends with the year.
bool MonthFirst(int kind) { return kind == 2 || kind == 3; }

// The next field cut at sep as a number; -1 when it is not one.
int NextNumber(std::string& rest, const std::string& sep)
{
    std::string field;
    CutField(rest, sep, field);
    int value = 0;
    return TryStrToInt(TrimText(field), value) ? value : -1;
}

}  // namespace

std::string BlankDateText(int kind, const std::string& sep)
{
    const std::string year(static_cast<size_t>(YearDigits(kind)), ' ');
    // Kind 1 with "/" gives "    /  /  "; kind 2 gives "  /  /    ".
    return MonthFirst(kind) ? "  " + sep + "  " + sep + year : year + sep + "  " + sep + "  ";
}

std::string BlankYearMonthText(int kind, const std::string& sep)
{
    const std::string year(static_cast<size_t>(YearDigits(kind)), ' ');
    return MonthFirst(kind) ? "  " + sep + year : year + sep + "  ";
}

std::string DateMask(int kind, const std::string& sep)
{
    const std::string year(static_cast<size_t>(YearDigits(kind)), '9');
    // Kind 4 with "/" gives "999/99/99;1; ".
    return (MonthFirst(kind) ? "99" + sep + "99" + sep + year : year + sep + "99" + sep + "99") + ";1; ";
}

std::string YearMonthMask(int kind, const std::string& sep)
{
    const std::string year(static_cast<size_t>(YearDigits(kind)), '9');
    return (MonthFirst(kind) ? "99" + sep + year : year + sep + "99") + ";1; ";
}

std::string ToStorageDate(const std::string& text, int kind, const std::string& sep, bool useDefault,
                          const std::string& defaultText)
{
    const std::string trimmed = TrimText(text);
    // An empty text without useDefault goes on: its first field is no number, so the empty text
    // comes back.
    if (trimmed.empty() && useDefault)
        return defaultText != "-1" ? defaultText : DateToYmd8(Today() + 1.0);
    // The blank text is trimmed too, because the input was.
    if (trimmed == TrimText(BlankDateText(kind, sep))) return {};
    try {
        std::string rest = trimmed;
        const int a = NextNumber(rest, sep), b = NextNumber(rest, sep), c = NextNumber(rest, sep);
        // Any unreadable field keeps the text as typed, so the caller's date check rejects it
        // rather than a half-built date.
        if (a < 0 || b < 0 || c < 0) return trimmed;
        int year = 0, month = 0, day = 0;
        switch (kind) {
        case 1: year = a, month = b, day = c; break;
        case 2: year = c, month = a, day = b; break;
        // Kind 3 "25/12/2023" gives 2023, 12, 25, stored "20231225".
        case 3: year = c, month = b, day = a; break;
        case 4:
        // Kind 4 "112/03/05" gives year 112+1911=2023, stored "20230305".
        case 5: year = a + 1911, month = b, day = c; break;
        default: return {};
        }
        // Month and day are padded to two digits but not range-checked: "2023/13/40" gives
        // "20231340".
        return Format("%d%.2d%.2d", {year, month, day});
    } catch (const std::exception&) {
        return trimmed;
    }
}

std::string ToStorageYearMonth(const std::string& text, int kind, const std::string& sep)
{
    const std::string trimmed = TrimText(text);
    // Unlike dates, an empty year-month has no default.
    if (trimmed.empty() || trimmed == TrimText(BlankYearMonthText(kind, sep))) return {};
    try {
        std::string rest = trimmed;
        const int a = NextNumber(rest, sep), b = NextNumber(rest, sep);
        // A missing or unreadable part (-1) is no year-month either: the text
        // stays as typed rather than becoming a month "-1".
        if (a <= 0 || b <= 0) return trimmed;
        int year = 0, month = 0;
        switch (kind) {
        case 1: year = a, month = b; break;
        case 2:
        // "03/2023" of kind 2 or 3 gives "202303".
        case 3: year = b, month = a; break;
        case 4:
        // "112/03" gives "202303".
        case 5: year = a + 1911, month = b; break;
        default: return {};
        }
        return Format("%d%.2d", {year, month});
    } catch (const std::exception&) {
        return trimmed;
    }
}

}  // namespace qvn
