/*
 * Runs the two-panel program form against a real TServerManager connected to a live SuiteServer.
 * Started performs InitForm with the user, company and database, turns on the F2 service, then
 * shows the form. OnLookupWindow registers the robot hook that LookupIntoPanel's modal window will
 * meet. The tests cover values and messages read from the seeded suite database, F2 lookups into
 * the panel's list and edit, and the fallback answers once the server is stopped.
 */
#include <gtest/gtest.h>

#include "LookupWindow.h"
#include "ManagerFixture.h"
#include "controls/SelectPnl.h"
#include "form/JobFormFixture.h"
#include "form/PanelRows.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/ListView.h"
#include "vcl/Messages.h"

namespace qvn::test {
namespace {

// The program form core as the controller starts it, with the real server
// manager of a running qvserver in place of the recording one.
class ProgramFormOnManager : public ReadyFormTest {
protected:
    // The result of InitForm is kept in started rather than asserted, so a test can check it
    // first.
    TfrmTwoPanels* Started(DispatchPtr serverManager)
    {
        auto* form = NewForm<TfrmTwoPanels>(Application);
        form->ServerManager() = Variant(serverManager);
        form->SetModuleFileName(kModuleFile);
        started = form->InitForm(VarArrayOf({Variant("ADMIN"), Variant("QVN"), Variant("QVNDEMO"), Variant(0),
                                             Variant("shell")}));
        // The option flag is set before InitF2Window, in that order.
        form->SetOptionFlags(TfrmBaseGene::kWantsF2Service);
        form->InitF2Window();
        form->Show();
        return form;
    }
    // The next lookup window is worked on by work.
    void OnLookupWindow(std::function<void(TfrmLookupWindow&)> work)
    {
        // This must be called before LookupIntoPanel, which blocks for as long as the window is
        // modal.
        robot.OnNextModalForm([work](TCustomForm& form) { work(dynamic_cast<TfrmLookupWindow&>(form)); });
    }

    ScopedProcessCodePage codePage{936};
    SuiteServer suite;
    std::shared_ptr<TServerManager> real = std::make_shared<TServerManager>(suite.Endpoint());
    bool started = false;
};

TEST_F(ProgramFormOnManager, TheFormTakesItsSettingsChecksAndMessagesFromTheServer)
{
    auto* form = Started(real);
    EXPECT_TRUE(started) << form->MessageTexts();
    EXPECT_EQ(form->ProductID(), 3);
    // This value comes from the seeded suite database, as the stopped-server test shows when it
    // reads back an empty string.
    EXPECT_EQ(form->GetSysParam("SYS030"), "202312");
    EXPECT_FALSE(form->CompanyName().empty());
    EXPECT_NE(form->Caption().find(form->CompanyName()), std::string::npos);
    Variant row;
    // One program code that the seeded ADMMB table holds and one that it does not.
    EXPECT_TRUE(form->CheckMaster("ADMMB", "01", VarArrayOf({Variant("VKLB58")}), row, false));
    EXPECT_FALSE(form->CheckMaster("ADMMB", "01", VarArrayOf({Variant("NOSUCH")}), row, false));

    // The expectation is registered before the dialog is raised.
    robot.ExpectErrorDialog("日期格式不正确!");
    form->ShowMessageCode("E", "000005", {});
}

TEST_F(ProgramFormOnManager, F2LookupsFillThePanelThroughTheLookupWindow)
{
    auto* form = Started(real);
    OnLookupWindow([this](TfrmLookupWindow& w) {
        // The filter "u00" leaves two users. Home followed by Shift+End selects them both, so the
        // panel's list receives U001 and U002.
        robot.Type(w.edFilter(), "u00");
        robot.Focus(w.lvRows());
        robot.PressKey(w.lvRows(), VK_HOME);
        robot.PressKey(w.lvRows(), VK_END, {ssShift});
        robot.PressKey(w.lvRows(), VK_RETURN);
    });
    form->LookupIntoPanel(form->sp01->ItemList(), "QVNMA", "04", Variant(), "", false);
    const PanelRows rows = ListRows(form->sp01);
    ASSERT_EQ(rows.size(), 2u) << form->MessageTexts();
    EXPECT_EQ(rows[0].front(), "U001");
    EXPECT_EQ(rows[1].front(), "U002");

    OnLookupWindow([this](TfrmLookupWindow& w) {
        robot.Type(w.edFilter(), "admin");
        robot.PressKey(w.edFilter(), VK_RETURN);
    });
    form->LookupIntoPanel(form->sp01->BeginEdit(), "QVNMA", "04", Variant(), "", false);
    EXPECT_EQ(form->sp01->BeginEdit()->Text(), "ADMIN");

    // Cancel leaves the field as it was.
    OnLookupWindow([this](TfrmLookupWindow& w) { robot.Click(w.btnCancel()); });
    // The current text starts as "ADMIN"; Cancel answers nothing, so the edit keeps it.
    form->LookupIntoPanel(form->sp01->BeginEdit(), "QVNMA", "04", Variant(), "ADMIN", false);
    EXPECT_EQ(form->sp01->BeginEdit()->Text(), "ADMIN");
}

TEST_F(ProgramFormOnManager, WithoutItsServerTheFormGetsTheNeutralAnswers)
{
    // The manager was built from the endpoint while the server ran, and stopping the server now
    // makes every call it sends fail.
    suite.Stop();
    auto* form = Started(real);
    // This is the same 3 as with the server running, so the value does not come from the server.
    EXPECT_EQ(form->ProductID(), 3);
    EXPECT_EQ(form->GetSysParam("SYS030"), "");
    Variant row;
    EXPECT_FALSE(form->CheckMaster("ADMMB", "01", VarArrayOf({Variant("VKLB58")}), row, false));

    // The fallback message text names the type and ID it could not fetch.
    robot.ExpectErrorDialog("Can not Get Message\rType= E, ID= 000005 ");
    form->ShowMessageCode("E", "000005", {});

    form->LookupIntoPanel(form->sp01->ItemList(), "QVNMA", "04", Variant(), "", false);
    EXPECT_TRUE(ListRows(form->sp01).empty());
    // The lookup got no rows from the stopped server, and no window was opened.
    EXPECT_TRUE(robot.ModalForms().empty());  // no window opened
}

}  // namespace
}  // namespace qvn::test
