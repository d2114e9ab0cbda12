#include "platform/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qvn {
namespace {

TEST(ScopeExitTest, TheActionRunsHoweverTheScopeIsLeft)
{
    bool updating = true;
    { const ScopeExit done([&] { updating = false; }); }
    EXPECT_FALSE(updating);

    updating = true;
    EXPECT_THROW(
        {
            const ScopeExit done([&] { updating = false; });
            throw std::runtime_error("body");
        },
        std::runtime_error);
    EXPECT_FALSE(updating);
}

// EndUpdate fires change handlers, which may raise: on a normal exit the
// caller sees that; when the body raised first, the body's exception (the
// cause) reaches the caller and the action has still run.
TEST(ScopeExitTest, TheCauseWinsOverAnExceptionOfTheAction)
{
    const auto run = [](bool bodyThrows) -> std::string {
        try {
            const ScopeExit endUpdate([] { throw std::runtime_error("handler"); });
            if (bodyThrows) throw std::runtime_error("body");
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "none";
    };
    EXPECT_EQ(run(false), "handler");
    EXPECT_EQ(run(true), "body");
}

}  // namespace
}  // namespace qvn
