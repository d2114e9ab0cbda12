/*
 * Converts TDateTime values, days from 1899-12-30 with the time as the fraction, to and from
 * calendar parts and text. Every decoding goes through ToTimeStamp, which splits the value into a
 * day number from 0001-01-01 and the millisecond of the day and refuses non-finite or huge values.
 * DateTimeFormatter expands format tokens and pulls nested formats from FormatSettings.
 * DateTimeScanner reads dates and times using the settings' separators and date order. Now asks
 * the function given to SetClock, else the local system time, and the scanner uses it for a
 * missing or two-digit year.
 */
#include "platform/DateTime.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace {

constexpr int64_t MSecsPerDay = 86400000;
// Day number of 1899-12-30 counted from 0001-01-01 = day 1.
constexpr int64_t DateDelta = 693594;
// Largest day value we decode (keeps the millisecond count well inside int64).
constexpr double MaxDecodableDays = 1.0e9;

// Row 1 is for leap years; index 0 is unused so a month number indexes directly.
constexpr int MonthDays[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

const char* const ShortMonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                        "July", "August",  "September", "October", "November", "December"};
// Indexed by DayOfWeek, where 1 is Sunday.
const char* const ShortDayNames[8] = {"", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[8] = {"", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The platform's time stamp: a day number from 0001-01-01 (= 1) and the
// milliseconds of the day. Before 1899 the integer part of the value is the
// day and the absolute fraction is the time.
struct TimeStamp {
    int64_t Date = 0;
    int64_t Time = 0;
};

bool ToTimeStamp(TDateTime d, TimeStamp& out)
{
    if (!std::isfinite(d.Value) || std::fabs(d.Value) > MaxDecodableDays) return false;
    // Rounded to whole milliseconds first: -1.25 gives -108000000.
    const auto ms = static_cast<int64_t>(std::nearbyint(d.Value * static_cast<double>(MSecsPerDay)));
    // Truncation keeps a negative value's day on its integer part: -1.25 gives Date DateDelta - 1
    // and Time 21600000, that is 06:00, because the time is taken from the absolute value.
    out.Date = DateDelta + ms / MSecsPerDay;  // truncates towards zero, as the platform does
    out.Time = (ms < 0 ? -ms : ms) % MSecsPerDay;
    return true;
}

// Null means the system clock; SetClock stores another function, for instance one that answers a
// fixed time.
std::atomic<ClockFunction> g_clock{nullptr};

TDateTime SystemNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    const TDateTime date = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // A leap second (tm_sec 60) is folded into the last regular second.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    // Of the nanoseconds only whole milliseconds are kept, truncated.
    const TDateTime time = EncodeTime(local.tm_hour, local.tm_min, second, static_cast<int>(ts.tv_nsec / 1000000));
    return TDateTime(date.Value + time.Value);
}

bool HasLeadBytes()
{
    const int cp = ProcessCodePage();
    return cp == 932 || cp == 936 || cp == 949 || cp == 950;
}

// Length of the character starting at s[i]: two for a lead byte of a
// double-byte code page followed by a trail byte, else one.
size_t CharLength(std::string_view s, size_t i, bool leadBytes)
{
    const auto c = static_cast<unsigned char>(s[i]);
    // A lead byte that is the last byte counts as a single character.
    if (leadBytes && c >= 0x81 && c <= 0xFE && i + 1 < s.size()) return 2;
    return 1;
}

bool StartsWithNoCase(std::string_view s, size_t pos, std::string_view prefix)
{
    // pos must not exceed s.size(); the remaining length is checked before any byte is read.
    if (s.size() - pos < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (FoldAscii(s[pos + k]) != FoldAscii(prefix[k])) return false;
    return true;
}

std::string ZeroPadded(int64_t number, int digits)
{
    std::string text = std::to_string(number);
    // Pads to a minimum width only: ZeroPadded(7, 2) gives "07", ZeroPadded(123, 2) gives "123".
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

// Writes a date after the platform's format tokens.
class DateTimeFormatter {
public:
    // When the value cannot be decoded, date_ and time_ keep their default-constructed parts.
    DateTimeFormatter(TDateTime value, const FormatSettings& fs) : value_(value), fs_(fs), leadBytes_(HasLeadBytes())
    {
        TimeStamp ts;
        if (ToTimeStamp(value, ts)) {
            date_ = DecodeDate(value);
            time_ = DecodeTime(value);
        }
    }

    std::string Run(std::string_view format)
    {
        // An empty format means "C": the short date, plus the long time when the time is not
        // midnight.
        Append(format.empty() ? std::string_view("C") : format);
        return out_;
    }

private:
    // Nested formats (ddddd, c, t) may name further formats; two levels are enough
    // and stop a settings format that names itself.
    static constexpr int MaxNesting = 2;

    void Append(std::string_view f)
    {
        // level_ counts nested Append calls: the top format and one settings format expand, and a
        // settings format that names another format, or itself, adds nothing there.
        if (level_ >= MaxNesting) return;
        ++level_;
        char lastToken = ' ';
        bool use12Hour = false;
        size_t i = 0;
        while (i < f.size()) {
            const size_t charLen = CharLength(f, i, leadBytes_);
            // A double-byte character is copied whole so its trail byte is never read as a token.
            if (charLen == 2) {
                out_.append(f.substr(i, 2));
                i += 2;
                lastToken = ' ';
                continue;
            }
            const char starter = f[i++];
            char token = static_cast<char>(FoldAscii(starter));
            if (token >= 'A' && token <= 'Z') {
                // An m right after an hour token means minutes: in "hh:mm" the colon is no letter,
                // so lastToken is still H and "mm" prints minutes.
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            switch (token) {
            case 'Y': {
                const int count = Count(f, i, starter);
                // One or two y print the last two digits and three or more print four: year 123
                // gives "23" or "0123".
                if (count <= 2) out_ += ZeroPadded(date_.Year % 100, 2);
                else out_ += ZeroPadded(date_.Year, 4);
                break;
            }
            case 'M': {
                const int count = Count(f, i, starter);
                // m and mm print the month number at that minimum width, mmm the short name, four
                // or more the long name.
                if (count <= 2) out_ += ZeroPadded(date_.Month, count);
                else if (date_.Month >= 1 && date_.Month <= 12)
                    out_ += count == 3 ? ShortMonthNames[date_.Month] : LongMonthNames[date_.Month];
                break;
            }
            case 'D': {
                const int count = Count(f, i, starter);
                // d and dd print the day number, ddd and dddd the day names, ddddd the short date
                // format, six or more the long date format.
                if (count <= 2) out_ += ZeroPadded(date_.Day, count);
                else if (count == 3) out_ += ShortDayNames[DayOfWeek(value_)];
                else if (count == 4) out_ += LongDayNames[DayOfWeek(value_)];
                else if (count == 5) Append(fs_.ShortDateFormat);
                else Append(fs_.LongDateFormat);
                break;
            }
            case 'H': {
                const int count = Count(f, i, starter);
                // Once an am/pm token ahead has been found, later hours in this format stay on the
                // 12-hour clock too.
                if (!use12Hour) use12Hour = AmPmFollows(f, i);
                int hour = time_.Hour;
                if (use12Hour) {
                    // Hour 0 reads 12 and 13..23 read 1..11.
                    if (hour == 0) hour = 12;
                    else if (hour > 12) hour -= 12;
                }
                // The width is capped at two digits, so hhh prints like hh.
                out_ += ZeroPadded(hour, count > 2 ? 2 : count);
                break;
            }
            case 'N': {
                const int count = Count(f, i, starter);
                out_ += ZeroPadded(time_.Minute, count > 2 ? 2 : count);
                break;
            }
            case 'S': {
                const int count = Count(f, i, starter);
                out_ += ZeroPadded(time_.Second, count > 2 ? 2 : count);
                break;
            }
            case 'Z': {
                const int count = Count(f, i, starter);
                // z prints milliseconds without padding, zzz with three digits.
                out_ += ZeroPadded(time_.Millisecond, count > 3 ? 3 : count);
                break;
            }
            case 'T': {
                const int count = Count(f, i, starter);
                // t is the short time format, tt or more the long one.
                Append(count == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
                break;
            }
            case 'A':
                AppendAmPm(f, i, starter, use12Hour);
                break;
            case 'C':
                Count(f, i, starter);
                Append(fs_.ShortDateFormat);
                // Milliseconds are ignored here: 00:00:00.500 counts as midnight and shows only
                // the date.
                if (time_.Hour != 0 || time_.Minute != 0 || time_.Second != 0) {
                    out_ += ' ';
                    Append(fs_.LongTimeFormat);
                }
                break;
            case '/':
                // A separator of '\0' writes nothing for '/' or ':'.
                if (fs_.DateSeparator != '\0') out_ += fs_.DateSeparator;
                break;
            case ':':
                if (fs_.TimeSeparator != '\0') out_ += fs_.TimeSeparator;
                break;
            case '\'':
            case '"':
                AppendQuoted(f, i, starter);
                break;
            default:
                // Anything else, including a letter with no meaning such as 'b', is copied as it
                // stands.
                out_ += starter;
                break;
            }
        }
        --level_;
    }

    // Number of repetitions of the starter (itself included); moves past them.
    static int Count(std::string_view f, size_t& i, char starter)
    {
        int count = 1;
        while (i < f.size() && f[i] == starter) {
            ++i;
            ++count;
        }
        return count;
    }

    // An hour uses the 12-hour clock when an am/pm token follows before the next hour token.
    bool AmPmFollows(std::string_view f, size_t i) const
    {
        // Either quote character toggles the literal state, so an a or h between quotes does not
        // count.
        bool betweenQuotes = false;
        while (i < f.size()) {
            if (CharLength(f, i, leadBytes_) == 2) {
                i += 2;
                continue;
            }
            const char c = f[i];
            if ((c == 'A' || c == 'a') && !betweenQuotes)
                return StartsWithNoCase(f, i, "AM/PM") || StartsWithNoCase(f, i, "A/P") || StartsWithNoCase(f, i, "AMPM");
            // Another hour token first keeps this hour on the 24-hour clock.
            if ((c == 'H' || c == 'h') && !betweenQuotes) return false;
            if (c == '\'' || c == '"') betweenQuotes = !betweenQuotes;
            ++i;
        }
        return false;
    }

    void AppendAmPm(std::string_view f, size_t& i, char starter, bool& use12Hour)
    {
        // The caller has already consumed the starter, so the token starts one byte back.
        const size_t start = i - 1;
        const bool pm = time_.Hour >= 12;
        if (StartsWithNoCase(f, start, "AM/PM")) {
            // The letters are copied from the format, so their case stays: at 15:00 "am/pm" prints
            // "pm" and "AM/PM" prints "PM".
            out_.append(f.substr(start + (pm ? 3 : 0), 2));
            i = start + 5;
            use12Hour = true;
        } else if (StartsWithNoCase(f, start, "A/P")) {
            out_.append(f.substr(start + (pm ? 2 : 0), 1));
            i = start + 3;
            use12Hour = true;
        } else if (StartsWithNoCase(f, start, "AMPM")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            i = start + 4;
            use12Hour = true;
        } else if (StartsWithNoCase(f, start, "AAAA")) {
            // AAAA is tried before AAA, so four a print the long day name.
            out_ += LongDayNames[DayOfWeek(value_)];
            i = start + 4;
        } else if (StartsWithNoCase(f, start, "AAA")) {
            out_ += ShortDayNames[DayOfWeek(value_)];
            i = start + 3;
        } else {
            // An a with no known form is written as itself.
            out_ += starter;
        }
    }

    void AppendQuoted(std::string_view f, size_t& i, char quote)
    {
        // An unclosed quote copies the rest of the format; a double-byte character is stepped over
        // whole so its trail byte cannot close the quote.
        const size_t start = i;
        while (i < f.size() && f[i] != quote) i += CharLength(f, i, leadBytes_);
        out_.append(f.substr(start, i - start));
        // Skips the closing quote; the quotes themselves never reach the output.
        if (i < f.size()) ++i;
    }

    TDateTime value_;
    const FormatSettings& fs_;
    bool leadBytes_;
    DateParts date_;
    TimeParts time_;
    std::string out_;
    int level_ = 0;
};

// Reader of date and time texts, after the platform's scanner: blanks are
// skipped before every number and separator.
class DateTimeScanner {
public:
    DateTimeScanner(std::string_view text, const FormatSettings& fs) : s_(text), fs_(fs) {}

    size_t Pos() const { return pos_; }
    void Reset() { pos_ = 0; }
    bool AtEnd() const { return pos_ >= s_.size(); }

    bool ScanDate(TDateTime& date)
    {
        int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l3 = 0, l2 = 0;
        if (!(ScanNumber(n1, l1) && ScanChar(fs_.DateSeparator) && ScanNumber(n2, l2))) return false;
        int y = 0, m = 0, d = 0;
        // The order comes from the first y (or e), m or d in the short date format: "dd/mm/yyyy"
        // gives DMY, and a format with none of them gives MDY.
        const DateOrder order = OrderOf(fs_.ShortDateFormat);
        if (ScanChar(fs_.DateSeparator)) {
            if (!ScanNumber(n3, l3)) return false;
            int yearLength = 0;
            switch (order) {
            case DateOrder::MDY: y = n3; yearLength = l3; m = n1; d = n2; break;
            case DateOrder::DMY: y = n3; yearLength = l3; m = n2; d = n1; break;
            case DateOrder::YMD: y = n1; yearLength = l1; m = n2; d = n3; break;
            }
            // Only a year written with one or two digits is widened; "0005" stays year 5.
            if (yearLength <= 2) y = WidenTwoDigitYear(y);
        } else {
            // Two numbers are month and day in the current year, day first only for DMY, so a YMD
            // format reads them as month and day.
            y = DecodeDate(Now()).Year;
            if (order == DateOrder::DMY) { d = n1; m = n2; }
            else { m = n1; d = n2; }
        }
        // A trailing date separator and blanks are accepted before the time or the end.
        ScanChar(fs_.DateSeparator);
        ScanBlanks();
        return TryEncodeDate(y, m, d, date);
    }

    bool ScanTime(TDateTime& time)
    {
        // A marker may come before the hour, as in "PM 3:15", or after the time, as in "3:15 PM".
        int baseHour = ScanAmPm();
        if (baseHour >= 0) ScanBlanks();
        int hour = 0, minute = 0, second = 0, msec = 0, length = 0;
        if (!ScanNumber(hour, length)) return false;
        if (ScanChar(fs_.TimeSeparator)) {
            if (!ScanNumber(minute, length)) return false;
            if (ScanChar(fs_.TimeSeparator)) {
                if (!ScanNumber(second, length)) return false;
                // Milliseconds follow the decimal separator only after seconds, and their digits
                // are read as a number, so ".5" gives 5 ms.
                if (ScanChar(fs_.DecimalSeparator) && !ScanNumber(msec, length)) return false;
            }
        }
        if (baseHour < 0) baseHour = ScanAmPm();
        if (baseHour >= 0) {
            // With a marker the hour must be 1..12: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15.
            if (hour == 0 || hour > 12) return false;
            if (hour == 12) hour = 0;
            hour += baseHour;
        }
        ScanBlanks();
        return TryEncodeTime(hour, minute, second, msec, time);
    }

private:
    enum class DateOrder { MDY, DMY, YMD };

    static DateOrder OrderOf(std::string_view format)
    {
        for (char c : format) {
            switch (static_cast<char>(FoldAscii(c))) {
            case 'E':
            case 'Y': return DateOrder::YMD;
            case 'M': return DateOrder::MDY;
            case 'D': return DateOrder::DMY;
            default: break;
            }
        }
        return DateOrder::MDY;
    }

    // A two-digit year lies within 50 years of the current year.
    static int WidenTwoDigitYear(int year)
    {
        // With base B, the current year minus 50, the year takes B's century and moves up one
        // century if it falls below B, so the result lies in B..B+99.
        constexpr int CenturyWindow = 50;
        const int centuryBase = DecodeDate(Now()).Year - CenturyWindow;
        year += centuryBase / 100 * 100;
        if (year < centuryBase) year += 100;
        return year;
    }

    // Only the space counts as a blank here, not tabs.
    void ScanBlanks()
    {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }

    // At most four digits are read, as the platform's scanner does.
    bool ScanNumber(int& value, int& length)
    {
        ScanBlanks();
        const size_t start = pos_;
        int n = 0;
        // Reading stops once the value reaches 1000; any digits not read stay at pos_ for the next
        // scan.
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && n < 1000) {
            n = n * 10 + (s_[pos_] - '0');
            ++pos_;
        }
        if (pos_ == start) return false;
        value = n;
        length = static_cast<int>(pos_ - start);
        return true;
    }

    bool ScanChar(char c)
    {
        ScanBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool ScanString(std::string_view word)
    {
        // An empty word never matches, so an empty TimeAMString or TimePMString cannot match every
        // text.
        if (word.empty()) return false;
        ScanBlanks();
        if (!StartsWithNoCase(s_, pos_, word)) return false;
        pos_ += word.size();
        return true;
    }

    // 0 for a morning marker, 12 for an afternoon one, -1 for none.
    int ScanAmPm()
    {
        // The settings' strings are tried first, then plain AM and PM, all without regard to case.
        if (ScanString(fs_.TimeAMString) || ScanString("AM")) return 0;
        if (ScanString(fs_.TimePMString) || ScanString("PM")) return 12;
        return -1;
    }

    std::string_view s_;
    const FormatSettings& fs_;
    size_t pos_ = 0;
};

bool TryStrToTimeOnly(std::string_view text, TDateTime& out, const FormatSettings& fs)
{
    DateTimeScanner scanner(text, fs);
    TDateTime time;
    // The whole text must be used; anything after the time fails.
    if (!scanner.ScanTime(time) || !scanner.AtEnd()) return false;
    out = time;
    return true;
}

}  // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && ((year % 100 != 0) || (year % 400 == 0));
}

int DaysInAMonth(int year, int month)
{
    if (month < 1 || month > 12) return 0;
    return MonthDays[IsLeapYear(year) ? 1 : 0][month];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (!IsValidDate(year, month, day)) return false;
    const int leap = IsLeapYear(year) ? 1 : 0;
    int64_t dayOfYear = day;
    for (int m = 1; m < month; ++m) dayOfYear += MonthDays[leap][m];
    const int64_t y = year - 1;
    // Days in the years before, by the Gregorian leap rule, plus the day of the year, less
    // DateDelta: 1900-01-01 gives 693595 + 1 - 693594 = 2.
    out = TDateTime(static_cast<double>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - DateDelta));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& out)
{
    if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || millisecond < 0 ||
        millisecond >= 1000)
        return false;
    const int64_t ms = ((static_cast<int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    // 12:00:00.000, for example, gives 43200000 / 86400000 = 0.5.
    out = TDateTime(static_cast<double>(ms) / static_cast<double>(MSecsPerDay));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result;
    if (!TryEncodeDate(year, month, day, result)) throw EConvertError("Invalid argument to date encode");
    return result;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    TDateTime result;
    if (!TryEncodeTime(hour, minute, second, millisecond, result))
        throw EConvertError("Invalid argument to time encode");
    return result;
}

DateParts DecodeDate(TDateTime d)
{
    TimeStamp ts;
    // A value that cannot be decoded, or a day before 0001-01-01, gives default parts.
    if (!ToTimeStamp(d, ts) || ts.Date <= 0) return {};
    constexpr int64_t D1 = 365;
    constexpr int64_t D4 = D1 * 4 + 1;
    constexpr int64_t D100 = D4 * 25 - 1;
    constexpr int64_t D400 = D100 * 4 + 1;
    // The day number splits into 400-, 100-, 4- and 1-year cycles of 146097, 36524, 1461 and 365
    // days.
    int64_t t = ts.Date - 1;
    int64_t year = 1 + (t / D400) * 400;
    t %= D400;
    int64_t i = t / D100;
    int64_t rest = t % D100;
    // i reaches 4 only on the last day of a 400-year cycle, which belongs to the fourth century
    // and not a fifth; the same holds below for the last day of a 4-year cycle.
    if (i == 4) {
        --i;
        rest += D100;
    }
    year += i * 100;
    year += (rest / D4) * 4;
    rest %= D4;
    i = rest / D1;
    rest %= D1;
    if (i == 4) {
        --i;
        rest += D1;
    }
    year += i;
    DateParts parts;
    parts.Year = static_cast<int>(year);
    const int leap = IsLeapYear(parts.Year) ? 1 : 0;
    int month = 1;
    // rest is the zero-based day of the year; whole months are taken off until it fits in the
    // current one.
    while (rest >= MonthDays[leap][month]) {
        rest -= MonthDays[leap][month];
        ++month;
    }
    parts.Month = month;
    parts.Day = static_cast<int>(rest) + 1;
    return parts;
}

TimeParts DecodeTime(TDateTime d)
{
    TimeStamp ts;
    if (!ToTimeStamp(d, ts)) return {};
    TimeParts parts;
    parts.Millisecond = static_cast<int>(ts.Time % 1000);
    const int64_t seconds = ts.Time / 1000;
    parts.Second = static_cast<int>(seconds % 60);
    parts.Minute = static_cast<int>(seconds / 60 % 60);
    // Time is always below one day, so the hour stays under 24.
    parts.Hour = static_cast<int>(seconds / 3600);
    return parts;
}

int DayOfWeek(TDateTime d)
{
    TimeStamp ts;
    // A value that cannot be decoded reads as Sunday.
    if (!ToTimeStamp(d, ts)) return 1;
    // Day number 1 is a Monday, so day value 0 (Date 693594, remainder 6) gives 7, Saturday.
    const int64_t r = ts.Date % 7;
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

TDateTime DateOf(TDateTime d)
{
    // Truncates towards zero, so the date of -1.25 is -1 and TimeOf gives -0.25.
    return TDateTime(std::trunc(d.Value));
}

TDateTime TimeOf(TDateTime d)
{
    return TDateTime(d.Value - std::trunc(d.Value));
}

TDateTime Now()
{
    const ClockFunction clock = g_clock.load();
    return clock ? clock() : SystemNow();
}

TDateTime Today()
{
    return DateOf(Now());
}

void SetClock(ClockFunction clock)
{
    g_clock.store(clock);
}

std::string FormatDateTime(std::string_view format, TDateTime d, const FormatSettings& fs)
{
    return DateTimeFormatter(d, fs).Run(format);
}

std::string DateTimeToStr(TDateTime d, const FormatSettings& fs)
{
    return FormatDateTime("", d, fs);
}

std::string DateToStr(TDateTime d, const FormatSettings& fs)
{
    // "ddddd" expands to the short date format.
    return FormatDateTime("ddddd", d, fs);
}

bool TryStrToDateTime(std::string_view text, TDateTime& out, const FormatSettings& fs)
{
    DateTimeScanner scanner(text, fs);
    TDateTime date;
    if (scanner.ScanDate(date)) {
        if (scanner.AtEnd()) {
            out = date;
            return true;
        }
        TDateTime time;
        // Date -1 plus 06:00 gives -1.25, which ToTimeStamp reads back as day -1 at 06:00.
        if (scanner.ScanTime(time) && scanner.AtEnd()) {
            // Before 1899 the fraction counts away from zero, as the time stamp reads it.
            out = TDateTime(date.Value >= 0 ? date.Value + time.Value : date.Value - time.Value);
            return true;
        }
    }
    // When no date was read, or the date was followed by something other than a whole time, the
    // text is read again from the start as a time alone.
    return TryStrToTimeOnly(text, out, fs);
}

TDateTime StrToDateTime(std::string_view text, const FormatSettings& fs)
{
    TDateTime result;
    if (!TryStrToDateTime(text, result, fs)) throw EConvertError("'" + std::string(text) + "' is not a valid date");
    return result;
}

}  // namespace qvn
