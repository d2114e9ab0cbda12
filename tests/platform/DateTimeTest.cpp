/*
 * Checks the date and time routines, where a TDateTime value counts days from the day EncodeDate
 * maps to 0.0 and its fraction is the time of day. The tests cover calendar rules, encoding and
 * decoding with their rounding and range limits, and the replaceable clock behind Now and Today.
 * They also cover FormatDateTime's tokens under a FormatSettings, and parsing with
 * TryStrToDateTime and StrToDateTime, where a failed try leaves its output unchanged. At builds
 * most test values from EncodeDate and EncodeTime.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    // Adding the time fraction to the day number only holds for days at or after zero, since below
    // zero the fraction counts away from zero, as the -1.25 case shows.
    return TDateTime(EncodeDate(y, mo, d).Value + EncodeTime(h, mi, s, ms).Value);
}

TEST(DateTimeCalendar, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(IsLeapYear(2024));
    // A century year is a leap year only when it is divisible by 400, so 1900 is not and 2000 is.
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(DaysInAMonth(2023, 4), 30);
    // Months outside 1 to 12 give 0 rather than raising.
    EXPECT_EQ(DaysInAMonth(2023, 0), 0);
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

TEST(DateTimeCalendar, ValidDatesStayInsideYearsOneToNineThousandNineHundredNinetyNine)
{
    EXPECT_TRUE(IsValidDate(1, 1, 1));
    EXPECT_TRUE(IsValidDate(9999, 12, 31));
    EXPECT_FALSE(IsValidDate(0, 12, 31));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(2024, 4, 31));
    EXPECT_FALSE(IsValidDate(2024, 1, 0));
}

TEST(DateTimeEncode, KnownDayNumbers)
{
    struct Case { int y, m, d; double value; };
    // Days before day zero are negative, and year 1 and year 9999 give the two ends of the range
    // that IsValidDate accepts.
    const Case cases[] = {
        {1899, 12, 30, 0.0}, {1899, 12, 31, 1.0}, {1900, 1, 1, 2.0},   {1899, 12, 29, -1.0},
        {2024, 1, 31, 45322.0}, {1, 1, 1, -693593.0}, {9999, 12, 31, 2958465.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d).Value, c.value) << c.y << '-' << c.m << '-' << c.d;
        const DateParts p = DecodeDate(TDateTime(c.value));
        EXPECT_EQ(p.Year, c.y);
        EXPECT_EQ(p.Month, c.m);
        EXPECT_EQ(p.Day, c.d);
    }
}

TEST(DateTimeEncode, InvalidPartsRaiseOrFail)
{
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    TDateTime out(123.0);
    EXPECT_FALSE(TryEncodeDate(2023, 13, 1, out));
    EXPECT_FALSE(TryEncodeTime(-1, 0, 0, 0, out));
    // The failed Try calls must not touch out, so the 123.0 set above survives both.
    EXPECT_EQ(out.Value, 123.0);  // untouched on failure
    EXPECT_TRUE(TryEncodeTime(12, 0, 0, 0, out));
    // Noon is half a day, so the value is exactly 0.5.
    EXPECT_EQ(out.Value, 0.5);
}

TEST(DateTimeDecode, TimeRoundsToWholeMillisecondsAndCarriesIntoTheNextDay)
{
    const TimeParts t = DecodeTime(At(2024, 1, 31, 13, 45, 59, 123));
    EXPECT_EQ(t.Hour, 13);
    EXPECT_EQ(t.Minute, 45);
    EXPECT_EQ(t.Second, 59);
    EXPECT_EQ(t.Millisecond, 123);

    // A hair before midnight rounds up to the next day at 00:00:00.000.
    const TDateTime almostMidnight(EncodeDate(2024, 1, 31).Value + 0.9999999999);
    const DateParts d = DecodeDate(almostMidnight);
    EXPECT_EQ(d.Month, 2);
    EXPECT_EQ(d.Day, 1);
    EXPECT_EQ(DecodeTime(almostMidnight).Hour, 0);
}

TEST(DateTimeDecode, BeforeEighteenNinetyNineTheFractionIsTheTimeAwayFromZero)
{
    // -1.25: the day is -1 (1899-12-29) and the time 0.25 (06:00).
    const DateParts d = DecodeDate(TDateTime(-1.25));
    EXPECT_EQ(d.Year, 1899);
    EXPECT_EQ(d.Month, 12);
    EXPECT_EQ(d.Day, 29);
    EXPECT_EQ(DecodeTime(TDateTime(-1.25)).Hour, 6);
}

TEST(DateTimeDecode, ValuesOutsideTheCalendarDecodeToZeros)
{
    // -693594 is one day before the -693593 of year 1. Values beyond the calendar, NaN and the
    // infinities decode to zero parts instead of raising.
    for (double v : {-693594.0, 1e300, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
        const DateParts d = DecodeDate(TDateTime(v));
        EXPECT_EQ(d.Year, 0) << v;
        EXPECT_EQ(d.Month, 0) << v;
    }
    EXPECT_EQ(DecodeTime(TDateTime(std::numeric_limits<double>::quiet_NaN())).Hour, 0);
}

TEST(DateTimeDecode, DayOfWeekCountsFromSunday)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 28)), 1);  // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 31)), 4);  // Wednesday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 2, 3)), 7);   // Saturday
    // Day zero falls on a Saturday, and the Sunday six days earlier gives 1, so negative days
    // count the same way.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1);
    // The time of day does not shift the weekday.
    EXPECT_EQ(DayOfWeek(At(2024, 1, 31, 23, 0)), 4);
}

TEST(DateTimeDecode, DateOfAndTimeOfSplitTheValue)
{
    const TDateTime v = At(2024, 1, 31, 18);
    // DateOf drops the time and TimeOf drops the day, and 18:00 is three quarters of a day.
    EXPECT_EQ(DateOf(v).Value, 45322.0);
    EXPECT_EQ(TimeOf(v).Value, 0.75);
}

TDateTime FixedNow() { return At(2024, 1, 31, 10, 20, 30, 400); }

TEST(DateTimeClock, ReplaceableClockPinsNowAndToday)
{
    {
        test::ScopedClock pinned(&FixedNow);
        EXPECT_EQ(Now(), FixedNow());
        EXPECT_EQ(Today().Value, 45322.0);
    }
    // Leaving the scope restores the real clock, and this check relies on the test running after
    // that day.
    EXPECT_GT(Now().Value, 45322.0);  // the real clock is past that day
}

class FormatDateTimeTest : public ::testing::Test {
protected:
    FormatSettings fs;
    const TDateTime sample = At(2024, 3, 5, 14, 7, 9, 45);
};

TEST_F(FormatDateTimeTest, TokensOfTheSystemFormats)
{
    // These separators replace '/' and ':' in the output, as the first case shows.
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    struct Case { const char* format; const char* expected; };
    // In these cases, m is the minute after an hour token and the month otherwise, and nn is the
    // minute. Quotes of either kind copy their text, and an unterminated quote copies the rest.
    // zzz pads milliseconds to three digits, the AM/PM forms switch to a 12-hour clock, and
    // characters that are no token are copied.
    const Case cases[] = {
        {"YYYY/MM/DD hh:nn:ss:zzz", "2024-03-05 14.07.09.045"},
        {"YYYYMMDDHHNNSSZZZ", "20240305140709045"},
        {"yyyymmdd", "20240305"},
        {"YYYYMM", "202403"},
        {"YYYY", "2024"},
        {"yy", "24"},
        {"y/m/d", "24-3-5"},
        {"h:m", "14.7"},          // m right after an hour token is the minute
        {"hh \"h\" mm", "14 h 07"},  // a literal between keeps the minute meaning
        {"mm", "03"},
        {"'yyyy' yyyy", "yyyy 2024"},
        {"\"a/b\"", "a/b"},
        {"z zz zzzz", "45 45 045"},
        {"yyyyy", "2024"},
        {"mmm mmmm", "Mar March"},
        {"ddd dddd", "Tue Tuesday"},
        {"hh:nn AM/PM", "02.07 PM"},
        {"h:nn a/p", "2.07 p"},
        {"hh ampm", "02 PM"},
        {"x#1", "x#1"},
        {"'unterminated", "unterminated"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, sample, fs), c.expected) << c.format;
}

TEST_F(FormatDateTimeTest, NestedFormatsComeFromTheSettings)
{
    // ddddd expands to the settings' ShortDateFormat, t and tt to the short and long time formats,
    // and c to the date plus the long time. With a zero time, c leaves the time out.
    EXPECT_EQ(FormatDateTime("ddddd", sample, fs), "2024/03/05");
    EXPECT_EQ(FormatDateTime("t", sample, fs), "14:07");
    EXPECT_EQ(FormatDateTime("tt", sample, fs), "14:07:09");
    EXPECT_EQ(FormatDateTime("c", sample, fs), "2024/03/05 14:07:09");
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), fs), "2024/03/05");
    EXPECT_EQ(DateTimeToStr(sample, fs), "2024/03/05 14:07:09");
    EXPECT_EQ(DateToStr(sample, fs), "2024/03/05");
}

TEST_F(FormatDateTimeTest, ASettingsFormatThatNamesItselfStops)
{
    // The ddddd inside the nested format is not expanded a second time, so only the literal '|' is
    // written.
    fs.ShortDateFormat = "ddddd|";
    EXPECT_EQ(FormatDateTime("ddddd", sample, fs), "|");
}

TEST_F(FormatDateTimeTest, DoubleByteCharactersPassThroughWhole)
{
    // GB text whose trail bytes look like format letters must be copied, not read as tokens.
    const std::string text = "yyyy\xC4\xEA" "mm\xD4\xC2" "\x81" "d";  // 0x81 0x64 is one character
    // The byte 0x81 starts a two-byte character, so the 'd' after it is that character's second
    // byte and is copied rather than formatted as the day.
    EXPECT_EQ(FormatDateTime(text, sample, fs), "2024\xC4\xEA" "03\xD4\xC2" "\x81" "d");
}

TEST(StrToDateTimeTest, ParsesInTheShortDateOrder)
{
    FormatSettings fs;
    struct Case { const char* order; char sep; const char* text; int y, m, d, h, mi, s, ms; };
    // The parts must be split by the DateSeparator set below, while blanks around parts are
    // skipped. Time, seconds and milliseconds are optional, PM adds 12 to the hour, and the
    // two-digit year 24 reads as 2024.
    const Case cases[] = {
        {"yyyy/mm/dd", '/', "2024/01/31", 2024, 1, 31, 0, 0, 0, 0},
        {"yyyy/mm/dd", '/', " 2024 / 1 / 31 ", 2024, 1, 31, 0, 0, 0, 0},
        {"yyyy/mm/dd", '/', "2024/01/31 13:45", 2024, 1, 31, 13, 45, 0, 0},
        {"yyyy/mm/dd", '/', "2024/01/31 13:45:10.250", 2024, 1, 31, 13, 45, 10, 250},
        {"yyyy/mm/dd", '/', "2024/01/31 1:05 PM", 2024, 1, 31, 13, 5, 0, 0},
        {"mm/dd/yyyy", '/', "01/31/2024", 2024, 1, 31, 0, 0, 0, 0},
        {"dd.mm.yyyy", '.', "31.01.2024", 2024, 1, 31, 0, 0, 0, 0},
        {"dd.mm.yyyy", '.', "31.01.24", 2024, 1, 31, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        fs.ShortDateFormat = c.order;
        fs.DateSeparator = c.sep;
        TDateTime out;
        ASSERT_TRUE(TryStrToDateTime(c.text, out, fs)) << c.text;
        EXPECT_DOUBLE_EQ(out.Value, At(c.y, c.m, c.d, c.h, c.mi, c.s, c.ms).Value) << c.text;
    }
}

TEST(StrToDateTimeTest, BeforeEighteenNinetyNineTheTimeCountsAwayFromZero)
{
    TDateTime out;
    ASSERT_TRUE(TryStrToDateTime("1899/12/29 06:00", out));
    // 06:00 on day -1 encodes as -1 - 0.25.
    EXPECT_EQ(out.Value, -1.25);
}

TEST(StrToDateTimeTest, DayAndMonthAloneTakeTheCurrentYear)
{
    test::ScopedClock pinned(&FixedNow);
    TDateTime out;
    // With the clock pinned, the missing year is taken from Now, giving 2024.
    EXPECT_TRUE(TryStrToDateTime("3/5", out));
    EXPECT_EQ(out, EncodeDate(2024, 3, 5));
}

TEST(StrToDateTimeTest, ATimeAloneIsATimeOfDayZero)
{
    TDateTime out;
    ASSERT_TRUE(TryStrToDateTime("18:00", out));
    // With no date part the day stays at 0, leaving only the fraction 18 / 24.
    EXPECT_EQ(out.Value, 0.75);
}

TEST(StrToDateTimeTest, InvalidTextsFailAndRaiseWithTheText)
{
    // "2024-01-31" fails because the default separator is '/', and "13:61" fails on the minute
    // range.
    for (const char* text : {"", "   ", "2024/02/30", "2024/13/01", "2024-01-31", "2024/01/31 25:00", "2024/01/31 10:00 x",
                             "abc", "2024/01/31x", "2024//31", "13:61"}) {
        TDateTime out(7.0);
        EXPECT_FALSE(TryStrToDateTime(text, out)) << text;
        EXPECT_EQ(out.Value, 7.0) << text;
    }
    try {
        StrToDateTime("2024/02/30");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message quotes the rejected text.
        EXPECT_EQ(e.Message(), "'2024/02/30' is not a valid date");
    }
}

TEST(StrToDateTimeTest, FormattedTextReadsBack)
{
    const TDateTime v = At(2023, 12, 31, 23, 59, 58);
    // DateTimeToStr writes whole seconds, so a value without milliseconds reads back equal.
    EXPECT_EQ(StrToDateTime(DateTimeToStr(v)), v);
}

}  // namespace
}  // namespace qvn
