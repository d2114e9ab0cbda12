/*
 * Computes the runs of a periodic job from its schedule array, dynamic date rules and submitted
 * values. Read validates the schedule once and keeps what later calls need. First and After then
 * produce runs one at a time, either from calendar dates at a fixed minute of the day (days,
 * weeks, months) or from elapsed seconds since submission (every N hours). Each run reapplies the
 * dynamic dates with its own date as base, WithinRange ends the sequence by count or end date, and
 * CatchUp jumps over runs missed while a server was down.
 */
#include "util/PeriodicSchedule.h"

#include <cmath>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "util/DateText.h"
#include "util/DynamicDates.h"
#include "util/PeriodDate.h"
#include "platform/AsciiText.h"

namespace qvn {

namespace {


// Values of element 0 of the cycle pattern.
constexpr int EveryNDays = 0, EveryNWeeks = 1, Monthly = 2, EveryNHours = 3;
constexpr int MaxInterval = 1000000;        // as the first-run rule accepts
// 878,400 hours; Read refuses any longer interval.
constexpr double MaxHours = 24.0 * 366 * 100;  // a century: anything longer is a typing slip

bool IsArrayOfAtLeast(const Variant& v, int high)
{
    // Requires a one-dimensional, zero-based array reaching at least index High.
    return v.DimCount() == 1 && v.LowBound() == 0 && v.HighBound() >= high;
}

std::optional<int> PositiveCount(const Variant& v, int limit)
{
    int n = 0;
    // Blanks are trimmed first; zero, negatives, non-numbers and values above Limit all give
    // nothing.
    if (!TryStrToInt(TrimText(v.ToString()), n) || n < 1 || n > limit) return std::nullopt;
    return n;
}

// "HH:MM" as minutes of the day.
std::optional<int> MinuteOfDay(const std::string& text)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    int h = 0, m = 0;
    if (!TryStrToInt(text.substr(0, colon), h) || !TryStrToInt(text.substr(colon + 1), m)) return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
    // "07:30" gives 450, while "24:00" or "7" gives nothing.
    return h * 60 + m;
}

// The interval of a pattern: element 1 itself for every N days, element 0 of
// the weekly pair, element 1 of the monthly parameters.
const Variant& IntervalOf(const Variant& pattern, int style)
{
    switch (style) {
    case EveryNDays: return pattern[1];
    case EveryNWeeks: return pattern[1][0];
    // Reached only for the monthly style, because Read rejects unknown styles before calling this.
    default: return pattern[1][1];
    }
}

}  // namespace

std::optional<PeriodicSchedule> PeriodicSchedule::Read(const Variant& p, const Variant& d, const Variant& values,
                                                       UnixSeconds submitted, TimeZone zone)
{
    try {
        if (!IsArrayOfAtLeast(p, 3) || p[0].ToString() != "Y") return std::nullopt;
        PeriodicSchedule s(std::move(zone));
        const auto minute = MinuteOfDay(TrimText(p[1].ToString()));
        const Variant& pattern = p[2];
        const Variant& range = p[3];
        // Element 1 of the pattern must exist for every style, since it holds the hour style's
        // interval too.
        if (!minute || !IsArrayOfAtLeast(pattern, 1) || !IsArrayOfAtLeast(range, 1)) return std::nullopt;
        s.minuteOfDay_ = *minute;
        s.style_ = pattern[0].ToInt();
        s.pattern_ = pattern;
        s.startYmd8_ = range[0].ToString();
        if (s.startYmd8_.empty() || !IsValidYmd8(s.startYmd8_)) return std::nullopt;
        if (s.style_ == EveryNHours) {
            const double hours = pattern[1].ToDouble();
            if (!(hours > 0.0 && hours <= MaxHours)) return std::nullopt;
            // Rounded to whole seconds: 1.5 hours gives 5400, and an interval that rounds to 0 is
            // refused.
            s.hourInterval_ = std::llround(hours * 3600.0);
            if (s.hourInterval_ < 1) return std::nullopt;
        } else {
            if (s.style_ < EveryNDays || s.style_ > Monthly) return std::nullopt;
            const auto interval = PositiveCount(IntervalOf(pattern, s.style_), MaxInterval);
            // The first-run rule must find a date from the start, which also checks the pattern's
            // other parameters.
            if (!interval || NextPeriodDate(s.startYmd8_, pattern).empty()) return std::nullopt;
            s.interval_ = *interval;
        }
        switch (range[1].ToInt()) {
        case 0: s.range_ = RangeKind::NoEnd; break;
        case 1: {
            // A count needs element 2 of the range; without it the schedule is refused.
            const auto count = IsArrayOfAtLeast(range, 2) ? PositiveCount(range[2], MaxInterval) : std::nullopt;
            if (!count) return std::nullopt;
            s.range_ = RangeKind::Count;
            s.count_ = *count;
            break;
        }
        case 2:
            if (!IsArrayOfAtLeast(range, 2)) return std::nullopt;
            s.range_ = RangeKind::Until;
            s.endYmd8_ = range[2].ToString();
            if (s.endYmd8_.empty() || !IsValidYmd8(s.endYmd8_)) return std::nullopt;
            break;
        default: return std::nullopt;
        }
        // Kept for the hour style, whose first run is at this instant.
        s.submitted_ = submitted;
        s.rules_ = d;
        s.values_ = values;
        return s;
    } catch (const Exception&) {
        return std::nullopt;  // missing elements, texts where arrays belong
    }
}

