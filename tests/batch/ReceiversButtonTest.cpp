// The receivers button of the run options: the receivers dialog with the
// current receivers, the portal options read from the database's option
// table, the system users from the program form's lookup window, and the
// answer kept for the submission.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/OptFormFixture.h"
#include "controls/BitCheckBox.h"
#include "controls/GSpeedButton.h"
#include "dialogs/NotifyCF.h"
#include "vcl/BitBtn.h"
#include "vcl/StringAlignGrid.h"

namespace qvn::test {
namespace {

// The declaration the expected receivers XML begins with; RunOptionsTest shows a Big5 process code
// page naming Big5 here instead.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

// Adds to the option-form fixture a lookup window for F2 and server answers to the two portal
// option queries; each test picks those answers through portalFlag and portalAddress.
class ReceiversButtonTest : public OptFormTest {
protected:
    ReceiversButtonTest()
    {
        manager->Answer("Com_F2Window", Variant(DispatchPtr(f2)));
        // Only SIMPLESQL counters are answered. The statement is the first item of the second
        // argument: one naming 'StartupPortal' returns portalFlag, one naming 'Portal WS' returns
        // portalAddress, and any other gets an empty Variant.
        counter->On("GetCounter", [this](std::span<Variant> args) -> Variant {
            if (args[0].ToString() != "SIMPLESQL") return Variant();
            const std::string statement = args[1][0].ToString();
            return statement.find("'StartupPortal'") != std::string::npos ? portalFlag
                   : statement.find("'Portal WS'") != std::string::npos ? portalAddress
                                                                         : Variant();
        });
    }

    // A recorded lookup holds the server manager, which holds the lookup service.
    ~ReceiversButtonTest() override { f2->ClearCalls(); }

    // Started, with the notice ticked and the receivers dialog of its own.
    TfrmTestOpt* WithNotice()
    {
        auto* form = Started();
        form->realReceiversDialog = true;
        form->pgOption->SetActivePage(form->tsOption2);
        // Ticking the notice enables btnNotify and sets the current user as the default receiver,
        // the ADMIN row the dialog then shows.
        EXPECT_TRUE(robot.Click(form->chkNotify));
        return form;
    }

