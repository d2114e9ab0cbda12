#include "TerminalText.h"

#include <langinfo.h>

#include <clocale>
#include <optional>

#include "platform/CodePage.h"

namespace qvn {

namespace {

constexpr int kAscii = 20127;

std::string Convert(std::string_view text, int from, int to)
{
    if (from == to) return std::string(text);
    std::optional<WideString> wide = ToWide(text, from);
    if (!wide) return std::string(text);
    std::optional<AnsiString> converted = FromWide(*wide, to);
    return converted ? *converted : std::string(text);
}

}  // namespace

TTerminalText::TTerminalText(int terminalCodePage) : terminal_(terminalCodePage) {}

std::string TTerminalText::Out(std::string_view processText) const
{
    return Convert(processText, ProcessCodePage(), terminal_);
}

std::string TTerminalText::In(std::string_view terminalText) const
{
    return Convert(terminalText, terminal_, ProcessCodePage());
}

int TTerminalText::TerminalCodePage()
{
    // Only the character type is taken from the environment; numbers and
    // dates keep the "C" rules the suite's formats expect.
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = previous != nullptr ? previous : "C";
    int codePage = CP_UTF8;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        // The "C" locale's ASCII says nothing about the terminal; today's
        // terminals speak UTF-8 then.
        const int named = CodePageFromCharsetName(nl_langinfo(CODESET));
        if (named != 0 && named != kAscii && IsCodePageSupported(named)) codePage = named;
    }
    std::setlocale(LC_CTYPE, kept.c_str());
    return codePage;
}

}  // namespace qvn
