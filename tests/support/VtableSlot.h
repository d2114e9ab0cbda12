#pragma once
// The vtable slot of a virtual member function, read from its member-pointer
// representation (Itanium: offset + 1 in the pointer word; ARM: offset in the
// pointer word, the virtual flag in the adjustment). Layout tests of the
// public contracts pin their operations' slots with it.

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
#define QVN_HAS_VTABLE_SLOT 1

namespace qvn::test {

template <typename M>
std::ptrdiff_t SlotOf(M member)
{
    struct Repr {
        std::ptrdiff_t ptr;
        std::ptrdiff_t adj;
    } repr;
    static_assert(sizeof(M) == sizeof(Repr));
    std::memcpy(&repr, &member, sizeof repr);
#if defined(__aarch64__)
    return repr.ptr / static_cast<std::ptrdiff_t>(sizeof(void*));
#else
    return (repr.ptr - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
#endif
}

}  // namespace qvn::test
#endif
