#pragma once
// Waiting for what other threads and processes do, without measuring time,
// and finding the processes a test started by the file they run.

#include <functional>
#include <string>

namespace qvn::test {

// Polls the condition until it holds, up to a generous bound (a minute): true
// when it held. Never a measured time: a slow machine only waits longer.
bool Eventually(const std::function<bool()>& condition);

// A running process's command line names the file.
bool AnyProcessNames(const std::string& file);

// Kills (SIGKILL) every process whose command line names the file; how many.
int KillProcessesNaming(const std::string& file);

}  // namespace qvn::test
