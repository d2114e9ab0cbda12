// A server program library for tests. A test copies it where the caller looks
// for "<ProgramID>S.so" and steers it through a file beside it,
// "<library>.behaviour", one "key=value" per line:
//   raise=<text>     Execute raises qvn::Exception with that text
//   result=<text>    the result text GetResultText answers
//   no-controller=1  the export answers no controller
// Everything that happens is appended to "<library>.record", one event a line:
//   "execute <the job as VarDebugText prints it>", "result", "freed", "unloaded".
// Files, not memory: the caller unloads the library after every run, and the
// application server may run it in another process.

#include <dlfcn.h>

#include <fstream>
#include <map>
#include <string>

#include "VKLB58C/ServerController.h"
#include "platform/Exceptions.h"

namespace {

std::string OwnPath()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnPath), &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

void Record(const std::string& event)
{
    std::ofstream(OwnPath() + ".record", std::ios::app) << event << '\n';
}

std::map<std::string, std::string> Behaviour()
{
    std::map<std::string, std::string> values;
    std::ifstream in(OwnPath() + ".behaviour");
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

class RecordingServerController final : public qvn::ServerController {
public:
    ~RecordingServerController() override { Record("freed"); }

    void GetResultText(qvn::WideString& Text) override
    {
        Record("result");
        Text = qvn::WideString::FromUtf8(behaviour_["result"]);
    }

    void Execute(const qvn::Variant& Params) override
    {
        Record("execute " + qvn::VarDebugText(Params));
        if (behaviour_.contains("raise")) throw qvn::Exception(behaviour_["raise"]);
    }

private:
    std::map<std::string, std::string> behaviour_ = Behaviour();
};

[[gnu::destructor]] void RecordUnload()
{
    Record("unloaded");
}

}  // namespace

extern "C" qvn::ServerController* GetSvrController()
{
    if (Behaviour().contains("no-controller")) return nullptr;
    return new RecordingServerController();
}
