#include <gtest/gtest.h>

#include "batch/BatchFormFixture.h"
#include "batch/NoticeTemplate.h"
#include "dialogs/LookupRow.h"
#include "platform/Edition.h"
#include "vcl/BitBtn.h"

namespace qvn {

// These aliases would clash with the declarations: the build fails should the
// basic edition ever get the completion notices' template reader.
using TNoticeContent = void;
using ENoticeTemplateError = void;
extern int ReadNoticeTemplate;
extern int FirstLookupRow;

static_assert(kBasicEdition, "this test program is built against the basic edition");

namespace test {
namespace {

class NoticesBasicTest : public BatchFormTest {
protected:
    NoticesBasicTest()
    {
        // A server that would hand out a notice database and portal options if asked.
        counter->On("GetCounter", [](std::span<Variant> args) -> Variant {
            return args[0].ToString() == "RESULTCONNECTSTRING" ? Variant("sqlite:/tmp/never-opened.db")
                                                               : VarArrayOf({VarArrayOf({Variant("Y")})});
        });
    }
};

// A successful direct run writes no notices: the notice database is never
// asked for, and the run completes as in the full edition.
TEST_F(NoticesBasicTest, ADirectRunWritesNoCompletionNotices)
{
    auto* form = Started();
    form->realNotices = true;
    form->btnQuery->Click();
    EXPECT_EQ(form->noticeWrites, 0) << "the run has no notice step";
    EXPECT_TRUE(counter->CallsTo("GetCounter").empty());
    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_EQ(robot.LastDialog()->Text.rfind("处理完毕! ", 0), 0u);
    EXPECT_EQ(appServer->CallsTo("UpdateStatus1").size(), 1u);
}

// The receivers dialog is not there: nothing is shown and nothing asked.
TEST_F(NoticesBasicTest, TheReceiversHandlerOpensNoDialog)
{
    auto* form = Started();
    form->SetNotifyXml("N");
    form->btnNotifyClick(form);
    EXPECT_TRUE(robot.ModalForms().empty());
    EXPECT_TRUE(counter->CallsTo("GetCounter").empty());
    EXPECT_EQ(form->NotifyXml(), "N");
}

}  // namespace
}  // namespace test
}  // namespace qvn
