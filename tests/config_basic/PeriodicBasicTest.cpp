/*
 * Checks that the basic edition offers no every-N-hours periodic style. The run preview gives no
 * runs for such a schedule, and the periodic options form lacks both its radio button and its
 * edit. Without that line, the style and range groups sit close together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "batch/BaseOpt.h"
#include "batch/RunPreview.h"
#include "controls/QvRadioButton.h"
#include "vcl/GroupBox.h"
#include "vcl/Panel.h"
#include "platform/Edition.h"

namespace qvn {
namespace {

static_assert(kBasicEdition, "this test program is built against the basic edition");

TEST(PreviewRunsBasicTest, TheEveryNHoursStyleIsNotOffered)
{
    const Variant range = VarArrayOf({"20240101", 0});
    const Variant hourly = VarArrayOf({"Y", "08:00", VarArrayOf({3, 1.5}), range});
    const Variant daily = VarArrayOf({"Y", "08:00", VarArrayOf({0, "1"}), range});
    // The schedule whose style array starts with 3 previews no runs. The one starting with 0
    // previews as many runs as asked for, here three.
    EXPECT_TRUE(PreviewRuns(hourly, Variant(), Variant(), 3, 0, TimeZone::Utc()).empty());
    EXPECT_EQ(PreviewRuns(daily, Variant(), Variant(), 3, 0, TimeZone::Utc()).size(), 3u);
}

TEST(PeriodicBasicTest, ThePeriodicPageHasNoEveryNHoursStyle)
{
    auto form = std::make_unique<TfrmBaseOpt>(nullptr);
    // The published field and the lookup by name are checked separately, so a control that is
    // still created under its name fails the test even with the field left null.
    EXPECT_EQ(form->rbEveryHour, nullptr);
    EXPECT_EQ(form->FindComponent("rbEveryHour"), nullptr);
    EXPECT_EQ(form->FindComponent("edEveryHour"), nullptr);
    EXPECT_NE(form->FindComponent("rdoEveryMonth"), nullptr);
    // Without the every-hour line the style group closes below its last line, the range group right after it.
    const int lastLine = std::max(form->rdoEveryMonth->BoundsRect().Bottom, form->pnMonth->BoundsRect().Bottom);
    // At most 12 pixels of slack below the style group's last line, and at most 8 between the two
    // groups.
    EXPECT_LE(form->gbCycleStyle->Height() - lastLine, 12);
    EXPECT_LE(form->gbCycleRang->Top() - form->gbCycleStyle->BoundsRect().Bottom, 8);
}

}  // namespace
}  // namespace qvn
