// The window system of this test program: an X server of its own and one
// Qt application over it, for the whole run.

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/XvfbDisplay.h"

namespace qvn::test {
namespace {

class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        display_ = std::make_unique<XvfbDisplay>();
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override
    {
        app_.reset();
        display_.reset();
    }

private:
    int argc_ = 1;
    char name_[9] = "test_gui";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<XvfbDisplay> display_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment);

}  // namespace
}  // namespace qvn::test
