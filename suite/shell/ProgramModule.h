#pragma once
// A program module of the installation, loaded by its program ID
// ("VKLB58" is client/C_PKG/VKLB58C.so) and unloaded when this goes. The
// controllers it made must be gone by then.

#include <memory>
#include <string>

#include "VKLB58C/Controller.h"

namespace qvn {

class TProgramModule {
public:
    // Raises Exception naming the problem: a program ID that is no ID, no
    // such module, a library that does not load or has no controller.
    TProgramModule(const std::string& moduleFolder, const std::string& programID);
    ~TProgramModule();
    TProgramModule(const TProgramModule&) = delete;
    TProgramModule& operator=(const TProgramModule&) = delete;

    const std::string& Path() const { return path_; }
    // A new controller; what the module raises (it refused to start) passes on.
    std::unique_ptr<Controller> NewController() const;

    // 1 to 32 letters and digits: the ID becomes part of a file name.
    static bool IsProgramID(const std::string& id);

private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace qvn
