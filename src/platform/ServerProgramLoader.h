#pragma once
// Runs one job through a program's server-side library: loads the library by
// path, creates its controller through the export, executes the job array,
// reads the result text, and always frees the controller before unloading the
// library (also when the export is missing or the job raised). The program
// form's in-process run and the application server's workers share it.

#include <string>

#include "platform/Strings.h"
#include "platform/Variant.h"

namespace qvn {

enum class ServerRunOutcome {
    Succeeded,     // Execute returned
    NotLoaded,     // the library is missing or would not load
    NoExport,      // the library lacks GetSvrController
    NoController,  // the export raised or answered no controller
    Raised,        // Execute raised
};

struct ServerRunResult {
    ServerRunOutcome Outcome = ServerRunOutcome::NotLoaded;
    // Why it failed: the loader's reason, or the message Execute raised with
    // (process code page). Empty on success.
    std::string ErrorText;
    // The controller's result or error text, read after every run that had a controller.
    WideString ResultText;

    bool Succeeded() const { return Outcome == ServerRunOutcome::Succeeded; }
};

class ServerProgramLoader {
public:
    // The job reaches Execute as an OLE variant (8-bit texts widened). Never raises.
    static ServerRunResult Run(const std::string& libraryPath, const Variant& job);
};

}  // namespace qvn
