#pragma once
// Statements are written with named parameters (":NAME"); each engine gets
// the text with its own markers and the order in which the names are bound.
// Markers are not looked for inside quoted texts, quoted names or comments,
// and "::" (a type cast) is left alone.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Variant.h"

namespace qvn {

// Numbered markers, one number per distinct name (a repeated name reuses it).
enum class TMarkerStyle {
    Question,  // ?1, ?2, ...
    Dollar,    // $1, $2, ...
};

struct TParsedSql {
    std::string Text;
    // Distinct names in the order of their numbers.
    std::vector<std::string> Names;
};

TParsedSql ParseNamedParams(std::string_view sql, TMarkerStyle style);

// Parameter values by name; names compare without regard to case.
class TDbParams {
public:
    TDbParams() = default;
    TDbParams(std::initializer_list<std::pair<std::string, Variant>> values);
    TDbParams& Set(std::string_view name, Variant value);
    // Raises EDatabaseError naming the parameter when it has no value.
    const Variant& Get(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Variant>> values_;
};

}  // namespace qvn
