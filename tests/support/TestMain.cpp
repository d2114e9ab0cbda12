#include <gtest/gtest.h>

#include <cstdlib>

#include "support/UnseenErrors.h"

int main(int argc, char** argv)
{
    // Tests run with a fixed process code page whatever the machine's locale.
    setenv("QVN_ACP", "936", 1);
    ::testing::InitGoogleTest(&argc, argv);
    qvn::test::FailOnUnscriptedErrorDialogs();
    return RUN_ALL_TESTS();
}
