/*
 * Loads a program's shared library from the module folder by program ID and makes controllers from
 * it. The constructor checks the ID and the file, loads the library with dlopen and makes sure it
 * exports GetController, so NewController only has to look the symbol up again and call it. The
 * destructor unloads the library, which is why every controller it made must be freed first.
 */
#include "ProgramModule.h"

#include <dlfcn.h>

#include <cctype>
#include <filesystem>

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"

namespace qvn {

namespace fs = std::filesystem;

namespace {

// The programs of the folder, for an error that names what is there.
std::string KnownPrograms(const std::string& folder)
{
    std::string known;
    std::error_code error;
    // Errors go into the error code instead of being thrown, so a folder that cannot be read
    // simply lists none.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only names ending in C.so count, and the suffix is dropped: a file VKLB58C.so lists as
        // VKLB58. The size test keeps a name of just "C.so" out.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "C.so") == 0)
            known += (known.empty() ? "" : ", ") + name.substr(0, name.size() - 4);
    }
    return known.empty() ? std::string("none") : known;
}

}  // namespace

bool TProgramModule::IsProgramID(const std::string& id)
{
    // The 32-character limit and the letters-and-digits rule keep the ID from adding path
    // separators or dots to the file name built from it.
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
    return true;
}

TProgramModule::TProgramModule(const std::string& moduleFolder, const std::string& programID)
{
    if (!IsProgramID(programID))
        throw Exception("\"" + programID + "\" is no program ID (1 to 32 letters and digits, as VKLB58)");
    // The folder is joined without a separator, so moduleFolder must end in one. The ID is
    // upper-cased, so vklb58 and VKLB58 name the same file.
    path_ = moduleFolder + UpperCaseAscii(programID) + "C.so";
    std::error_code error;
    if (!fs::is_regular_file(path_, error))
        throw Exception("Unknown program " + programID + ": no " + path_ + " (programs here: " + KnownPrograms(moduleFolder) +
                        ")");
    // RTLD_NOW resolves every symbol at load, so a library with missing dependencies fails here
    // with dlerror's text and not later in a call. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded later.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        throw Exception("The module " + path_ + " does not load (" + dlerror() + "): run `qvshell init` again");
    if (dlsym(handle_, "GetController") == nullptr) {
        // The handle is closed before throwing because the destructor does not run for an object
        // whose constructor fails.
        dlclose(handle_);
        throw Exception("The module " + path_ + " is no program module (it has no GetController)");
    }
}

TProgramModule::~TProgramModule() { dlclose(handle_); }

std::unique_ptr<Controller> TProgramModule::NewController() const
{
    auto getController = reinterpret_cast<GetControllerFunc>(dlsym(handle_, "GetController"));
    // The returned pointer is taken into ownership. Exceptions raised by the module's own code
    // pass through unchanged.
    std::unique_ptr<Controller> controller(getController());
    if (controller == nullptr) throw Exception("The module " + path_ + " answered no controller");
    return controller;
}

}  // namespace qvn
