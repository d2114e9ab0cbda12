// Format with a template from outside (server texts, language files) and
// arguments of every kind, as callers pass them. The input is the template on
// the first line, then one argument a line, its kind first:
//   i-5  u18446744073709551615  f1.5  sText  p4096
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "InputLines.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

using namespace qvn;

namespace {

FormatArg ArgOf(std::string_view line)
{
    const char kind = line.empty() ? 's' : line[0];
    const std::string_view value = line.empty() ? line : line.substr(1);
    int64_t i = 0;
    double d = 0;
    switch (kind) {
    case 'i': TryStrToInt64(value, i); return FormatArg(static_cast<long long>(i));
    case 'u': TryStrToInt64(value, i); return FormatArg(static_cast<unsigned long long>(i));
    case 'f': TryStrToFloat(value, d); return FormatArg(d);
    case 'p': TryStrToInt64(value, i); return FormatArg(reinterpret_cast<const void*>(static_cast<uintptr_t>(i)));
    default: return FormatArg(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QVN_ACP", "936", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputLines in(data, size);
    const std::string_view templateText = in.Line();
    std::vector<FormatArg> args;
    for (std::string_view line = in.Line(); !line.empty() && args.size() < 16; line = in.Line()) args.push_back(ArgOf(line));
    try {
        Format(templateText, args);
    } catch (const EConvertError&) {
        // A template that does not fit its arguments is the documented error.
    }
    int i = 0;
    int64_t i64 = 0;
    double d = 0;
    if (TryStrToInt64(templateText, i64)) {
        IntToStr(i64);
        IntToHex(static_cast<uint64_t>(i64), static_cast<int>(i64 % 40));
    }
    if (TryStrToFloat(templateText, d)) FloatToStr(d);
    TryStrToInt(templateText, i);
    StrToIntDef(templateText, 0);
    return 0;
}
