#pragma once
// The message texts of the suite that its programs name by type letter and
// code, in code page 936 (Simplified Chinese) and 437 (English). Placeholders
// follow the format of the message service ("%s", "%d").

#include <vector>

#include "platform/Strings.h"

namespace qvn {

struct TSuiteMessage {
    const char* Type;
    const char* Code;
    WideString Chinese;
    WideString English;
};

const std::vector<TSuiteMessage>& SuiteMessages();

}  // namespace qvn
