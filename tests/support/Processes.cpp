#include "support/Processes.h"

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace qvn::test {

namespace {

// Calls back with each process (number and command line).
template <typename F> void ForEachProcess(F&& visit)
{
    // Each numeric directory under /proc is a process; its cmdline file holds the arguments
    // separated by NUL bytes.
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Names with any non-digit, such as "self", are not processes and are skipped.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        // A process that ended meanwhile yields an empty command line, which matches nothing; a
        // match may fall in any argument.
        const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        visit(std::stoi(name), cmdline);
    }
}

}  // namespace

bool Eventually(const std::function<bool()>& condition)
{
    // 6000 checks 10 ms apart make about 60 seconds of sleeping, then one final check.
    for (int i = 0; i < 6000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

bool AnyProcessNames(const std::string& file)
{
    bool found = false;
    ForEachProcess([&](int, const std::string& cmdline) { found = found || cmdline.find(file) != std::string::npos; });
    return found;
}

int KillProcessesNaming(const std::string& file)
{
    int killed = 0;
    ForEachProcess([&](int pid, const std::string& cmdline) {
        // Counts only the processes kill succeeded on, the calling process included if its command
        // line names the file.
        if (cmdline.find(file) != std::string::npos && kill(pid, SIGKILL) == 0) ++killed;
    });
    return killed;
}

}  // namespace qvn::test
