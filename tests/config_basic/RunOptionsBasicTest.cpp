/*
 * Checks the basic edition's run options form. It has no notice check box, and its alarm group is
 * shown. Each combination of the message and pager boxes sends a job whose first row carries the
 * notification-method code at index 12.
 */
#include <gtest/gtest.h>

#include "batch/OptFormFixture.h"
#include "controls/BitCheckBox.h"
#include "vcl/Button.h"
#include "vcl/GroupBox.h"

namespace qvn::test {
namespace {

class RunOptionsBasicTest : public OptFormTest {};

// Without completion notices the last header item is the notification method.
TEST_F(RunOptionsBasicTest, TheLastHeaderItemIsTheNotificationMethod)
{
    struct Case {
        bool message;
        bool pager;
        int code;
    };
    // Neither box gives 1, message alone 2, pager alone 3, and both 4.
    const Case cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}};
    for (const Case& c : cases) {
        // Cleared on each pass so Received reads only this form's job.
        appServer->ClearCalls();
        auto* form = Started();
        EXPECT_EQ(form->chkNotify, nullptr);
        EXPECT_TRUE(form->grpAlarm->Visible());
        form->chkAlarm->SetChecked(c.message);
        form->chkQvPager->SetChecked(c.pager);
        EXPECT_TRUE(robot.Click(form->btnOk));
        const Variant job = Received();
        ASSERT_TRUE(job.IsArray()) << form->MessageTexts();
        EXPECT_EQ(job[0][12], Variant(c.code)) << c.message << c.pager;
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
