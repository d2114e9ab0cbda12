#pragma once
// The user's data restriction as the program form sends it (the packed text
// of its rights answer: name, count and items separated by character 3). A
// restriction names the master table it applies to; there the user may see
// and pick only the rows whose key (first cell) is one of its items. A
// restriction without a name or without items restricts nothing.

#include <string>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

class TDataLimit {
public:
    TDataLimit() = default;
    // Any text reads: one that is not in the packed form restricts nothing.
    static TDataLimit Parse(const std::string& packed);

    bool Restricts(const std::string& table) const;
    // Whether a key of the table may be seen.
    bool Allows(const std::string& table, const std::string& key) const;
    // The rows of the table the user may see, in their order.
    std::vector<Variant> Filter(const std::string& table, std::vector<Variant> rows) const;

private:
    std::string table_;
    std::vector<std::string> keys_;
};

// The key of a row: its first cell as text ("" when it has none).
std::string RowKey(const Variant& row);

}  // namespace qvn
