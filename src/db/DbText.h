#pragma once
// Texts between the engines (UTF-8) and the system (process code page):
// parameter values as the engines take them, and engine messages as the
// system's exceptions carry them.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace qvn {

// A parameter value as UTF-8 text (8-bit texts are read in the process code
// page; Boolean as "true"/"false", dates as "yyyy-mm-dd hh:nn:ss.zzz");
// nothing for Null and Empty. EDatabaseError naming the parameter for arrays
// and objects.
std::optional<std::string> ParamUtf8(const Variant& value, std::string_view name);

// An engine's UTF-8 message in the process code page, without trailing line breaks.
AnsiString EngineMessage(std::string_view utf8);

}  // namespace qvn
