// Edit masks (from forms and server field definitions) and the texts of string
// lists (Text, CommaText, name=value lines) from outside. A list written as
// CommaText (or, without line breaks in its lines, as Text) reads back as the
// same list. The input is either
//   M<0|1><mask>   then the text to put through the mask (1: with literals)
//   S<name>        then the text of a list
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "InputLines.h"
#include "platform/Exceptions.h"
#include "vcl/EditMask.h"
#include "vcl/Strings.h"

using namespace qvn;

namespace {

void RunMask(std::string_view header, std::string_view text)
{
    const bool withLiterals = !header.empty() && header[0] == '1';
    const TEditMask mask(header.empty() ? header : header.substr(1));
    mask.BlankEditText();
    const std::string edit = mask.FormatText(text, withLiterals);
    mask.ReportedText(edit);
    mask.DataText(edit);
    mask.ReportedText(text);
    mask.DataText(text);
    int errorPos = 0;
    mask.Validate(edit, errorPos);
    mask.Validate(text, errorPos);
}

void RequireSameLines(const TStrings& written, const TStrings& read, const char* how)
{
    if (written.Equals(read)) return;
    fprintf(stderr, "a list of %d lines written as %s reads back as %d lines\n", written.Count(), how, read.Count());
    abort();
}

void RoundTrip(const TStrings& list)
{
    TStringList read;
    read.SetCommaText(list.CommaText());
    RequireSameLines(list, read, "CommaText");
}

// For lists without line breaks inside their lines.
void TextRoundTrip(const TStrings& list)
{
    TStringList read;
    read.SetText(list.Text());
    RequireSameLines(list, read, "Text");
}

void RunStrings(std::string_view name, std::string_view text)
{
    TStringList fromComma;
    fromComma.SetCommaText(text);
    RoundTrip(fromComma);

    TStringList lines;
    lines.SetText(text);
    TextRoundTrip(lines);
    RoundTrip(lines);

    lines.Values(name);
    lines.IndexOfName(name);
    for (int i = 0; i < lines.Count(); ++i) lines.Names(i);
    lines.SetValues(name, "value");
    lines.SetValues(name, "");
    lines.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::InputLines in(data, size);
    const std::string_view header = in.Line();
    const std::string_view text = in.Rest();
    try {
        if (!header.empty() && header[0] == 'M') RunMask(header.substr(1), text);
        else RunStrings(header.empty() ? header : header.substr(1), text);
    } catch (const Exception&) {
        // The system's own errors (EStringListError and the like) are documented results.
    }
    return 0;
}
