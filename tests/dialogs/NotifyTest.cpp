/*
 * Tests the receivers dialog TfrmNotify, a grid of receivers read from and written to an XML text
 * with one R<n> element per row. The grid is edited by typing, a kind pick list, check boxes,
 * Ctrl+Delete and an F2 lookup. The fixture writes the install's code-page setting and creates an
 * owner form before any dialog. RecordingLookup plays the lookup window lent by the program form
 * and records each request as a slash-joined text, and grid_ always follows the dialog opened
 * last. NotifyPortalTest adds a loopback HTTP service, so the lookup goes to the portal's user
 * directory instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/NotifyCF.h"
#include "dialogs/PortalUser.h"
#include "platform/CodePage.h"
#include "support/LoopbackHttpService.h"
#include "support/TempDir.h"
#include "support/ProcessState.h"
#include "support/ZentorFixture.h"
#include "vcl/BitBtn.h"
#include "vcl/Memo.h"
#include "vcl/StringAlignGrid.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

// Every non-empty receivers XML begins with this declaration under code page 936.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
constexpr char kSystemUser[] = "1.系统用户";
constexpr char kPortalUser[] = "5.Portal用户";

// A lookup window that records what it was asked and answers from a script.
struct RecordingLookup {
    std::vector<std::string> asked;
    Variant answer;
    // The callback captures this, so lookup_ must outlive every dialog given the callback; as a
    // fixture member it does.
    F2DataRequest Request()
    {
        return [this](const AnsiString& table, const AnsiString& kind, const Variant& params, const AnsiString& text, bool multi) {
            // A call with table "QVNMA", kind "04", no params, empty text and single choice is
            // recorded as "QVNMA/04/-//single".
            asked.push_back(table + "/" + kind + "/" + (params.IsEmpty() ? "-" : "params") + "/" + text + "/" +
                            (multi ? "multi" : "single"));
            return answer;
        };
    }
};

class NotifyTest : public test::VclTest {
protected:
    void SetUp() override
    {
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\n");
        owner_ = NewForm<TQVForm>(Application);
    }

    TfrmNotify* OpenDialog(const AnsiString& xml, const AnsiString& portalFlag = "N", const AnsiString& address = "")
    {
        // The sources carry the lookup callback, the user "admin" and the organisation "C01"; the
        // portal test finds both in its request body.
        auto* dialog = NewForm<TfrmNotify>(owner_, ReceiverSources{lookup_.Request(), "admin", "C01", {}});
        // Open takes the flag, the address and then the XML, whereas OpenDialog takes the XML
        // first.
        dialog->Open(portalFlag, address, xml);
        dialog->Show();
        grid_ = dialog->grReceive();
        return dialog;
    }

    // The data rows as comma texts.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // Starting at FixedRows skips the header, and each row's eight cells are joined by
        // CommaText.
        for (int r = grid_->FixedRows(); r < grid_->RowCount(); ++r) rows.push_back(grid_->Rows(r)->CommaText());
        return rows;
    }

    test::ScopedProcessCodePage codePage_{936};
    test::ZentorInstall install_;
    RecordingLookup lookup_;
    TQVForm* owner_ = nullptr;
    TStringAlignGrid* grid_ = nullptr;
};

TEST_F(NotifyTest, OpensWithTheDesignedGridAndOneReceiverKind)
{
    struct Case {
        const char* flag;
        const char* address;
        const char* kind;
    };
    // The portal kind is offered only when the flag and the address are both non-blank after
    // trimming: the padded "Y  " and its padded address count, but the all-blank address does not.
    for (const Case& c : {Case{"N", "", kSystemUser}, Case{"Y", "", kSystemUser}, Case{"N", "http://portal/ws", kSystemUser},
                          Case{"Y", "http://portal/ws", kPortalUser}, Case{"Y  ", " http://portal/ws  ", kPortalUser},
                          Case{"Y", "   ", kSystemUser}}) {
        TfrmNotify* dialog = OpenDialog("N", c.flag, c.address);
        EXPECT_EQ(dialog->me01()->Lines()->Text(), std::string(c.kind) + "\r\n") << c.flag << " " << c.address;
        EXPECT_EQ(grid_->ColEditor(4).PickList, std::vector<AnsiString>{c.kind});
        FreeComponent(dialog);
    }
    TfrmNotify* dialog = OpenDialog("N");
    EXPECT_EQ(dialog->Caption(), "被通知人");
    EXPECT_EQ(grid_->Rows(0)->CommaText(), "收件人,姓名,手机号码,邮箱地址,类型,消息,短信,邮件");
    EXPECT_EQ(grid_->ColWidths(3), 133);
    EXPECT_EQ(grid_->DefaultRowHeight(), 18);
    EXPECT_EQ(grid_->FixedCols(), 0);
    EXPECT_EQ(grid_->ColEditor(0).Kind, ceEditButton);
    EXPECT_EQ(grid_->ColEditor(7).Kind, ceCheckBox);
    // The XML "N" means no receivers, so the grid shows one empty row with all three flags set to
    // N.
    EXPECT_EQ(Rows(), std::vector<std::string>{",,,,,N,N,N"});
    EXPECT_TRUE(grid_->EditorShowing());
    EXPECT_TRUE(dialog->BitBtn1()->Default());
    EXPECT_TRUE(dialog->BitBtn2()->Cancel());
}

TEST_F(NotifyTest, ReadsTheReceiversIntoRows)
{
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> rows;
    };
    const std::string root = std::string(kDeclaration) + "<Root>";
    // Msg holds the flags for the message, SMS and mail columns in that order, and a short Msg
    // like "YN" leaves the rest N. Type "1" shows the matching pick-list entry, while Type "5" is
    // missing from the list and shows nothing. Gaps in R numbering still read in order, and empty
    // or broken text gives the single empty row.
    const Case cases[] = {
        {"two receivers",
         root + "<R1 ID=\"u01\" Name=\"张三\" Mob=\"139\" Mail=\"z@x\" Type=\"1\" Msg=\"YNY\"/><R2 ID=\"u02\" Name=\"\" Msg=\"YN\"/></Root>",
         {"u01,张三,139,z@x,1.系统用户,Y,N,Y", "u02,,,,,Y,N,N"}},
        {"a kind the list lacks", root + "<R1 ID=\"p1\" Name=\"x\" Type=\"5\" Msg=\"NNY\"/></Root>", {"p1,x,,,,N,N,Y"}},
        {"no Msg carries no flags", root + "<R1 ID=\"a\" Msg=\"YYY\"/><R2 ID=\"b\"/></Root>", {"a,,,,,Y,Y,Y", "b,,,,,N,N,N"}},
        {"a gap in the numbers", root + "<R1 ID=\"a\" Msg=\"YNN\"/><R3 ID=\"c\" Msg=\"NYN\"/></Root>", {"a,,,,,Y,N,N", "c,,,,,N,Y,N"}},
        {"nobody", "N", {",,,,,N,N,N"}},
        {"empty", "", {",,,,,N,N,N"}},
        {"not XML", "<Root><R1 ID=\"a\"", {",,,,,N,N,N"}},
        {"an empty root", root + "</Root>", {",,,,,N,N,N"}},
    };
    TfrmNotify* dialog = OpenDialog("N");
    for (const Case& c : cases) {
        dialog->ReadReceivers(c.xml);
        EXPECT_EQ(Rows(), c.rows) << c.name;
    }
}

TEST_F(NotifyTest, WritesTheGridOnOk)
{
    TfrmNotify* dialog = OpenDialog("N");
    // Five rows are the header plus the four data rows filled below.
    grid_->SetRowCount(5);
    const std::vector<std::vector<std::string>> rows = {
        {"", "no id", "139", "", "", "Y", "Y", "Y"},
        {"u01", "张三", "", "z@x", kSystemUser, "Y", "N", "Y"},
        {"", "", "", "", "", "N", "N", "N"},
        {"u02", "", "139", "", "", "N", "N", "N"},
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) grid_->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
    const AnsiString xml = dialog->ReceiversXml();
    // Rows with an empty ID are dropped, even one with a name and phone, and the rest are
    // renumbered R1 and R2. Empty Mob and Mail attributes are omitted while Name is always
    // written, and Type keeps only the number before the dot.
    EXPECT_EQ(xml, std::string(kDeclaration) +
                       "<Root><R1 ID=\"u01\" Name=\"张三\" Mail=\"z@x\" Type=\"1\" Msg=\"YNY\"/>"
                       "<R2 ID=\"u02\" Name=\"\" Mob=\"139\" Msg=\"NNN\"/></Root>");
    dialog->ReadReceivers(xml);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"u01,张三,,z@x,1.系统用户,Y,N,Y", "u02,,139,,,N,N,N"}))
        << "the row after the empty ones comes back";

    for (int r = 1; r < grid_->RowCount(); ++r) grid_->SetCells(0, r, "");
    // With every ID cleared the dialog writes "N", the same text it reads as no receivers.
    EXPECT_EQ(dialog->ReceiversXml(), "N");
}

// A person edits the grid the way the dialog offers: typing, the kind pick
// list, a check box, Down for a new row, F2 into the lookup window; OK.
TEST_F(NotifyTest, EditingThenOkGivesTheEditedXml)
{
    lookup_.answer = VarArrayOf({VarArrayOf({"u02", "李四", "", "ls@x", "more"})});
    AnsiString result;
    robot.OnNextModalForm([&](TCustomForm& form) {
        auto& dialog = dynamic_cast<TfrmNotify&>(form);
        TStringAlignGrid* grid = dialog.grReceive();
        // Typing "1" in the kind column selects the pick-list entry that starts with it.
        const std::pair<int, const char*> typed[] = {{0, "u01"}, {1, "张三"}, {2, "13800000000"}, {4, "1"}};
        for (const auto& [col, text] : typed) {
            grid->FocusCell(col, 1);
            robot.Type(grid, text);
        }
        grid->FocusCell(6, 1);
        // Space toggles the SMS check box in column 6, which gives row 1 the Msg "NYN".
        robot.PressKey(VK_SPACE);
        robot.PressKey(VK_DOWN);
        EXPECT_EQ(grid->RowCount(), 3) << "Down on the last row adds one";
        EXPECT_EQ(grid->Row(), 2);
        grid->FocusCell(0, 2);
        // The lookup's first row fills ID, name, mobile and mail, and its fifth value is dropped;
        // the row also gets kind 1 and a message flag of Y, hence "YNN".
        robot.PressKey(VK_F2);
        robot.Click(dialog.BitBtn1());
    });
    // EditNotifyReceivers shows the dialog modally, and the robot callback runs while it is
    // showing.
    EXPECT_TRUE(EditNotifyReceivers(owner_, "N", "N", result, "", ReceiverSources{lookup_.Request(), "admin", "C01", {}}));
    EXPECT_EQ(result, std::string(kDeclaration) +
                          "<Root><R1 ID=\"u01\" Name=\"张三\" Mob=\"13800000000\" Type=\"1\" Msg=\"NYN\"/>"
                          "<R2 ID=\"u02\" Name=\"李四\" Mail=\"ls@x\" Type=\"1\" Msg=\"YNN\"/></Root>");
    EXPECT_EQ(lookup_.asked, std::vector<std::string>{"QVNMA/04/-//single"});
    EXPECT_EQ(owner_->ComponentCount(), 2) << "the dialog is freed (converter and language controller remain)";
}

TEST_F(NotifyTest, CancelReturnsTheGivenTextByteForByte)
{
    // The inputs hold layout whitespace, an unknown attribute and malformed text, so only
    // returning the original string unchanged passes.
    for (const AnsiString& given : {AnsiString(kDeclaration) + "<Root>\r\n <R2 ID=\"b\" Extra=\"1\"/>\r\n</Root>",
                                   AnsiString("not xml <"), AnsiString("N")}) {
        // The preset value shows whether result is overwritten at all.
        AnsiString result = "untouched?";
        robot.OnNextModalForm([&](TCustomForm& form) {
            auto& dialog = dynamic_cast<TfrmNotify&>(form);
            dialog.grReceive()->SetCells(0, 1, "changed");
            robot.PressKey(dialog.grReceive(), VK_ESCAPE);
        });
        EXPECT_FALSE(EditNotifyReceivers(owner_, given, "N", result, "", {}));
        EXPECT_EQ(result, given);
        ASSERT_FALSE(robot.ModalForms().empty());
        EXPECT_EQ(robot.ModalForms().back().Result, mrCancel);
    }
}

TEST_F(NotifyTest, CtrlDeleteDeletesTheRowButNeverTheHeader)
{
    TfrmNotify* dialog = OpenDialog(std::string(kDeclaration) + "<Root><R1 ID=\"a\"/><R2 ID=\"b\"/></Root>");
    (void)dialog;
    grid_->FocusCell(2, 1);
    // Ctrl+Delete on the first of two rows removes it. On the only remaining row it clears the
    // cells instead, so the Y set below reverts to N and a data row stays under the header.
    robot.PressKey(grid_, VK_DELETE, {ssCtrl});
    EXPECT_EQ(Rows(), std::vector<std::string>{"b,,,,,N,N,N"});
    grid_->SetCells(5, 1, "Y");
    robot.PressKey(grid_, VK_DELETE, {ssCtrl});
    EXPECT_EQ(grid_->RowCount(), 2);
    EXPECT_EQ(grid_->FixedRows(), 1) << "the header stays a header";
    EXPECT_EQ(grid_->Cells(0, 0), "收件人");
    EXPECT_EQ(Rows(), std::vector<std::string>{",,,,,N,N,N"}) << "the only row is emptied";
    robot.PressKey(grid_, VK_DELETE);
    EXPECT_EQ(grid_->RowCount(), 2) << "Delete alone deletes nothing";
}

// The first row of the lookup window's answer fills the receiver's cells;
// an answer of nothing leaves the row alone.
TEST_F(NotifyTest, SystemUserLookupTakesTheFirstRowOfAnyAnswerShape)
{
    // This is a 2×4 array with rows 0..1 and columns 0..3, of which only row 0 should reach the
    // grid.
    Variant table = VarArrayCreate(VarBound{0, 1}, VarBound{0, 3});
    for (int j = 0; j < 4; ++j) {
        table(0, j) = "t" + std::to_string(j);
        table(1, j) = "second";
    }
    struct Case {
        const char* name;
        Variant answer;
        const char* row;
    };
    // Missing columns stay blank, a nested array and Null become blank, and 7 becomes "7".
    // Unassigned, Null, a scalar and an empty array change nothing. A taken answer also sets kind
    // 1 and the message flag to Y, keeping SMS N and mail Y from the old row.
    const Case cases[] = {
        {"array of rows", VarArrayOf({VarArrayOf({"u1", "n1", "m1", "e1"}), VarArrayOf({"u2"})}), "u1,n1,m1,e1,1.系统用户,Y,N,Y"},
        {"one row", VarArrayOf({"u3", "n3", "m3", "e3", "extra"}), "u3,n3,m3,e3,1.系统用户,Y,N,Y"},
        {"two dimensions", table, "t0,t1,t2,t3,1.系统用户,Y,N,Y"},
        {"fewer than four columns", VarArrayOf({VarArrayOf({"u4", "n4"})}), "u4,n4,,,1.系统用户,Y,N,Y"},
        {"values without text", VarArrayOf({"u5", VarArrayOf({"x"}), Variant::Null(), 7}), "u5,,,7,1.系统用户,Y,N,Y"},
        {"unassigned", Variant(), "old,name,,,,N,N,Y"},
        {"null", Variant::Null(), "old,name,,,,N,N,Y"},
        {"a single value", Variant("u9"), "old,name,,,,N,N,Y"},
        {"an empty array", VarArrayCreate(0, -1), "old,name,,,,N,N,Y"},
    };
    TfrmNotify* dialog = OpenDialog(std::string(kDeclaration) + "<Root><R1 ID=\"old\" Name=\"name\" Msg=\"NNY\"/></Root>");
    for (const Case& c : cases) {
        // The row is restored before each case so every answer lands on the same starting row.
        dialog->ReadReceivers(std::string(kDeclaration) + "<Root><R1 ID=\"old\" Name=\"name\" Msg=\"NNY\"/></Root>");
        lookup_.answer = c.answer;
        grid_->FocusCell(0, 1);
        // Clicking just inside the cell editor's button is a second route to the lookup besides
        // F2.
        robot.ClickAt(grid_, Point(grid_->EditButtonRect().Left + 2, grid_->EditButtonRect().Top + 2));
        EXPECT_EQ(Rows(), std::vector<std::string>{c.row}) << c.name;
    }
    // Every case asks exactly once, including the answers that change nothing.
    EXPECT_EQ(lookup_.asked.size(), std::size(cases));
}

TEST_F(NotifyTest, LookupOnlyFromTheReceiverColumnOfAnEditableGrid)
{
    lookup_.answer = VarArrayOf({"u1", "n1"});
    OpenDialog("N");
    grid_->FocusCell(1, 1);
    robot.PressKey(grid_, VK_F2);
    // Calling LookupReceiver directly from column 1 also asks nothing, so the column check sits in
    // the method and not only in the key handling.
    dynamic_cast<TfrmNotify*>(grid_->Owner())->LookupReceiver();
    EXPECT_TRUE(lookup_.asked.empty());
    grid_->FocusCell(0, 1);
    grid_->SetOptions(grid_->Options() - TGridOptions{goEditing});
    robot.PressKey(grid_, VK_F2);
    EXPECT_TRUE(lookup_.asked.empty());
    grid_->SetOptions(grid_->Options() + TGridOptions{goEditing});
    robot.PressKey(grid_, VK_F2);
    EXPECT_EQ(lookup_.asked.size(), 1u);
    EXPECT_EQ(grid_->Cells(0, 1), "u1");

    // The program form has not lent a lookup window: nothing happens.
    auto* alone = NewForm<TfrmNotify>(owner_);
    alone->Open("N", "", "N");
    alone->grReceive()->FocusCell(0, 1);
    alone->LookupReceiver();
    EXPECT_EQ(alone->grReceive()->Cells(0, 1), "");
}

TEST_F(NotifyTest, ReceiverCellsHintAtTheLookupKey)
{
    OpenDialog("N");
    const auto hintAt = [&](int col, int row) {
        const TRect r = grid_->CellRect(col, row);
        return grid_->HintAt(Point(r.Left + 1, r.Top + 1));
    };
    // The hint appears only on data cells of the receiver column, and only while the grid is
    // editable.
    EXPECT_EQ(hintAt(0, 1), "[F2]系统用户开窗");
    EXPECT_EQ(hintAt(0, 0), "");
    EXPECT_EQ(hintAt(1, 1), "");
    grid_->SetOptions(grid_->Options() - TGridOptions{goEditing});
    EXPECT_EQ(hintAt(0, 1), "");
}

// A Traditional Chinese installation: the kind list and the texts are Big5,
// and the receivers XML says so.
TEST_F(NotifyTest, UnderCodePage950TheXmlIsBig5AndSaysSo)
{
    test::ScopedProcessCodePage big5(950);
    install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=950\n");
    TfrmNotify* dialog = OpenDialog("N");
    const AnsiString kind = dialog->QvConverter()->GBToBig5(kSystemUser);
    // If the conversion left the text unchanged, the pick-list check could not tell which code
    // page was used.
    ASSERT_NE(kind, kSystemUser);
    EXPECT_EQ(grid_->ColEditor(4).PickList, std::vector<AnsiString>{kind});
    const AnsiString name = *FromWide(WideString(u8"張三"), CP_BIG5);
    grid_->SetCells(0, 1, "u01");
    grid_->SetCells(1, 1, name);
    grid_->FocusCell(4, 1);
    robot.Type(grid_, "1");
    EXPECT_EQ(grid_->Cells(4, 1), kind);
    const AnsiString xml = dialog->ReceiversXml();
    // The declaration names Big5, and the Big5 name bytes are written into the XML unchanged.
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"Big5\"?><Root><R1 ID=\"u01\" Name=\"" + name +
                       "\" Type=\"1\" Msg=\"NNN\"/></Root>");
    dialog->ReadReceivers(xml);
    EXPECT_EQ(grid_->Rows(1)->CommaText(), "u01," + name + ",,," + kind + ",N,N,N");
}

class NotifyPortalTest : public NotifyTest {
protected:
    TfrmNotify* OpenWithPortal()
    {
        // The existing row has a mobile, a mail and Msg "NNY", so the tests can see which cells a
        // portal pick replaces.
        TfrmNotify* dialog = OpenDialog(std::string(kDeclaration) + "<Root><R1 ID=\"old\" Mob=\"139\" Mail=\"o@x\" Msg=\"NNY\"/></Root>",
                                        "Y", service_.Address());
        grid_->FocusCell(0, 1);
        return dialog;
    }

    test::TempDir temp_;
    test::ScopedEnv tmpdir_{"TMPDIR", temp_.Folder()};
    test::LoopbackHttpService service_;
};

// With the portal, the receiver comes from the portal's directory: the user
// picks one, and mobile and mail stay as they were.
TEST_F(NotifyPortalTest, PicksAPortalUser)
{
    // Status code 0 with two Record elements gives the picker one row per user, p1 and then p2.
    service_.Answer({200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><Status code=\"0\"/>"
                          "<Record><Field name=\"Id\" value=\"p1\"/><Field name=\"Name\" value=\"Li\"/></Record>"
                          "<Record><Field name=\"Id\" value=\"p2\"/><Field name=\"Name\" value=\"Wang\"/></Record>"
                          "</Response>"});
    OpenWithPortal();
    robot.OnNextModalForm([](TCustomForm& form) {
        auto& picker = dynamic_cast<TfrmPortalUser&>(form);
        EXPECT_EQ(picker.Caption(), "被通知人") << "the picker takes the receivers dialog's caption";
        // Row 2 is the second user, p2, below the picker's header row.
        picker.grUser()->SetRow(2);
        picker.BitBtn1()->Click();
    });
    robot.PressKey(grid_, VK_F2);
    // Only ID and name come from the portal; the kind becomes the portal entry and the message
    // flag Y, as with the system-user lookup.
    EXPECT_EQ(Rows(), std::vector<std::string>{"p2,Wang,139,o@x,5.Portal用户,Y,N,Y"});
    ASSERT_EQ(service_.Requests().size(), 1u);
    EXPECT_NE(service_.Requests()[0].Body.find("user=\"admin\""), std::string::npos);
    EXPECT_NE(service_.Requests()[0].Body.find("<Organization name=\"C01\"/>"), std::string::npos);
    EXPECT_TRUE(lookup_.asked.empty()) << "no system-user lookup";

    robot.OnNextModalForm([](TCustomForm& form) { dynamic_cast<TfrmPortalUser&>(form).BitBtn2()->Click(); });
    robot.PressKey(grid_, VK_F2);
    EXPECT_EQ(Rows(), std::vector<std::string>{"p2,Wang,139,o@x,5.Portal用户,Y,N,Y"}) << "cancelled: unchanged";
}

TEST_F(NotifyPortalTest, PortalErrorsLeaveTheRowAlone)
{
    // A nonzero status carries a Description, which the error dialog shows, and no picker opens.
    service_.Answer({200, "<Response><Status code=\"1\" Description=\"no rights\"/></Response>"});
    OpenWithPortal();
    robot.ExpectErrorDialog();
    robot.PressKey(grid_, VK_F2);
    ASSERT_EQ(robot.Dialogs().size(), 1u);
    EXPECT_TRUE(robot.LastDialog()->Text.starts_with("Call portal webservice error! \n\rno rights"));
    EXPECT_TRUE(robot.ModalForms().empty()) << "no picker";
    EXPECT_EQ(Rows(), std::vector<std::string>{"old,,139,o@x,,N,N,Y"});
}

TEST_F(NotifyTest, HeaderTextsComeFromTheLanguageFile)
{
    // A Cells<col><row> entry replaces that header cell's text: Cells10 sets column 1 and Cells70
    // sets column 7, while Cells20 has no Msg and leaves column 2 unchanged.
    install_.WriteFile("client/MultiLanguage/CHS/TfrmNotify.Lng",
                       "<TfrmNotify><Cells10 Msg=\"Name\"/><Cells70 Msg=\"Mail\"/><Cells20/></TfrmNotify>");
    OpenDialog("N");
    EXPECT_EQ(grid_->Rows(0)->CommaText(), "收件人,Name,手机号码,邮箱地址,类型,消息,短信,Mail");
}

}  // namespace
}  // namespace qvn
