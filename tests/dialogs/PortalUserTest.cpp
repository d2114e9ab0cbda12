/*
 * Tests the portal user picker, a form with a two-column grid of user ID and name under a header
 * row and OK and Cancel buttons. The fixture's Pick helper hooks the next modal form, notes its
 * caption and row count, runs the given work on it and returns what PickPortalUser gives back.
 * That is the user on the current row after OK, or nothing after Cancel, after closing, or when
 * the list is empty.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "dialogs/PortalUser.h"
#include "support/ProcessState.h"
#include "support/ZentorFixture.h"
#include "vcl/BitBtn.h"
#include "vcl/Grids.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

class PortalUserTest : public test::VclTest {
protected:
    void SetUp() override
    {
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\n");
        owner_ = NewForm<TQVForm>(Application);
        // The picker takes this caption from its owner.
        owner_->SetCaption("被通知人");
    }
    // Picks with the given work on the shown picker.
    std::optional<PortalUser> Pick(const std::vector<PortalUser>& users, std::function<void(TfrmPortalUser&)> work)
    {
        // The hook must be set before PickPortalUser, because the modal form runs inside that
        // call.
        robot_.OnNextModalForm([&, work](TCustomForm& form) {
            // The reference cast throws std::bad_cast if the modal form is not the picker.
            auto& picker = dynamic_cast<TfrmPortalUser&>(form);
            seenCaption_ = picker.Caption();
            seenRows_ = picker.grUser()->RowCount();
            work(picker);
        });
        return PickPortalUser(owner_, users);
    }

    test::ScopedProcessCodePage codePage_{936};
    test::ZentorInstall install_;
    test::Robot robot_;
    TQVForm* owner_ = nullptr;
    AnsiString seenCaption_;
    int seenRows_ = 0;
};

// Three users, one with an empty name, give a grid of four rows once the header is counted.
const std::vector<PortalUser> kUsers = {{"u1", "Li"}, {"u2", "\xD5\xC5\xC8\xFD"}, {"u3", ""}};

TEST_F(PortalUserTest, TheGridShowsOneRowPerUserUnderTheHeader)
{
    auto* picker = NewForm<TfrmPortalUser>(owner_);
    picker->SetUsers(kUsers);
    TStringGrid* grid = picker->grUser();
    EXPECT_EQ(picker->Caption(), "被通知人");
    EXPECT_EQ(grid->ColCount(), 2);
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->FixedRows(), 1);
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_TRUE(grid->Options().Contains(goRowSelect));
    EXPECT_FALSE(grid->Options().Contains(goEditing));
    EXPECT_EQ(grid->Cells(0, 0), "用户编号");
    EXPECT_EQ(grid->Cells(1, 0), "用户名称");
    // Row 0 is the header, so row 2 holds the second user.
    EXPECT_EQ(grid->Cells(0, 2), "u2");
    EXPECT_EQ(grid->Cells(1, 2), "\xD5\xC5\xC8\xFD");
    EXPECT_EQ(picker->BitBtn1()->Caption(), "确定");
    EXPECT_EQ(picker->BitBtn2()->Caption(), "取消");
    FreeComponent(picker);
}

TEST_F(PortalUserTest, OkPicksTheCurrentRowCancelPicksNothing)
{
    EXPECT_EQ(Pick(kUsers,
                   [](TfrmPortalUser& p) {
                       // Row 2 is u2, the user OK is expected to return.
                       p.grUser()->SetRow(2);
                       p.BitBtn1()->Click();
                   }),
              (PortalUser{"u2", "\xD5\xC5\xC8\xFD"}));
    EXPECT_EQ(seenCaption_, "被通知人");
    EXPECT_EQ(seenRows_, 4);
    // Enter in the grid presses the default button.
    EXPECT_EQ(Pick(kUsers, [this](TfrmPortalUser& p) { robot_.PressKey(p.grUser(), VK_RETURN); }),
              (PortalUser{"u1", "Li"}));
    EXPECT_EQ(Pick(kUsers,
                   [](TfrmPortalUser& p) {
                       p.grUser()->SetRow(3);
                       p.BitBtn2()->Click();
                   }),
              std::nullopt);
    EXPECT_EQ(Pick(kUsers, [](TfrmPortalUser&) {}), std::nullopt);  // closed
}

TEST_F(PortalUserTest, OkOnAnEmptyListPicksNothingNotTheHeader)
{
    // With no users only the header row exists, and OK there returns nothing rather than the
    // header texts.
    EXPECT_EQ(Pick({}, [](TfrmPortalUser& p) { p.BitBtn1()->Click(); }), std::nullopt);
    EXPECT_EQ(seenRows_, 1);
}

}  // namespace
}  // namespace qvn
