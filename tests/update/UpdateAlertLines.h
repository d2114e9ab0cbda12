#pragma once
// The last line of the downloader's alert log, without its line end.

#include <fstream>
#include <string>

#include "update/UpdateLog.h"

namespace qvn::test {

inline std::string LastUpdateAlertLine()
{
    std::ifstream in(UpdateAlertLogFileName());
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    if (!last.empty() && last.back() == '\r') last.pop_back();
    return last;
}

}  // namespace qvn::test
