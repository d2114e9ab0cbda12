#ifndef QVN_BASIC_EDITION
#include "dialogs/WebService.h"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/DateTime.h"
#include "platform/DynamicLibrary.h"
#include "platform/OsUtils.h"
#include "platform/ScopeExit.h"
#include "util/SystemPaths.h"
#include "vcl/MessageDialog.h"

namespace qvn {
namespace {

// The library's function: the four texts, the time limit, and the reason of a
// failure (NUL-terminated, cut to its size); 0 on success.
using CallWebServiceFn = int (*)(const char* address, const char* method, const char* request, const char* answerFile,
                                 long timeoutMs, char* error, int errorSize);

constexpr int kErrorTextSize = 1024;

// A developer started the host with "T" last: time to attach tools before the call.
void PauseForTracing()
{
    std::string last = LastCommandLineArgument();
    for (char& c : last) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (last == "T") MessageDlg("跟踪测试中断!可在此时设置Dll之Modules。点\"OK\"继续。", mtInformation, {mbOK});
}

// An empty file of a unique name in the temporary folder, readable by its owner only.
std::string CreateAnswerFile()
{
    const std::string folder = GetLongTempPath();
    if (folder.empty()) throw EWebServiceError("No temporary folder for the web service's answer");
    std::string name = folder + "~Norvane_" + FormatDateTime("yyyymmddhhnnsszzz", Now()) + "_XXXXXX.tmp";
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0) throw EWebServiceError("Cannot create the web service's answer file in " + folder);
    close(fd);
    return name;
}

AnsiString ReadAnswerFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in) throw EWebServiceError("Cannot read the web service's answer file " + name);
    return AnsiString(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

AnsiString InvokeWebService(const AnsiString& address, const AnsiString& method, const AnsiString& request,
                            const WebServiceOptions& options)
{
    DynamicLibrary library;
    const bool loaded = library.Open(options.LibraryName);
    PauseForTracing();
    if (!loaded) return {};
    const auto call = library.Function<CallWebServiceFn>("CallWebServiceFx");
    // Once loaded the library stays: its HTTP client starts once per process.
    library.KeepLoaded();
    if (call == nullptr) return {};

    const std::string answerFile = CreateAnswerFile();
    const ScopeExit removeAnswerFile([&] { ::unlink(answerFile.c_str()); });
    char error[kErrorTextSize] = {};
    if (call(address.c_str(), method.c_str(), request.c_str(), answerFile.c_str(), options.TimeoutMs, error,
             kErrorTextSize) != 0)
        throw EWebServiceError(error[0] != '\0' ? error : "The web service call failed");
    return ReadAnswerFile(answerFile);
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
