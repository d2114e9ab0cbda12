#pragma once
// The process's register of component classes by name, as a form loader and
// the shell find them. There is one per process: it lives in the component
// model's shared library, and every program module registers its own classes
// when it is loaded and removes them again when it is unloaded, so that no
// entry ever points into code that has gone.
//
// Names are unique per process. A module whose class names are already taken
// by classes of another module is refused as a whole (none of its classes is
// registered): two classes of one name would make every lookup a guess.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "vcl/ClassInfo.h"

namespace qvn {

class TComponent;

// A module cannot register its classes (the message says which and why).
QVN_DECLARE_EXCEPTION(EPackageError, Exception)
// FindClass: "Class %s not found".
QVN_DECLARE_EXCEPTION(EClassNotFound, Exception)

// A registered class: its class information and how to make one.
struct TComponentClass {
    const TClassInfo* Info = nullptr;
    TComponent* (*Create)(TComponent* owner) = nullptr;

    const std::string& Name() const { return Info->Name(); }
};

// The entry for a component class T.
template <typename T>
TComponentClass ComponentClassOf()
{
    return TComponentClass{&T::StaticClassInfo(), [](TComponent* owner) -> TComponent* { return new T(owner); }};
}

// Registers the classes of one module (named by its file name, for the
// messages), all or none. A class already registered by the same module is
// left as it is. Raises EPackageError "Cannot load module A: it contains
// class T, which is also contained in module B" when a name is taken by
// another module's class.
void RegisterModuleClasses(const std::string& module, std::span<const TComponentClass> classes);
// Removes every class that module registered.
void UnRegisterModuleClasses(std::string_view module);

// The class registered under that name (ASCII case does not matter), or nullptr.
const TComponentClass* GetClass(std::string_view name);
// The same; raises EClassNotFound for a name nobody registered.
const TComponentClass& FindClass(std::string_view name);
// The module that registered the class of that name; empty when none did.
std::string ClassModule(std::string_view name);
// The names of all registered classes, in no particular order.
std::vector<std::string> RegisteredClassNames();

}  // namespace qvn
