#pragma once
// One control's value as a condition scheme keeps it: a line of text per
// "component.property" entry of the scheme's property list, and the way
// back from that line into the control. Dates are kept as "yyyymmdd" (moved
// by the field's date rule when it has one), year-months as "yyyymm", so a
// scheme reads the same whatever date format the user has.

#include <string>
#include <string_view>
#include <vector>

namespace qvn {

class TComponent;
class TStrings;

// One entry of a property list; Valid when both parts are there.
struct TSchemeEntry {
    std::string Component;
    std::string Property;
    bool Valid = false;
};

// The entries of a property list ("ed01.text;cbo03.itemindex;"): pieces cut
// at ";" and trimmed, each split at its first "."; an empty piece is an
// entry too (an invalid one), the piece after the last ";" only when it is
// not empty.
std::vector<TSchemeEntry> SchemeEntries(std::string_view props);

// Walks a value text line by line (lines end with CR LF; the last one may
// lack it) without copying the rest of the text at each step.
class TSchemeLineReader {
public:
    explicit TSchemeLineReader(std::string_view text) : rest_(text) {}
    // False once the text has no line left.
    bool Next(std::string& line);

private:
    std::string_view rest_;
    bool done_ = false;
};

// What the form knows about its date fields when it writes or reads lines.
struct TSchemeDates {
    int Kind = 1;                // date format kind 1 to 5
    std::string Separator = "/";
    std::string_view DateFields;       // comma-separated control names
    std::string_view YearMonthFields;
    const TStrings* Rules = nullptr;   // dynamic date rules, one per date field (may be nullptr)
};

// The line of one entry; empty for a control that is not there, a property
// it does not have (a combo box answers its item index) or of a kind that
// keeps no value.
std::string SchemeValueLine(const TComponent* component, std::string_view property, const TSchemeDates& dates);

// The date value of a date field: its storage date, moved by its rule when
// the rule asks for it; for a range panel begin and end joined by character 3.
std::string DynamicDateValue(const TComponent* component, const TSchemeDates& dates);

enum class TLineApplied {
    Value,    // a property took the line
    Panel,    // a selection panel took it
    Nothing,  // the component keeps no value under that property
};

// Writes a line into the component. A line the control cannot take (no
// number where a number belongs, an unknown enumeration name, no date, an
// unreadable panel value) raises, and the control keeps what it had.
TLineApplied ApplySchemeValueLine(TComponent* component, std::string_view property, const std::string& line,
                                  const TSchemeDates& dates);

}  // namespace qvn
