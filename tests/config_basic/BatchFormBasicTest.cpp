// The batch form of the basic edition: direct processing follows the server's
// place and periodic mode only (the program master's lock is not read), a
// successful run writes no completion notices, and the job header's last item
// is the notification-method code on either button.

#include <gtest/gtest.h>

#include "batch/BatchFormFixture.h"
#include "controls/BitCheckBox.h"
#include "platform/Edition.h"
#include "vcl/BitBtn.h"
#include "vcl/Button.h"
#include "vcl/SpeedButton.h"

namespace qvn::test {
namespace {

static_assert(kBasicEdition, "this test program is built against the basic edition");

class BatchFormBasicTest : public BatchFormTest {
protected:
    // The program master asked for the direct-processing lock (key kind "11").
    size_t LockQueries() const
    {
        size_t n = 0;
        for (const auto& call : validator->CallsTo("CheckValue"))
            if (call.args.at(0).ToString() == "ADMMB" && call.args.at(1).ToString() == "11") ++n;
        return n;
    }
};

TEST_F(BatchFormBasicTest, DirectProcessingFollowsTheServerAndPeriodicModeWithoutALock)
{
    struct Case {
        const char* name;
        bool local;
    };
    const Case cases[] = {{"remote server", false}, {"local server", true}};
    // The program master would lock direct runs; the basic edition never asks it.
    LockDirectRuns("Y");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.local) UseLocalServer();
        auto* form = Started();
        EXPECT_FALSE(form->DirectRunLocked());
        EXPECT_EQ(form->btnQuery->Enabled(), c.local);
        ASSERT_TRUE(robot.Click(form->btnPeriod));
        EXPECT_FALSE(form->btnQuery->Enabled());
        ASSERT_TRUE(robot.Click(form->btnPeriod));
        EXPECT_EQ(form->btnQuery->Enabled(), c.local);
        EXPECT_EQ(LockQueries(), 0u);
        FreeComponent(form);
    }
}

TEST_F(BatchFormBasicTest, ADirectRunWritesNoNoticesAndSendsTheNotificationMethod)
{
    struct Case {
        bool message;
        bool pager;
        int code;
    };
    const Case cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}};
    UseLocalServer();
    program->AnswerResult("12 balances");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        appServer->ClearCalls();
        auto* form = Started();
        form->chkAlarm->SetChecked(c.message);
        form->chkQvPager->SetChecked(c.pager);
        ASSERT_TRUE(robot.Click(form->btnQuery));

        const auto registered = appServer->CallsTo("Request1");
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(registered[0].args.at(0)[0][12], Variant(c.code));
        EXPECT_EQ(form->noticeWrites, 0) << "no completion notices in this edition";
        ASSERT_NE(robot.LastDialog(), nullptr);
        EXPECT_EQ(robot.LastDialog()->DlgType, mtInformation);
        EXPECT_EQ(robot.LastDialog()->Text, "处理完毕! 12 balances; ");
        EXPECT_EQ(LastStatusText(), "12 balances; ");
        EXPECT_EQ(form->ExitCode(), 1);
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
