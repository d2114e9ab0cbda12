#pragma once
// A minimal shell for tests: it knows the module only through the shell's
// header, loads it by path and records what the controller tells it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "VKLB58C/Controller.h"

namespace qvn::test {

// A loaded module, unloaded again when this goes (as a shell unloads a
// program it closed): the controllers, objects and exceptions a test got from
// it must be gone by then.
class LoadedModule {
public:
    // Fails the test (nullptr) when the module cannot be loaded.
    static std::unique_ptr<LoadedModule> Load(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const std::string& Path() const { return path_; }
    // The symbol as the shell's dlsym finds it: in the module or in one of
    // the libraries it links (the packages among them).
    void* Symbol(const char* name) const;
    // True when the module itself gives that symbol out.
    bool Defines(const char* name) const;
    // nullptr when the module has no GetController; what it raises passes on.
    std::unique_ptr<Controller> NewController() const;
    // The names the module exports (defined dynamic symbols), as the
    // toolchain's nm lists them; empty when nm is not available.
    std::set<std::string> ExportedNames() const;

private:
    LoadedModule(std::string path, void* handle) : path_(std::move(path)), handle_(handle) {}
    std::string path_;
    void* handle_;
};

struct Notification {
    int32_t code;
    Controller* sender;
    friend bool operator==(const Notification&, const Notification&) = default;
};

// The shell's OnNotify handler.
class NotifyRecorder {
public:
    ControllerNotifyEvent Handler() { return ControllerNotifyEvent{&Receive, this}; }
    void AttachTo(Controller& controller) { controller.OnNotify = Handler(); }

    std::vector<Notification> received;
    // Everything that happened, in order ("notify 272", and whatever else writes to it).
    std::vector<std::string>* log = nullptr;
    // What the shell does while it handles a notification.
    std::function<void(int32_t code, Controller* sender)> reaction;

private:
    static void Receive(void* data, int32_t code, Controller* sender);
};

std::vector<int32_t> CodesOf(const std::vector<Notification>& notifications);

// One edition's module: its name names the test case, its path loads it.
struct ModuleEdition {
    const char* name;
    const char* path;
};

// Each test gets its edition's module loaded and one controller of it, whose
// notifications the shell records. Members go in reverse order, so the module
// goes last: nothing it made may outlive its code.
class ModuleEditionTest : public ::testing::TestWithParam<ModuleEdition> {
protected:
    void SetUp() override
    {
        module = LoadedModule::Load(GetParam().path);
        ASSERT_NE(module, nullptr);
        controller = module->NewController();
        ASSERT_NE(controller, nullptr);
        shell.AttachTo(*controller);
    }

    std::unique_ptr<LoadedModule> module;
    // Outlives the controller, which notifies the shell when it frees its form.
    NotifyRecorder shell;
    std::unique_ptr<Controller> controller;
};

}  // namespace qvn::test
