/*
 * Loads a module with dlopen and gives tests its symbols, a controller made by its GetController,
 * and the names it exports, and records the notifications a controller sends through a function
 * pointer plus context. LoadedModule owns the dlopen handle and closes it when destroyed, so
 * everything the module made must be gone first. NotifyRecorder::Receive gets the recorder back
 * from the context pointer and appends to its list, then to the log, then runs the reaction.
 */
#include "host/ShellHost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace qvn::test {

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path)
{
    // RTLD_NOW resolves every undefined symbol at load, so a missing dependency fails here instead
    // of at first call; RTLD_LOCAL keeps the module's symbols out of lookups made for libraries
    // loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // ADD_FAILURE marks the test failed without stopping it; callers get nullptr and must
        // check it.
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
        return nullptr;
    }
    return std::unique_ptr<LoadedModule>(new LoadedModule(path, handle));
}

LoadedModule::~LoadedModule() { dlclose(handle_); }

void* LoadedModule::Symbol(const char* name) const { return dlsym(handle_, name); }

bool LoadedModule::Defines(const char* name) const
{
    void* symbol = Symbol(name);
    Dl_info info{};
    // dladdr names the file that actually holds the address dlsym found, and equivalent compares
    // files rather than path text, so a symbol that only a linked library provides yields false.
    return symbol != nullptr && dladdr(symbol, &info) != 0 && info.dli_fname != nullptr &&
           std::filesystem::equivalent(info.dli_fname, path_);
}

std::unique_ptr<Controller> LoadedModule::NewController() const
{
    auto getController = reinterpret_cast<GetControllerFunc>(Symbol("GetController"));
    if (getController == nullptr) return nullptr;
    return std::unique_ptr<Controller>(getController());
}

std::set<std::string> LoadedModule::ExportedNames() const
{
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + path_ + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // "<address> <type> <name>"
        std::istringstream fields(line);
        std::string address, type, name;
        // Lines with fewer than three fields are skipped.
        if (fields >> address >> type >> name) names.insert(name);
    }
    pclose(pipe);
    return names;
}

void NotifyRecorder::Receive(void* data, int32_t code, Controller* sender)
{
    // data is the this pointer that Handler packed into the event.
    auto* self = static_cast<NotifyRecorder*>(data);
    // Recorded before the reaction runs, so a reaction that causes another notification finds this
    // one already in received.
    self->received.push_back({code, sender});
    if (self->log != nullptr) self->log->push_back("notify " + std::to_string(code));
    if (self->reaction) self->reaction(code, sender);
}

std::vector<int32_t> CodesOf(const std::vector<Notification>& notifications)
{
    std::vector<int32_t> codes;
    for (const auto& n : notifications) codes.push_back(n.code);
    return codes;
}

}  // namespace qvn::test
