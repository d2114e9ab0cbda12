#include "vcl/ClassRegistry.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/Format.h"
#include "platform/AsciiText.h"

namespace qvn {
namespace {

class ComponentClasses {
public:
    void Register(const std::string& module, std::span<const TComponentClass> classes)
    {
        std::lock_guard lock(mutex_);
        // Checked in full first: a refused module leaves no entry behind.
        for (const TComponentClass& c : classes) {
            const Entry* taken = Lookup(c.Name());
            if (taken != nullptr && taken->module != module)
                throw EPackageError(Format("Cannot load module %s: it contains class %s, which is also contained in module %s",
                                           {module, c.Name(), taken->module}));
        }
        for (const TComponentClass& c : classes)
            if (Lookup(c.Name()) == nullptr) entries_.push_back(Entry{std::make_unique<TComponentClass>(c), module});
    }

    void Unregister(std::string_view module)
    {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& e) { return e.module == module; });
    }

    // Classes are held apart from the list, so the pointer stays good until its module unregisters.
    const TComponentClass* Find(std::string_view name, std::string* module = nullptr)
    {
        std::lock_guard lock(mutex_);
        const Entry* entry = Lookup(name);
        if (entry == nullptr) return nullptr;
        if (module != nullptr) *module = entry->module;
        return entry->cls.get();
    }

    std::vector<std::string> Names()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const Entry& entry : entries_) names.push_back(entry.cls->Name());
        return names;
    }

private:
    struct Entry {
        std::unique_ptr<TComponentClass> cls;
        std::string module;
    };
    // A module brings tens of classes: a list searched in order is all it takes.
    const Entry* Lookup(std::string_view name) const
    {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return SameIdentAscii(e.cls->Name(), name); });
        return it == entries_.end() ? nullptr : &*it;
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Never destroyed: modules unregister from their finalisers, which may run
// after this library's static objects are gone.
ComponentClasses& Classes()
{
    static auto* instance = new ComponentClasses;
    return *instance;
}

}  // namespace

void RegisterModuleClasses(const std::string& module, std::span<const TComponentClass> classes)
{
    Classes().Register(module, classes);
}

void UnRegisterModuleClasses(std::string_view module) { Classes().Unregister(module); }

const TComponentClass* GetClass(std::string_view name) { return Classes().Find(name); }

const TComponentClass& FindClass(std::string_view name)
{
    if (const TComponentClass* c = GetClass(name)) return *c;
    throw EClassNotFound(Format("Class %s not found", {std::string(name)}));
}

std::string ClassModule(std::string_view name)
{
    std::string module;
    Classes().Find(name, &module);
    return module;
}

std::vector<std::string> RegisteredClassNames() { return Classes().Names(); }

}  // namespace qvn