    // Handed out for Com_F2Window. Its F2GetData answer is the row a lookup returns, and its
    // recorded calls are checked.
    std::shared_ptr<RecordingDispatch> f2 = RecordingDispatch::Make();
    // Both start empty, and the first test shows the dialog then reports the portal as not in use.
    Variant portalFlag;
    Variant portalAddress;
};

TEST_F(ReceiversButtonTest, OkKeepsTheReceiversChosenAndTheJobCarriesThem)
{
    // One system user row: id, name, mobile and mail, which return as the ID, Name, Mob and Mail
    // attributes of the chosen XML.
    f2->Answer("F2GetData", VarArrayOf({VarArrayOf({Variant("U07"), Variant("王五"), Variant("139"), Variant("w@x")})}));
    auto* form = WithNotice();
    const std::string given = form->NotifyXml();
    const int components = form->ComponentCount();
    std::string shownRows;
    robot.OnNextModalForm([&](TCustomForm& shown) {
        auto& dialog = dynamic_cast<TfrmNotify&>(shown);
        TStringAlignGrid* grid = dialog.grReceive();
        // Row 1, the row F2 replaces below, is captured before any change.
        shownRows = grid->Rows(1)->CommaText();
        EXPECT_FALSE(dialog.PortalInUse());
        // The current user's row gives way to a system user from the lookup window.
        grid->FocusCell(0, 1);
        robot.PressKey(VK_F2);
        robot.Click(dialog.BitBtn1());
    });
    EXPECT_TRUE(robot.Click(form->btnNotify));

    EXPECT_EQ(shownRows, "ADMIN,,,,,Y,N,N") << "the current user, a portal user, has no kind line without the portal";
    ASSERT_EQ(robot.ModalForms().size(), 1u);
    EXPECT_EQ(robot.ModalForms().back().Result, mrOk);
    ASSERT_EQ(f2->CallsTo("F2GetData").size(), 1u);
    const Variant request = f2->CallsTo("F2GetData")[0].args.at(0);
    // The lookup is asked for QVNMA/04, built from the first two items of its request.
    EXPECT_EQ(request[0].ToString() + "/" + request[1].ToString(), "QVNMA/04");
    // Type 1 goes with a user picked from the lookup, where the default user row carries Type 5.
    // Msg YNN matches the Y,N,N flags the row showed.
    const std::string chosen = std::string(kDeclaration) +
                               "<Root><R1 ID=\"U07\" Name=\"王五\" Mob=\"139\" Mail=\"w@x\" Type=\"1\" Msg=\"YNN\"/></Root>";
    EXPECT_EQ(form->NotifyXml(), chosen);
    EXPECT_NE(form->NotifyXml(), given);
    EXPECT_EQ(form->ComponentCount(), components) << "the dialog is freed";

    EXPECT_TRUE(robot.Click(form->btnOk));
    ASSERT_TRUE(Received().IsArray()) << form->MessageTexts();
    // Item 12 of the first submitted row carries the receivers XML, as RunOptionsTest's notice
    // item test also checks.
    EXPECT_EQ(Received()[0][12], Variant(chosen));
}

TEST_F(ReceiversButtonTest, CancelLeavesTheReceiversAsTheyWere)
{
    auto* form = WithNotice();
    const std::string given = form->NotifyXml();
    robot.OnNextModalForm([&](TCustomForm& shown) {
        auto& dialog = dynamic_cast<TfrmNotify&>(shown);
        // The change is made only in the grid. BitBtn2 cancels, so the form's XML must stay as it
        // was.
        dialog.grReceive()->SetCells(0, 1, "changed");
        robot.Click(dialog.BitBtn2());
    });
    EXPECT_TRUE(robot.Click(form->btnNotify));
    ASSERT_EQ(robot.ModalForms().size(), 1u);
    EXPECT_EQ(robot.ModalForms().back().Result, mrCancel);
    EXPECT_EQ(form->NotifyXml(), given);
}

// The portal options come from the option table through the server; an
// answer without a value keeps what was read before.
TEST_F(ReceiversButtonTest, ThePortalOptionsComeFromTheDatabaseOptionTable)
{
    struct Case {
        const char* name;
        Variant flag, address;
        bool portal;
    };
    // The flag and the address come back with trailing blanks, and the last two checks show the
    // form keeps them untrimmed.
    const Variant rowY = VarArrayOf({VarArrayOf({Variant("Y ")})});
    // A 1 by 2 two-dimensional answer whose first cell holds N; an answer of this shape must leave
    // the portal off.
    Variant table = VarArrayCreate(VarBound{0, 0}, VarBound{0, 1});
    table(0, 0) = Variant("N");
    table(0, 1) = Variant("other column");
    const Variant rowAddress = VarArrayOf({VarArrayOf({Variant("http://portal/ws  ")})});
    // Cases run in order on one form. The empty answers of the second case keep the values read in
    // the first, so the portal stays on. The third and fourth cases turn it off, and the fifth
    // turns it on again.
    const Case cases[] = {
        {"portal started, with an address", rowY, rowAddress, true},
        {"answers without a value keep the options read before", Variant(), VarArrayOf({}), true},
        {"a two-dimensional answer", table, rowAddress, false},
        {"a cell that holds no value", VarArrayOf({VarArrayOf({VarArrayOf({Variant("Y")})})}), rowAddress, false},
        {"portal started again", rowY, rowAddress, true},
    };
    auto* form = WithNotice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portalFlag = c.flag;
        portalAddress = c.address;
        // Starts opposite to the expected value, so a dialog that never opens fails the check.
        bool inUse = !c.portal;
        robot.OnNextModalForm([&](TCustomForm& shown) {
            inUse = dynamic_cast<TfrmNotify&>(shown).PortalInUse();
            robot.Click(dynamic_cast<TfrmNotify&>(shown).BitBtn2());
        });
        EXPECT_TRUE(robot.Click(form->btnNotify));
        EXPECT_EQ(inUse, c.portal);
    }
    // Each opening reads the flag, then the address, so the last two GetCounter calls are those
    // queries in that order.
    const auto asked = counter->CallsTo("GetCounter");
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(VarDebugText(asked[asked.size() - 2].args.at(1)),
              "[\"SELECT MA003 FROM QVNINTMA WHERE MA001='StartupPortal' \", \"MA003\"]");
    EXPECT_EQ(VarDebugText(asked.back().args.at(1)), "[\"SELECT MA003 FROM QVNINTMA WHERE MA001='Portal WS' \", \"MA003\"]");
    EXPECT_EQ(form->StartupPortal(), "Y ");
    EXPECT_EQ(form->PortalWsAddress(), "http://portal/ws  ");
}

}  // namespace
}  // namespace qvn::test
