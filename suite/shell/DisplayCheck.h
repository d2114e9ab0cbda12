#pragma once
// Whether a window can be shown: the window toolkit ends the process when
// its display cannot be reached, so the shell looks before it hands a form
// over, and says what is wrong instead.

#include <string>

namespace qvn {

// "" when a window can be shown; else why not, in one sentence.
// displayName: $DISPLAY; platform: $QT_QPA_PLATFORM (a platform chosen by
// name, such as "offscreen", is taken as it is).
std::string DisplayProblem(const std::string& displayName, const std::string& platform);

}  // namespace qvn
