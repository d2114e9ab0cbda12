/*
 * Feeds btnInsertClick a ready dialog answer through schemeAnswer and checks which answers store a
 * scheme. The scheme list is reloaded through LoadTable after every attempt, and a refused insert
 * shows the server's reason. Among the answers tried, only the three-item one-dimensional answer
 * that has a name is saved.
 */
#include <gtest/gtest.h>

#include "batch/OptFormFixture.h"
#include "vcl/ListView.h"
#include "vcl/ToolBar.h"

namespace qvn::test {
namespace {

class SchemeSaveTest : public OptFormTest {
protected:
    // Counts LoadTable calls, which reload the scheme list.
    size_t Loads() const { return appServer->CallsTo("LoadTable").size(); }
};

TEST_F(SchemeSaveTest, TheDialogsAnswerDecidesWhatIsSaved)
{
    struct Case {
        const char* what;
        Variant answer;
        bool saved;
    };
    const Case cases[] = {
        {"cancelled", Variant(), false},
        {"no name", VarArrayOf({Variant(""), Variant(), Variant(false)}), false},
        {"too short", VarArrayOf({Variant("月结")}), false},
        {"two dimensions", VarArrayCreate(VarBound{0, 2}, VarBound{0, 1}), false},
        {"a name", VarArrayOf({Variant("月结"), Variant(), Variant(false)}), true},
    };
    for (const Case& c : cases) {
        auto* form = Started();
        form->ed02->SetText("A-01");
        form->schemeAnswer = c.answer;
        const size_t loads = Loads();
        form->btnInsertClick(form->btnInsert);
        const SchemeRecord* record = schemes.Find("月结", "ADMIN", "VKLB58");
        ASSERT_EQ(record != nullptr, c.saved) << c.what;
        // The list is reloaded in every case, a cancel included.
        EXPECT_EQ(Loads(), loads + 1) << c.what;
        if (record != nullptr) {
            // The saved properties are those of the job's two condition controls, the same list
            // RunOptionsTest expects.
            EXPECT_EQ(record->Props, "sp01.style;ed02.text;");
        }
        FreeComponent(form);
    }
}

TEST_F(SchemeSaveTest, ARefusedSaveShowsWhyAndReloadsTheList)
{
    // The store refuses InsertConTable with this text, which the error dialog must show.
    schemes.Refuse("InsertConTable", "disk full");
    auto* form = Started();
    form->schemeAnswer = VarArrayOf({Variant("月结"), Variant(), Variant(true)});
    const size_t loads = Loads();
    robot.ExpectErrorDialog();
    form->btnInsertClick(form->btnInsert);
    EXPECT_EQ(Loads(), loads + 1);
    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_NE(robot.LastDialog()->Text.find("disk full"), std::string::npos) << robot.LastDialog()->Text;
}

}  // namespace
}  // namespace qvn::test
