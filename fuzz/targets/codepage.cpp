// Code-page conversions of texts from outside (server data, files in a
// declared encoding) in both directions and both modes. A wide text must
// always hold valid UTF-8, whatever the bytes were. The input is a first line
//   <code page>[ S]     (S: strict mode)
//   V<code page>        (the rest is a variant, see VariantText.h)
// and then the bytes to convert.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "InputLines.h"
#include "Utf8.h"
#include "VariantText.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "util/CodePageText.h"

using namespace qvn;

namespace {

void RequireValidUtf8(const std::string& text, const char* what)
{
    if (fuzz::IsValidUtf8(text)) return;
    fprintf(stderr, "%s holds invalid UTF-8\n", what);
    abort();
}

void RequireValidWide(const std::optional<WideString>& text, const char* what)
{
    if (text) RequireValidUtf8(text->Utf8(), what);
}

void ConvertText(std::string_view header, const std::string& bytes)
{
    const int codePage = fuzz::LeadingInt(header);
    const ConvertMode mode = header.find('S') != std::string_view::npos ? ConvertMode::Strict : ConvertMode::Replace;
    const std::optional<WideString> wide = ToWide(bytes, codePage, mode);
    RequireValidWide(wide, "ToWide");
    if (wide) FromWide(*wide, codePage, mode);
    const WideString valid = WideString::FromUtf8(fuzz::MakeValidUtf8(bytes));
    FromWide(valid, codePage, mode);
    RequireValidWide(CodePageToWide(bytes, codePage), "CodePageToWide");
    WideToCodePage(valid, codePage);
    RequireValidWide(AnsiToWide(bytes), "AnsiToWide");
    WideToAnsi(valid);
    RequireValidUtf8(AnsiToUtf8(bytes), "AnsiToUtf8");
    CodePageFromCharsetName(bytes);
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
    const std::string_view header = in.Line();
    try {
        if (!header.empty() && header[0] == 'V') {
            const int codePage = fuzz::LeadingInt(header.substr(1));
            const Variant value = fuzz::VariantFromText(in.Rest());
            VarFromCodePage(VarToCodePage(value, codePage), codePage);
            VarFromCodePage(value, codePage);
        } else {
            ConvertText(header, std::string(in.Rest()));
        }
    } catch (const Exception&) {
        // Conversions report failures by their results; an error of the system's own kind is still no crash.
    }
    return 0;
}
