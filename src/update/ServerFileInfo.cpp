#include "update/ServerFileInfo.h"

#include "util/Fields.h"

namespace qvn {
namespace {

// The text between Open and Close; empty when Open is missing, or when Close
// does not follow it (CutField would hand over the whole rest instead).
std::string ValueBetween(std::string_view info, std::string_view open, std::string_view close, bool& found)
{
    std::string rest(info);
    std::string head;
    if (rest.find(open) == std::string::npos) return {};
    found = true;
    CutField(rest, open, head);
    if (rest.find(close) == std::string::npos) return {};
    std::string value;
    CutField(rest, close, value);
    return value;
}

std::string Value(std::string_view info, std::string_view name)
{
    bool found = false;
    const std::string n(name);
    std::string tagged = ValueBetween(info, "<" + n + ">", "</" + n + ">", found);
    if (found) return tagged;
    return ValueBetween(info, n + " = '", "'", found);
}

}  // namespace

TServerFileInfo ParseServerFileInfo(std::string_view info) { return {Value(info, "Modify"), Value(info, "Path")}; }

std::string RemoteFolderOf(std::string_view fullPath)
{
    const size_t pos = fullPath.find_last_of("\\/:");
    return pos == std::string_view::npos ? std::string() : std::string(fullPath.substr(0, pos + 1));
}

}  // namespace qvn
