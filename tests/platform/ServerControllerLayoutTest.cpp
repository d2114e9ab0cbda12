// The caller and the server program library share the controller by layout:
// signatures and vtable slots must not move.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "VKLB58C/ServerController.h"

namespace qvn::test {
namespace {

static_assert(std::is_same_v<decltype(&ServerController::GetResultText), void (ServerController::*)(WideString&)>);
static_assert(std::is_same_v<decltype(&ServerController::Execute), void (ServerController::*)(const Variant&)>);
static_assert(std::is_same_v<GetSvrControllerFunc, ServerController* (*)()>);
static_assert(std::has_virtual_destructor_v<ServerController>);
static_assert(sizeof(ServerController) == sizeof(void*), "the controller holds nothing but its vtable pointer");

#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__)
// The vtable slot of a virtual member, read from its member-pointer
// representation (Itanium: offset + 1 in the pointer word; ARM: offset in the
// pointer word, the virtual flag in the adjustment).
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

TEST(ServerControllerLayout, ResultTextAndExecuteFollowTheDestructorSlots)
{
    EXPECT_EQ(SlotOf(&ServerController::GetResultText), 2);
    EXPECT_EQ(SlotOf(&ServerController::Execute), 3);
}
#endif

TEST(ServerControllerLayout, ExportName)
{
    EXPECT_STREQ(kServerControllerExport, "GetSvrController");
}

}  // namespace
}  // namespace qvn::test
