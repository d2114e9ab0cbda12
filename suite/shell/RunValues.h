#pragma once
// The values a shell hands a program form through its run-parameter entry:
// control names and the value each takes. They come from the command line
// (--set NAME=VALUE, the run mode) or from a condition scheme the user saved.
//
// --set values: "A..B" is a selection panel's range, "A,B,C" its list (one
// row per item), a whole number without leading zeros is a number (a combo
// box's item index), "true"/"false" a check box; anything else is text.

#include <string>
#include <utility>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

struct TSchemeRecord;

class TRunValues {
public:
    void Set(const std::string& control, Variant value);
    bool Empty() const { return entries_.empty(); }
    const std::vector<std::pair<std::string, Variant>>& Entries() const { return entries_; }

    // "NAME=VALUE"; raises Exception with the reason for a malformed one.
    void AddAssignment(const std::string& assignment);
    // The job's run mode: "now", "queue" or "at:YYYY-MM-DD HH:MM" (the form's
    // run-mode buttons and run time); raises for anything else.
    void AddRunMode(const std::string& mode);
    // Each entry of the scheme's property list with its value line. Raises
    // when the scheme's value lines cannot be read.
    void AddScheme(const TSchemeRecord& scheme);

    // The run-parameter array: [False, [mode, [True, [names, values]]]],
    // names [[name, name]...] from 0 (the by-name form of the entry).
    Variant RunParameters(int mode) const;

private:
    std::vector<std::pair<std::string, Variant>> entries_;
};

// A --set value read as the legend above says.
Variant RunValueOfText(const std::string& text);

}  // namespace qvn