std::optional<Variant> PeriodicSchedule::ValuesFor(const std::string& dateYmd8) const
{
    // A job without dynamic date rules runs with its values as submitted.
    if (!rules_.IsArray()) return values_;
    // Elements 1 and 3 are the fields ApplyDynamicDates reads; element 2 is left empty.
    Variant request = VarArrayCreate(1, 3);
    request[1] = values_;
    request[3] = rules_;
    Variant result = ApplyDynamicDates(request, dateYmd8);
    // ApplyDynamicDates signals failure with a non-array value.
    if (!result.IsArray()) return std::nullopt;
    return result;
}

std::optional<PeriodicRun> PeriodicSchedule::RunOnDate(int number, const std::string& dateYmd8) const
{
    const TDateTime date = Ymd8ToDate(dateYmd8);
    if (date.Value == 0.0) return std::nullopt;
    PeriodicRun run;
    run.Number = number;
    run.DateYmd8 = dateYmd8;
    // The minute becomes a fraction of the day (450 / 1440 = 0.3125), and the zone maps that local
    // time to an instant.
    run.Instant = zone_.ToInstant(date + minuteOfDay_ / 1440.0);
    run.Local = zone_.ToLocal(run.Instant);
    // Values are computed before the range check, and a run whose values failed is still a run,
    // with Values empty.
    run.Values = ValuesFor(dateYmd8);
    if (!WithinRange(run)) return std::nullopt;
    return run;
}

std::optional<PeriodicRun> PeriodicSchedule::RunAtInstant(int number, UnixSeconds instant) const
{
    PeriodicRun run;
    run.Number = number;
    run.Instant = instant;
    run.Local = zone_.ToLocal(instant);
    // The date is the local date at the instant, so the dynamic dates of an hourly run follow the
    // zone's calendar.
    run.DateYmd8 = DateToYmd8(DateOf(run.Local));
    if (run.DateYmd8.empty()) return std::nullopt;
    run.Values = ValuesFor(run.DateYmd8);
    if (!WithinRange(run)) return std::nullopt;
    return run;
}

bool PeriodicSchedule::WithinRange(const PeriodicRun& run) const
{
    switch (range_) {
    // A count of 3 allows runs 1 to 3.
    case RangeKind::Count: return run.Number <= count_;
    // Texts of eight digits compare as the dates they name.
    case RangeKind::Until: return run.DateYmd8 <= endYmd8_;
    case RangeKind::NoEnd: break;
    }
    return true;
}

std::string PeriodicSchedule::NextRuleDate(const std::string& dateYmd8) const
{
    switch (style_) {
    case EveryNDays: return DateAddText(Variant(dateYmd8), "D", interval_);
    case EveryNWeeks: return DateAddText(Variant(dateYmd8), "D", 7 * interval_);
    default: {
        // The first-run rule read from the first of the month M months on
        // finds the pattern's day in that month, so the day never drifts.
        const std::string month = DateAddText(Variant(dateYmd8.substr(0, 6) + "01"), "M", interval_);
        if (month.empty()) return {};
        Variant oneMonth = pattern_;
        // The months are already added, so the copy asks the first-run rule with an interval of
        // one.
        oneMonth[1][1] = 1;
        return NextPeriodDate(month, oneMonth);
    }
    }
}

std::optional<PeriodicRun> PeriodicSchedule::First() const
{
    if (style_ == EveryNHours) return RunAtInstant(1, submitted_);
    return RunOnDate(1, NextPeriodDate(startYmd8_, pattern_));
}

std::optional<PeriodicRun> PeriodicSchedule::After(const PeriodicRun& run) const
{
    if (style_ == EveryNHours) return RunAtInstant(run.Number + 1, run.Instant + hourInterval_);
    return RunOnDate(run.Number + 1, NextRuleDate(run.DateYmd8));
}

std::vector<PeriodicRun> PeriodicSchedule::FirstRuns(int count) const
{
    std::vector<PeriodicRun> runs;
    // Stops after Count runs or at the first nullopt; a count below 1 gives no runs.
    for (auto run = First(); run && static_cast<int>(runs.size()) < count; run = After(*run)) runs.push_back(*run);
    return runs;
}

MissedRuns PeriodicSchedule::CatchUp(const PeriodicRun& due, UnixSeconds now) const
{
    // A due run still ahead is not missed: nothing runs now, and it stays the next run.
    if (due.Instant > now) return {std::nullopt, due};
    if (style_ != EveryNHours) {
        PeriodicRun latest = due;
        auto next = After(latest);
        // Calendar runs are walked one at a time; Next ends as the first run after Now, or nullopt
        // once the range has ended.
        for (; next && next->Instant <= now; next = After(latest)) latest = *next;
        return {latest, next};
    }
    // Elapsed-time runs are counted out instead of walked: a downtime may
    // hold very many small intervals. The range can end first.
    const int64_t steps = (now - due.Instant) / hourInterval_;
    auto stepped = [&](int64_t k) {
        // Beyond 100,000,000 steps a run counts as out of range, which keeps Number within int.
        if (k > MaxInterval * int64_t{100}) return std::optional<PeriodicRun>{};
        return RunAtInstant(due.Number + static_cast<int>(k), due.Instant + k * hourInterval_);
    };
    // The search relies on every earlier step of an in-range run being in range too, as both a
    // count and an end date give.
    int64_t low = 0, high = steps;  // the largest k in range lies in [low, high]
    while (low < high) {
        // Rounding up makes Low = Middle always advance, so the loop ends.
        const int64_t middle = low + (high - low + 1) / 2;
        if (stepped(middle)) low = middle;
        else high = middle - 1;
    }
    auto latest = stepped(low);
    // When even Due is out of range, Due itself is the run kept.
    if (!latest) latest = due;
    return {latest, After(*latest)};
}

}  // namespace qvn
