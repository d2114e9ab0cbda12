#pragma once
// Dates as the user types them (in the order of the company's date format
// kind, with its separator) and as they are stored and sent ("yyyymmdd",
// year-months "yyyymm"). Kinds: 1 year-month-day, 2 month-day-year,
// 3 day-month-year, 4 and 5 years of the Republic of China calendar first
// (three digits: they reached 100 in 2011).

#include <string>

namespace qvn {

// The text of an empty date edit of the kind (blanks and separators).
std::string BlankDateText(int kind, const std::string& sep);
std::string BlankYearMonthText(int kind, const std::string& sep);
// Edit masks of the kind: literals kept, a blank in empty places.
std::string DateMask(int kind, const std::string& sep);
std::string YearMonthMask(int kind, const std::string& sep);

// "yyyymmdd" of the typed date; the trimmed text unchanged when a field is
// not a number; empty for the blank text and for kinds outside 1 to 5. An
// empty text with useDefault gives defaultText, or tomorrow for "-1". No
// calendar check: callers check the result with IsValidYmd8.
std::string ToStorageDate(const std::string& text, int kind, const std::string& sep, bool useDefault,
                          const std::string& defaultText);
// "yyyymm" of the typed year-month; the trimmed text when a field is 0.
std::string ToStorageYearMonth(const std::string& text, int kind, const std::string& sep);

}  // namespace qvn
