// The module's start-up and shutdown, in the order the units depend on one
// another. Loading first registers the program's controls with the process's
// class registry, then the controller unit binds the controller class and the
// main block runs last and binds the program form class. Both bindings are
// plain constant-initialised pointers written from one constructor function,
// so no other unit's static initialisation can observe them half done.
// Unloading removes the registered classes again: the register outlives the
// module and must never point into its code.
//
// A module whose classes are already registered by another module (the other
// edition, loaded into the same process) starts no further: its controller
// factory raises the reason instead.

#include <exception>
#include <string>

#include "controls/ControlClasses.h"
#include "host/DLLBTCtrller.h"
#include "host/DLLFunc.h"
#include "host/MainBlock.h"
#include "platform/OsUtils.h"

namespace {

std::string ThisModule() { return qvn::ModuleFileName(reinterpret_cast<const void*>(&ThisModule)); }

__attribute__((constructor)) void StartModule()
{
    try {
        qvn::RegisterModuleClasses(ThisModule(), qvn::ProgramControlClasses());
    } catch (const std::exception& e) {
        qvn::RefuseControllers(e.what());
        return;
    }
    qvn::RegisterBatchController();
    qvn::RunMainBlock();
}

__attribute__((destructor)) void StopModule() { qvn::UnRegisterModuleClasses(ThisModule()); }

}  // namespace
