// qvshell: the desktop shell of the suite on Linux. See docs/shell.md.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "ShellCommands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    qvn::TShellIo io{std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) != 0,
                     qvn::TTerminalText(qvn::TTerminalText::TerminalCodePage())};
    return qvn::RunShellCommand(args, io);
}
