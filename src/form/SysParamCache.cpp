/*
 * Keeps system parameter name/value pairs from a two-dimensional answer, keyed by upper-cased name
 * so Get finds them regardless of case.
 */
#include "form/SysParamCache.h"

#include "platform/AsciiText.h"

namespace qvn {
namespace {

std::string Key(std::string_view name) { return UpperCaseAscii(name); }

}  // namespace

bool TSysParamCache::Load(const Variant& answer)
{
    values_.clear();
    if (!answer.IsArray() || answer.DimCount() != 2) return false;
    try {
        const int first = answer.LowBound(1);
        // The two rows used are the first two from the low bound, whatever that bound is.
        if (answer.HighBound(1) < first + 1) return false;
        for (int i = answer.LowBound(2); i <= answer.HighBound(2); ++i)
            values_[Key(answer(first, i).ToString())] = answer(first + 1, i).ToString();
        return true;
    } catch (const std::exception&) {
        // A failure midway drops what was already loaded.
        values_.clear();
        return false;
    }
}

std::string TSysParamCache::Get(std::string_view name) const
{
    const auto it = values_.find(Key(name));
    return it != values_.end() ? it->second : std::string();
}

}  // namespace qvn
