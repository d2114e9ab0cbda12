#pragma once
// Runs one job through its server program library in a process of its own
// (the run program, qvjobrun), so that a library that crashes, hangs or
// corrupts memory cannot take the server with it. The run is killed when it
// outlives the run limit, and it dies with the worker that started it.

#include <functional>
#include <string>
#include <vector>

#include "JobSetup.h"
#include "platform/Variant.h"

namespace qvn {

struct TRunOutcome {
    bool Succeeded = false;
    // The library's result text on success; on failure the reason, followed
    // by the library's result text when it gave one.
    std::string Text;
    // The run did not reach its end: it was stopped because its worker could
    // no longer keep the job (its lease) or its server stops.
    bool Stopped = false;
};

// Asked while a run goes on; false stops it.
using TKeepRunning = std::function<bool()>;

// "<folder>/<ProgramID>S.so" of the first folder that has it; empty when none has.
std::string LocateServerLibrary(const std::vector<std::string>& folders, const std::string& programID);

class TJobRunner {
public:
    explicit TJobRunner(const TJobSetup& setup) : setup_(setup) {}
    // Never raises: every failure is an outcome with its reason.
    TRunOutcome Run(const std::string& programID, const Variant& jobArray, const TKeepRunning& keepRunning = {}) const;

private:
    TRunOutcome RunLibrary(const std::string& libraryPath, const Variant& jobArray, int runLimitMs,
                           const TKeepRunning& keepRunning) const;
    const TJobSetup& setup_;
};

// What the run program answers through its result channel.
std::string EncodeRunResult(bool succeeded, const std::string& errorText, const WideString& resultText);

}  // namespace qvn
