#pragma once
// The message code strings a program form records and shows: a type letter,
// a code and up to ten arguments joined by ";" ("E;000038", "I;-000004;x").
// The text of a code is the server's; this reads the string, picks the
// dialog for the type letter and fills the text's placeholders.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/Variant.h"
#include "vcl/MessageDialog.h"

namespace qvn {

inline constexpr int kMessageArgSlots = 10;

struct TMessageCode {
    std::string Type;
    std::string Code;  // without the sign of a code that is not shown
    bool Show = false;
    std::array<std::string, kMessageArgSlots> Args;
};

// A code is shown when it reads as a number above 0. Only a leading "-" is
// removed from a code that is not shown ("000000" stays as it is). Arguments
// past the ninth stay together in the tenth slot: a server text appended to
// "E;000030;" may hold ";" of its own.
TMessageCode ParseMessageCode(std::string_view text);

// The dialog kind of a type letter: C, D, W warning; E error; I information;
// Q confirmation; any other custom.
TMsgDlgType MessageDialogKind(std::string_view type);
// The buttons of a message shown at once: C, W, Q OK and Cancel; D Yes, No
// and Cancel; any other OK.
TMsgDlgButtons MessageDialogButtons(std::string_view type);

// The template filled with the arguments (extra ones unused). A template the
// arguments do not fit gives the template, a carriage return and each
// argument followed by ";".
std::string FormatMessageText(const std::string& templ, std::span<const Variant> args);

}  // namespace qvn
