// Property access by path on a small form, as language files, server field
// settings and late-bound callers do it. Each input line is
//   path=value      assign the text
//   path=#number    assign an integer (64-bit, any value)
//   path=!          assign true
//   path            read the property
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SmallForm.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "vcl/PropAccess.h"

using namespace qvn;

namespace {

Variant ValueOf(std::string_view text)
{
    if (text == "!") return Variant(true);
    int64_t number = 0;
    if (!text.empty() && text[0] == '#' && TryStrToInt64(text.substr(1), number)) return Variant(number);
    return Variant(std::string(text));
}

void RunLine(TForm* form, std::string_view line)
{
    const size_t eq = line.find('=');
    try {
        if (eq == std::string_view::npos) {
            GetPropValue(form, line);
        } else {
            SetPropPath(form, line.substr(0, eq), ValueOf(line.substr(eq + 1)));
        }
    } catch (const Exception&) {
        // Unknown properties and values of the wrong kind are the system's documented errors.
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
    TForm* form = fuzz::NewSmallForm();
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        RunLine(form, rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    fuzz::FreeSmallForm(form);
    return 0;
}
