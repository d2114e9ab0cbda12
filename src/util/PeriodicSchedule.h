#pragma once
// The runs of a periodic job: the first one, each later one from the one
// before, the end of the range, and the condition values of every run. The
// application server, the run preview and the tests all use this one rule
// (docs/periodic-jobs.md).

#include <optional>
#include <string>
#include <vector>

#include "platform/Variant.h"
#include "util/TimeZone.h"

namespace qvn {

struct PeriodicRun {
    int Number = 0;            // 1 for the first run
    std::string DateYmd8;      // the rule's date of the run: the base of its dynamic dates
    TDateTime Local;           // local date and time the run starts
    UnixSeconds Instant = 0;
    // The condition values of this run; nullopt when the dynamic date rules
    // could not be applied to the submitted values.
    std::optional<Variant> Values;
};

// What a server that was down does with a job whose run time passed.
struct MissedRuns {
    std::optional<PeriodicRun> RunNow;  // the latest missed run, run once
    std::optional<PeriodicRun> Next;    // the first run of the rule after the present
};

class PeriodicSchedule {
public:
    // P = ["Y", "HH:MM", cycle pattern, cycle range] and D (the dynamic date
    // rules, [n, rule 1..n]) as a periodic job carries them, the values as
    // submitted and the submission instant. Nullopt when P is not a periodic
    // schedule this rule can run (unknown style, interval below one, bad run
    // time, start or end date, repetition count below one).
    static std::optional<PeriodicSchedule> Read(const Variant& p, const Variant& d, const Variant& values,
                                                UnixSeconds submitted, TimeZone zone);

    // Nullopt when the range ends before the first run.
    std::optional<PeriodicRun> First() const;
    // The run after the given one; nullopt when the range has ended.
    std::optional<PeriodicRun> After(const PeriodicRun& run) const;
    // Up to Count runs from the first.
    std::vector<PeriodicRun> FirstRuns(int count) const;
    // The due run's time has passed at Now: the latest run of the rule not
    // after Now (from Due on) runs once, and the rule goes on after Now.
    MissedRuns CatchUp(const PeriodicRun& due, UnixSeconds now) const;

    // The submitted values with every dynamic date rule applied afresh for a
    // run on DateYmd8; nullopt when a rule cannot be applied.
    std::optional<Variant> ValuesFor(const std::string& dateYmd8) const;

    const TimeZone& Zone() const { return zone_; }

private:
    enum class RangeKind { NoEnd, Count, Until };
    PeriodicSchedule(TimeZone zone) : zone_(std::move(zone)) {}

    std::optional<PeriodicRun> RunOnDate(int number, const std::string& dateYmd8) const;
    std::optional<PeriodicRun> RunAtInstant(int number, UnixSeconds instant) const;
    std::string NextRuleDate(const std::string& dateYmd8) const;
    bool WithinRange(const PeriodicRun& run) const;

    TimeZone zone_;
    int style_ = 0;
    Variant pattern_;
    int interval_ = 1;                     // days, weeks or months
    int64_t hourInterval_ = 0;  // every N hours
    int minuteOfDay_ = 0;
    std::string startYmd8_;
    UnixSeconds submitted_{};
    RangeKind range_ = RangeKind::NoEnd;
    int count_ = 0;
    std::string endYmd8_;
    Variant rules_;
    Variant values_;
};

}  // namespace qvn
