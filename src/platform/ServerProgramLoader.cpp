#include "platform/ServerProgramLoader.h"

#include <exception>
#include <memory>

#include "VKLB58C/ServerController.h"
#include "platform/DynamicLibrary.h"
#include "platform/OleVariant.h"

namespace qvn {
namespace {

// A bare file name would be searched along the loader's path instead of taken
// from the folder the caller located it in.
std::string AsPath(const std::string& libraryPath)
{
    return libraryPath.find('/') == std::string::npos ? "./" + libraryPath : libraryPath;
}

std::string MessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception in the server program";
    }
}

// Runs the job on a controller the caller owns; GetResultText is read whether
// Execute succeeded or not.
void ExecuteOn(ServerController& controller, const Variant& job, ServerRunResult& result)
{
    try {
        controller.Execute(ToOleVariant(job));
        result.Outcome = ServerRunOutcome::Succeeded;
    } catch (...) {
        result.Outcome = ServerRunOutcome::Raised;
        result.ErrorText = MessageOf(std::current_exception());
    }
    try {
        controller.GetResultText(result.ResultText);
    } catch (...) {
        result.ResultText = WideString();
    }
}

}  // namespace

ServerRunResult ServerProgramLoader::Run(const std::string& libraryPath, const Variant& job)
{
    ServerRunResult result;
    DynamicLibrary library;
    if (libraryPath.empty() || !library.Open(AsPath(libraryPath))) {
        result.Outcome = ServerRunOutcome::NotLoaded;
        result.ErrorText = libraryPath.empty() ? "No server program file" : library.LastError();
        return result;
    }
    const auto create = library.Function<GetSvrControllerFunc>(kServerControllerExport);
    if (!create) {
        result.Outcome = ServerRunOutcome::NoExport;
        result.ErrorText = library.LastError();
        return result;  // the library unloads with `library`
    }
    {
        // Declared inside the library's lifetime: the controller's code lives
        // in the library, so it is freed before the library goes.
        std::unique_ptr<ServerController> controller;
        try {
            controller.reset(create());
        } catch (...) {
            result.Outcome = ServerRunOutcome::NoController;
            result.ErrorText = MessageOf(std::current_exception());
            return result;
        }
        if (!controller) {
            result.Outcome = ServerRunOutcome::NoController;
            result.ErrorText = "The server program created no controller";
            return result;
        }
        ExecuteOn(*controller, job, result);
    }
    library.Close();
    return result;
}

}  // namespace qvn
