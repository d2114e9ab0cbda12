/*
 * Checks the job parameters a program form sends and turns them into a TJobRequest. Each problem
 * throws EJobRefused through Refuse. The outer array must run 0..2, or 0..4 for a periodic job.
 * The header must run from 1 with at least 9 items, and element 2 must be an array. Items 10 and
 * 11 are read only when the header reaches them. Whether the job is periodic is tied, in both
 * directions, to the case of the program type's first letter.
 */
#include "JobRequest.h"

#include <cctype>
#include <cmath>

#include "JobErrors.h"
#include "platform/AsciiText.h"

namespace qvn {

namespace {

// Every refusal carries the same prefix, so the caller's error text names the parameters as the
// cause.
[[noreturn]] void Refuse(const std::string& reason) { throw EJobRefused("The job parameters are not valid: " + reason); }

bool HasBounds(const Variant& v, int low, int high)
{
    return v.IsArray() && v.DimCount() == 1 && v.LowBound() == low && v.HighBound() == high;
}

// An array, empty or null item is refused as missing, and a value that ToString cannot convert is
// refused as not text. The text is trimmed. Refuse never returns, so the catch block needs no
// return.
std::string HeaderText(const Variant& header, int item, const char* what)
{
    const Variant& v = header[item];
    if (v.IsArray() || v.IsEmpty() || v.IsNull()) Refuse(std::string(what) + " (header item " + std::to_string(item) + ") is missing");
    try {
        return TrimText(v.ToString());
    } catch (const Exception&) {
        Refuse(std::string(what) + " (header item " + std::to_string(item) + ") is not a text");
    }
}

// The program ID becomes part of a file name; anything but letters and
// digits could reach a library outside the configured folders.
std::string ProgramIDFrom(const Variant& header)
{
    // The ID is trimmed and upper-cased before it is checked, so " gl01" becomes "GL01". The c >=
    // 0x80 test rejects bytes beyond ASCII even where the locale's isalnum would accept them.
    std::string id = UpperCaseAscii(HeaderText(header, 1, "the program ID"));
    if (id.empty() || id.size() > 32) Refuse("the program ID must have 1 to 32 characters");
    for (unsigned char c : id)
        if (!std::isalnum(c) || c >= 0x80) Refuse("the program ID may hold only letters and digits");
    return id;
}

TRunMode RunModeFrom(const Variant& header, int count)
{
    // A header of exactly 9 items has no run mode, so the job is queued.
    if (count < 10) return TRunMode::Queue;
    int mode = -1;
    try {
        mode = header[10].ToInt();
    } catch (const Exception&) {
        Refuse("the run mode (header item 10) is not a number");
    }
    // The range is checked before the cast, so the enumeration only ever holds 0, 1 or 2.
    if (mode < 0 || mode > 2) Refuse("the run mode (header item 10) must be 0, 1 or 2");
    return static_cast<TRunMode>(mode);
}

TDateTime ScheduledFrom(const Variant& header, int count, TRunMode mode)
{
    // An absent or empty item 11 is accepted as a zero TDateTime, except for run mode 2, which
    // needs a time.
    if (count < 11 || header[11].IsEmpty() || header[11].IsNull()) {
        if (mode == TRunMode::AtTime) Refuse("the run time (header item 11) is missing");
        return TDateTime{};
    }
    TDateTime at{};
    try {
        at = header[11].ToDate();
    } catch (const Exception&) {
        Refuse("the run time (header item 11) is not a date and time");
    }
    // Days from 1899-12-30: 0001-01-01 is -693593, 9999-12-31 ends before 2958466.
    // Beyond those (or NaN, an infinity) the time would be clamped to one it never named.
    if (!std::isfinite(at.Value) || at.Value < -693593.0 || at.Value >= 2958466.0)
        Refuse("the run time (header item 11) is not a date between the years 1 and 9999");
    return at;
}

}  // namespace

TJobRequest ReadJobRequest(const Variant& jobParams)
{
    if (!jobParams.IsArray() || jobParams.DimCount() != 1 || jobParams.LowBound() != 0)
        Refuse("not an array from 0");
    const int high = jobParams.HighBound();
    // HighBound 2 means header, captions and values. HighBound 4 adds the schedule P and the rules
    // D. The captions in element 1 are not checked.
    if (high != 2 && high != 4) Refuse("an array of 3 or 5 elements is expected");
    const Variant& header = jobParams[0];
    if (!header.IsArray() || header.DimCount() != 1 || header.LowBound() != 1 || header.HighBound() < 9)
        Refuse("the header must be an array from 1 with at least 9 items");
    // The header's high bound tells RunModeFrom and ScheduledFrom whether items 10 and 11 exist.
    const int count = header.HighBound();
    if (!jobParams[2].IsArray()) Refuse("the values (element 2) are not an array");

    TJobRequest job;
    job.ProgramID = ProgramIDFrom(header);
    job.CompanyCode = HeaderText(header, 4, "the company code");
    job.UserID = HeaderText(header, 5, "the user ID");
    job.CompanyDB = HeaderText(header, 6, "the company database");
    job.ServerClassName = HeaderText(header, 8, "the server class name");
    job.ProgramType = HeaderText(header, 9, "the program type");
    // An empty type is refused because its first character decides periodicity below.
    if (job.ProgramType.empty()) Refuse("the program type (header item 9) is empty");
    job.RunMode = RunModeFrom(header, count);
    job.ScheduledLocal = ScheduledFrom(header, count, job.RunMode);
    job.Values = jobParams[2];

    // "b" marks a periodic job; "B" marks a one-time job.
    const bool lowerType = std::islower(static_cast<unsigned char>(job.ProgramType[0])) != 0;
    if (high == 4) {
        if (!lowerType) Refuse("a schedule is sent but the program type is not in lower case");
        // The schedule must be a one-dimensional array with exactly four items, 0..3.
        if (!HasBounds(jobParams[3], 0, 3)) Refuse("the schedule (element 3) must be an array 0..3");
        if (!jobParams[4].IsArray()) Refuse("the dynamic date rules (element 4) are not an array");
        job.Periodic = true;
        job.Schedule = jobParams[3];
        job.Rules = jobParams[4];
    } else if (lowerType) {
        Refuse("a periodic job (program type in lower case) needs its schedule");
    }
    return job;
}

}  // namespace qvn
