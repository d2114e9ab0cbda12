#pragma once
// The edge between the process code page and the terminal: texts of the
// suite (8-bit, process code page) go out in the terminal's encoding, and
// what a person types comes back in the process code page.

#include <string>
#include <string_view>

namespace qvn {

class TTerminalText {
public:
    // terminalCodePage: the Windows number of the terminal's encoding
    // (65001 for UTF-8); see TerminalCodePage().
    explicit TTerminalText(int terminalCodePage);

    std::string Out(std::string_view processText) const;
    std::string In(std::string_view terminalText) const;

    // The encoding of the locale the shell runs under (LC_ALL, LC_CTYPE,
    // LANG); UTF-8 when it names none we know.
    static int TerminalCodePage();

private:
    int terminal_;
};

}  // namespace qvn
