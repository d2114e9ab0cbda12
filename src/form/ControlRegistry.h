#pragma once
// What the program form keeps about the controls it watches: the lists of
// control names (required, date and year-month fields), the handlers the
// controls had before the form spliced its checks in, and the colours the
// controls had at start-up.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Colors.h"
#include "vcl/Event.h"

namespace qvn {

// The trimmed entries of a comma-separated name list (empty ones left out).
std::vector<std::string> NameEntries(std::string_view list);
// Whether a whole entry of the list is name ("ed0" is no entry of "ed01"),
// without regard to case, as component names compare.
bool ListHasName(std::string_view list, std::string_view name);

// One entry of a required-field list: "name;flag;part".
struct TRequiredEntry {
    std::string Name;
    // "N" or a number other than -1 colours the control without enforcing it.
    bool Enforced = true;
    // Selection panels: 0 all parts, 1 begin edit, 2 end edit, 3 item list.
    int Part = 0;
};
std::vector<TRequiredEntry> ParseRequiredFields(std::string_view list);

// The handlers controls had before the form put its own in, by
// "name.OnEvent". The first save of a key is the original and stays: saving
// again (the form's own handler by then) never replaces it, so a check can
// never end up calling itself. "No handler" is saved like any other.
class THandlerStore {
public:
    // False when the key is saved already (the control is hooked).
    bool Save(const std::string& key, const TNotifyEvent& handler);
    const TNotifyEvent* Find(const std::string& key) const;
    // Removes the saved handler and hands it back for restoring.
    std::optional<TNotifyEvent> Take(const std::string& key);
    bool Empty() const { return handlers_.empty(); }

private:
    std::map<std::string, TNotifyEvent> handlers_;
};

// The colours of the controls at start-up, by "name" or, for the parts of a
// selection panel, "name.edBegin", "name.edFinal" and "name.ListBox".
class TColorRecord {
public:
    // Keeps the first colour recorded under a name.
    void Record(const std::string& name, TColor color);
    std::optional<TColor> Find(const std::string& name) const;
    // name=value lines, colours as decimal integers, in name order.
    std::vector<std::string> Lines() const;
    bool Empty() const { return colors_.empty(); }

private:
    std::map<std::string, TColor> colors_;
};

}  // namespace qvn
