#pragma once
// An X server of a program's own: Xvfb on a display number it picks itself
// (a free one, so parallel test programs never meet), stopped when the
// object goes. DISPLAY is set to it for the time.

#include <sys/types.h>

#include <string>

namespace qvn::test {

class XvfbDisplay {
public:
    // Raises std::runtime_error when Xvfb cannot be started.
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace qvn::test
