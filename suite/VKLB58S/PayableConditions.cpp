/*
 * Parses the positional job array into a PayableJob. ReadPayableJob chooses element positions by
 * the array's length, trims text through TextOf, checks the start year-month and passes the second
 * values element to ReadSelection. Element guards every index and raises a named exception for a
 * missing element or a non-one-dimensional array. ObjectSelection then filters object numbers as
 * all, an inclusive text range or a set, and the year-month helpers serve both checking and
 * stepping months.
 */
#include "PayableConditions.h"

#include <cstdio>
#include <string>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn::payable {
namespace {

// Panel values: [#4, begin, end] for a range, [#5, [number, sub-items...]...] for a list.
constexpr char kRangeMark = '\x04';
constexpr char kListMark = '\x05';

const Variant& Element(const Variant& array, int index, const char* what)
{
    // index is absolute, checked against the array's own bounds, so callers add the low bound
    // themselves where they need an offset.
    if (!array.IsArray() || array.ArrayRef().DimCount() != 1 || index < array.LowBound() || index > array.HighBound())
        throw Exception(std::string("Payable job: no ") + what);
    return array.ArrayRef().Get(index);
}

std::string TextOf(const Variant& value, const char* what)
{
    // Arrays and dispatch objects are refused before ToString; other scalars such as numbers are
    // turned into text.
    if (value.IsArray() || value.Type() == VarType::Dispatch)
        throw Exception(std::string("Payable job: ") + what + " is no text");
    return TrimText(value.ToString());
}

ObjectSelection ReadSelection(const Variant& panel)
{
    // An empty or null panel means nothing was chosen, which selects every object.
    if (panel.IsEmpty() || panel.IsNull()) return ObjectSelection::All();
    // A panel that is not an array goes on to Element, which then raises the mark error.
    const int low = panel.IsArray() ? panel.LowBound() : 0;
    // The mark is a control character, which trimming would remove.
    const Variant& markValue = Element(panel, low, "payable-object mark");
    if (markValue.IsArray() || markValue.Type() == VarType::Dispatch)
        throw Exception("Payable job: the payable-object mark is no text");
    const std::string mark = markValue.ToString();
    if (mark == std::string(1, kRangeMark)) {
        const std::string first = TextOf(Element(panel, low + 1, "range begin"), "the range begin");
        const std::string last = TextOf(Element(panel, low + 2, "range end"), "the range end");
        // Both ends blank selects all. A blank end stays open upwards in Matches, and a blank
        // begin matches every number up to the end.
        if (first.empty() && last.empty()) return ObjectSelection::All();
        return ObjectSelection::Range(first, last);
    }
    if (mark == std::string(1, kListMark)) {
        std::set<std::string> numbers;
        for (int i = low + 1; i <= panel.HighBound(); ++i) {
            const Variant& row = Element(panel, i, "list row");
            // A list row is either a bare value or a sub-array whose first element is the number.
            // Blank numbers are skipped, so a list of only blanks selects all.
            const Variant& cell = row.IsArray() ? Element(row, row.LowBound(), "list row number") : row;
            if (std::string number = TextOf(cell, "a list row"); !number.empty()) numbers.insert(std::move(number));
        }
        return numbers.empty() ? ObjectSelection::All() : ObjectSelection::List(std::move(numbers));
    }
    throw Exception("Payable job: the payable objects are neither a range nor a list");
}

}  // namespace

ObjectSelection ObjectSelection::Range(std::string first, std::string last)
{
    ObjectSelection s;
    s.kind_ = Kind::Range;
    s.first_ = std::move(first);
    s.last_ = std::move(last);
    return s;
}

ObjectSelection ObjectSelection::List(std::set<std::string> numbers)
{
    ObjectSelection s;
    s.kind_ = Kind::List;
    s.numbers_ = std::move(numbers);
    return s;
}

bool ObjectSelection::Matches(const std::string& number) const
{
    switch (kind_) {
    case Kind::All: return true;
    // Byte-wise text order: the range "1".."2" matches "10" (since "10" <= "2") but not "3".
    case Kind::Range: return number >= first_ && (last_.empty() || number <= last_);
    case Kind::List: return numbers_.contains(number);
    }
    return false;
}

bool IsYearMonth(const std::string& text)
{
    if (text.size() != 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // Only the month digits are range-checked, so "202413" fails while any four-digit year passes.
    const int month = (text[4] - '0') * 10 + (text[5] - '0');
    return month >= 1 && month <= 12;
}

std::string NextYearMonth(const std::string& yearMonth)
{
    int year = std::stoi(yearMonth.substr(0, 4));
    int month = std::stoi(yearMonth.substr(4, 2)) + 1;
    // December rolls into January of the next year, e.g. 202312 → 202401.
    if (month > 12) {
        month = 1;
        ++year;
    }
    char text[32];
    // year % 10000 keeps the year to four digits, so the result is always six characters.
    std::snprintf(text, sizeof text, "%04d%02d", year % 10000, month);
    return text;
}

PayableJob ReadPayableJob(const Variant& job)
{
    if (!job.IsArray() || job.ArrayRef().DimCount() != 1) throw Exception("Payable job: the job is no array");
    const int low = job.LowBound();
    const int count = job.ArrayRef().ElementCount();
    // Ordinary programs send twelve elements, program type "B" seven.
    struct Places {
        int ticket, company, user, database, values, jobNumber;
    };
    Places at{};
    // Positions are offsets from the job's low bound. With twelve elements the values sit at 5 and
    // the job number at 8; with seven, the values sit at 3 and the company database at 4.
    if (count == 12) at = {0, 2, 3, 4, 5, 8};
    else if (count == 7) at = {0, 1, 2, 4, 3, 5};
    else throw Exception("Payable job: the job has " + std::to_string(count) + " elements");

    PayableJob result;
    result.Ticket = TextOf(Element(job, low + at.ticket, "ticket"), "the ticket");
    result.CompanyCode = TextOf(Element(job, low + at.company, "company"), "the company");
    result.UserID = TextOf(Element(job, low + at.user, "user"), "the user");
    result.CompanyDB = TextOf(Element(job, low + at.database, "company database"), "the company database");
    result.JobNumber = TextOf(Element(job, low + at.jobNumber, "job number"), "the job number");

    // The values array: 1 start year-month, 2 payable objects, 3 log flag, 4 print date.
    const Variant& values = Element(job, low + at.values, "values");
    // Values are read at absolute indexes 1, 2 and 3, whatever the values array's low bound. The
    // print date at 4 is not read.
    result.StartMonth = TextOf(Element(values, 1, "start year-month"), "the start year-month");
    if (!IsYearMonth(result.StartMonth))
        throw Exception("Payable job: the start year-month \"" + result.StartMonth + "\" is no year-month");
    result.Objects = ReadSelection(Element(values, 2, "payable objects"));
    // The log flag is optional: a values array that ends at index 2 leaves WriteLog false.
    // Otherwise the flag is compared with "Y" through SameTextAscii.
    result.WriteLog = values.HighBound() >= 3 && SameTextAscii(TextOf(Element(values, 3, "log flag"), "the log flag"), "Y");
    return result;
}

}  // namespace qvn::payable
