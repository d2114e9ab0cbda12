/*
 * Fails the running test, quoting its text, whenever the headless host shows an error box no test
 * scripted.
 */
#include "support/UnseenErrors.h"

#include <gtest/gtest.h>

#include "vcl/HeadlessDialogHost.h"

namespace qvn::test {

void FailOnUnscriptedErrorDialogs()
{
    HeadlessDialogHost().WatchUnscriptedErrors([](const TShownDialog& dialog) {
        ADD_FAILURE() << "An error dialog nobody expected was shown: \"" << dialog.Text << "\"";
    });
}

}  // namespace qvn::test
