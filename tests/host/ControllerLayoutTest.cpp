// The shell and the module share the controller by layout: field offsets,
// operation signatures and vtable slots must not move.

#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "VKLB58C/Controller.h"
#include "host/DLLBTCtrller.h"
#include "support/VtableSlot.h"

namespace qvn::test {
namespace {

// Signatures, boolean widths included.
static_assert(std::is_same_v<decltype(&Controller::GetVersion), void (Controller::*)(WideString&)>);
static_assert(std::is_same_v<decltype(&Controller::GetVisible), int32_t (Controller::*)()>);
// Visibility is read back as a 32-bit value but set with a 16-bit one, so the two widths are
// pinned separately.
static_assert(std::is_same_v<decltype(&Controller::SetVisible), void (Controller::*)(int16_t)>);
static_assert(std::is_same_v<decltype(&Controller::GetHandle), std::uintptr_t (Controller::*)()>);
static_assert(std::is_same_v<decltype(&Controller::InitForm), int32_t (Controller::*)(const Variant&)>);
static_assert(std::is_same_v<decltype(&Controller::SetParams), int32_t (Controller::*)(const Variant&)>);
static_assert(std::is_same_v<decltype(&Controller::SetParam), int32_t (Controller::*)(int32_t, const Variant&)>);
static_assert(std::is_same_v<decltype(&Controller::ShowModal), void (Controller::*)(Variant&)>);
static_assert(std::is_same_v<decltype(&Controller::FreeForm), void (Controller::*)()>);
static_assert(std::is_same_v<decltype(&Controller::GetInfo), int32_t (Controller::*)(Variant&)>);
static_assert(std::is_same_v<decltype(&Controller::IsReleased), bool (Controller::*)()>);
static_assert(sizeof(bool) == 1, "IsReleased answers an 8-bit boolean");
static_assert(std::is_same_v<decltype(&Controller::Notify), void (Controller::*)(int32_t, Controller*)>);
static_assert(std::is_same_v<decltype(&Controller::Reserved), void (Controller::*)()>);
static_assert(std::is_same_v<decltype(Controller::ExitCode), int32_t>);

// The notification handler is plain data: code pointer, then object pointer.
static_assert(std::is_standard_layout_v<ControllerNotifyEvent>);
static_assert(std::is_trivially_copyable_v<ControllerNotifyEvent>);
static_assert(offsetof(ControllerNotifyEvent, Code) == 0);
// Data sits exactly one pointer after Code, so no padding may come between them.
static_assert(offsetof(ControllerNotifyEvent, Data) == sizeof(void*));
static_assert(sizeof(ControllerNotifyEvent) == 2 * sizeof(void*));

// The five form notification codes are 16 apart, from 256 to 320.
static_assert(kNotifyFormCreated == 256 && kNotifyFormShown == 272 && kNotifyFormHidden == 288 &&
              kNotifyFormDestroyed == 304 && kNotifyCustomEvent == 320);

// Measures a field's byte distance from the object's start through their addresses, since offsetof
// is not dependable on a class with virtual operations.
template <typename T>
std::ptrdiff_t OffsetIn(const Controller& object, const T& field)
{
    return reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&object);
}

constexpr std::ptrdiff_t AlignUp(std::ptrdiff_t offset, std::size_t alignment)
{
    const auto a = static_cast<std::ptrdiff_t>(alignment);
    // Rounds up to the next multiple of the alignment, and leaves an aligned offset unchanged:
    // offset 28 with alignment 8 gives (28 + 7) / 8 * 8 = 32. The alignment must not be zero.
    return (offset + a - 1) / a * a;
}

TEST(ControllerLayout, FieldsFollowTheVtablePointerInOrder)
{
    // The module's class is built, and its offsets are measured through the Controller base that
    // the shell sees.
    TDLLBTCtrller controller;
    const Controller& c = controller;
    // Server comes right after the vtable pointer.
    const std::ptrdiff_t server = sizeof(void*);
    // ExitCode comes right after Server, with no padding, because an int32_t needs no more
    // alignment than the Variant before it.
    const std::ptrdiff_t exitCode = server + static_cast<std::ptrdiff_t>(sizeof(Variant));
    // ExitCode is 4 bytes wide, and ResultData then waits for the Variant's alignment. With an
    // 8-byte pointer and a 16-byte, 8-aligned Variant, this gives Server 8, ExitCode 24,
    // ResultData AlignUp(28, 8) = 32 and OnNotify 48.
    const std::ptrdiff_t resultData = AlignUp(exitCode + 4, alignof(Variant));
    const std::ptrdiff_t onNotify = AlignUp(resultData + static_cast<std::ptrdiff_t>(sizeof(Variant)), alignof(void*));
    EXPECT_EQ(OffsetIn(c, c.Server), server);
    EXPECT_EQ(OffsetIn(c, c.ExitCode), exitCode);
    EXPECT_EQ(OffsetIn(c, c.ResultData), resultData);
    EXPECT_EQ(OffsetIn(c, c.OnNotify), onNotify);
    // A new controller starts zero-filled.
    EXPECT_TRUE(c.Server.IsEmpty());
    EXPECT_EQ(c.ExitCode, 0);
    EXPECT_TRUE(c.ResultData.IsEmpty());
    EXPECT_EQ(c.OnNotify.Code, nullptr);
    EXPECT_EQ(c.OnNotify.Data, nullptr);
}

#ifdef QVN_HAS_VTABLE_SLOT
TEST(ControllerLayout, EighteenOperationsFollowTheDestructorSlots)
{
    const std::ptrdiff_t slots[] = {
        SlotOf(&Controller::GetVersion), SlotOf(&Controller::GetVisible), SlotOf(&Controller::SetVisible),
        SlotOf(&Controller::GetHandle),  SlotOf(&Controller::InitForm),   SlotOf(&Controller::SetParams),
        SlotOf(&Controller::SetParam),   SlotOf(&Controller::ShowModal),  SlotOf(&Controller::FreeForm),
        SlotOf(&Controller::GetInfo),    SlotOf(&Controller::IsReleased), SlotOf(&Controller::DoCreate),
        SlotOf(&Controller::DoShow),     SlotOf(&Controller::DoHide),     SlotOf(&Controller::DoDestroy),
        SlotOf(&Controller::DoCustomEvent), SlotOf(&Controller::Notify),  SlotOf(&Controller::Reserved),
    };
    // Slots 0 and 1 hold the destructors, so the eighteen operations must take slots 2 through 19
    // in the order listed. The streamed index names the operation that moved.
    for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i], static_cast<std::ptrdiff_t>(i) + 2) << i;
    // The module's classes add no virtual operation before or among them.
    EXPECT_EQ(SlotOf(&TDLLBTCtrller::GetVersion), 2);
    // Reserved is the last of the eighteen, at slot 2 + 17 = 19.
    EXPECT_EQ(SlotOf(&TDLLBTCtrller::Reserved), 19);
}
#endif

}  // namespace
}  // namespace qvn::test
