/*
 * Turns variant parameters into UTF-8 text for a database engine, and an engine's UTF-8 message
 * into 8-bit text.
 */
#include "db/DbText.h"

#include <cstdio>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"

namespace qvn {

std::optional<std::string> ParamUtf8(const Variant& value, std::string_view name)
{
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
        // No text at all stands for Empty and Null alike.
        return std::nullopt;
    case VarType::Boolean:
        return std::string(value.ToBool() ? "true" : "false");
    case VarType::Integer:
    case VarType::Int64:
        return std::to_string(value.ToInt64());
    case VarType::Double: {
        char buf[32];
        // Seventeen significant digits are enough for the text to read back as the same double.
        std::snprintf(buf, sizeof buf, "%.17g", value.ToDouble());
        return std::string(buf);
    }
    case VarType::Date:
        return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value.ToDate());
    case VarType::String:
        // 8-bit text goes through the code page conversion to wide text before becoming UTF-8.
        return AnsiToWide(value.AnsiRef()).Utf8();
    case VarType::OleStr:
        return value.WideRef().Utf8();
    case VarType::Dispatch:
    case VarType::Array:
        break;
    }
    throw EDatabaseError("Parameter '" + std::string(name) + "' has a type a database cannot store: " +
                         VarTypeName(value.Type()));
}

AnsiString EngineMessage(std::string_view utf8)
{
    while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.remove_suffix(1);
    return WideToAnsi(WideString::FromUtf8(utf8));
}

}  // namespace qvn
