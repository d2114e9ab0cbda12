#pragma once
// An error box that no test scripted is a failure of the test that showed it:
// the headless host would answer it silently and the error would pass unseen.
// A test that means to show one says so (Robot::ExpectErrorDialog, or any
// scripted answer).

namespace qvn::test {

// Installs the watch on the headless dialog host for the whole test run.
void FailOnUnscriptedErrorDialogs();

}  // namespace qvn::test
