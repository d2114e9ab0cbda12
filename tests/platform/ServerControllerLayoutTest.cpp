// The caller and the server program library share the controller by layout:
// signatures and vtable slots must not move.

#include <gtest/gtest.h>

#include <type_traits>

#include "support/VtableSlot.h"
#include "VKLB58C/ServerController.h"

namespace qvn::test {
namespace {

static_assert(std::is_same_v<decltype(&ServerController::GetResultText), void (ServerController::*)(WideString&)>);
static_assert(std::is_same_v<decltype(&ServerController::Execute), void (ServerController::*)(const Variant&)>);
static_assert(std::is_same_v<GetSvrControllerFunc, ServerController* (*)()>);
static_assert(std::has_virtual_destructor_v<ServerController>);
static_assert(sizeof(ServerController) == sizeof(void*), "the controller holds nothing but its vtable pointer");

#ifdef QVN_HAS_VTABLE_SLOT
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
