#pragma once
// A dynamic library loaded by path or by name (dlopen), unloaded when the
// object goes away. A library the suite names "X.dll" is "X.so" here.

#include <string>
#include <string_view>

namespace qvn {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { Close(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

    // A name without '/' is searched as the loader does for the module that
    // calls Open: the folders of its RUNPATH ($ORIGIN: its own folder), then
    // the library path. A ".dll" ending is mapped to ".so". Never inlined: the
    // caller is found by the return address.
    [[gnu::noinline]] bool Open(std::string_view nameOrPath);
    bool IsOpen() const { return handle_ != nullptr; }
    // nullptr when missing.
    void* Symbol(const char* name) const;
    template <typename Fn>
    Fn Function(const char* name) const { return reinterpret_cast<Fn>(Symbol(name)); }
    void Close();
    // Forgets the library without unloading it: it stays loaded for the rest
    // of the process (for libraries whose own start-up must run only once).
    void KeepLoaded() { handle_ = nullptr; }
    const std::string& LastError() const { return lastError_; }

private:
    void* handle_ = nullptr;
    mutable std::string lastError_;
};

// "Qvlanguage.dll" -> "Qvlanguage.so"; other names unchanged.
std::string LibraryFileName(std::string_view suiteName);

}  // namespace qvn
