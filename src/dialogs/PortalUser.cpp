/*
 * Builds the portal user picker in code and runs it modally. The constructor lays out a two-column
 * grid with a fixed header row, and the OK and Cancel buttons. SetUsers fills one row per user
 * below the header and records their count. CurrentUser uses that count to reject the header row
 * or any row past the users. PickPortalUser creates the form, fills it, shows it and frees it on
 * every path out.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/PortalUser.h"

#include "platform/ScopeExit.h"
#include "dialogs/DialogButton.h"
#include "vcl/BitBtn.h"
#include "vcl/Grids.h"
#include "vcl/PropTable.h"

namespace qvn {

// Registers the three controls under their names and classes so the form's property table can find
// them.
QVN_DEFINE_CLASS_INFO(TfrmPortalUser, TfrmQVDialog, [](TPropTable& t) {
    AddObjectProp<TfrmPortalUser, &TfrmPortalUser::grUser>(t, "grUser", "TStringGrid");
    AddObjectProp<TfrmPortalUser, &TfrmPortalUser::BitBtn1>(t, "BitBtn1", "TBitBtn");
    AddObjectProp<TfrmPortalUser, &TfrmPortalUser::BitBtn2>(t, "BitBtn2", "TBitBtn");
})

TfrmPortalUser::TfrmPortalUser(TComponent* owner) : TfrmQVDialog(owner)
{
    SetCaption("Portal 用户信息查询");
    SetClientWidth(359);
    SetClientHeight(426);

    grUser_ = new TStringGrid(this);
    grUser_->SetName("grUser");
    grUser_->SetParent(this);
    grUser_->SetBounds(8, 8, 343, 376);
    grUser_->SetColCount(2);
    grUser_->SetRowCount(2);
    grUser_->SetFixedCols(0);
    grUser_->SetFixedRows(1);
    grUser_->SetDefaultRowHeight(18);
    grUser_->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
    grUser_->SetColWidths(0, 154);
    grUser_->SetColWidths(1, 143);
    grUser_->SetCells(0, 0, "用户编号");
    grUser_->SetCells(1, 0, "用户名称");
    grUser_->SetTabStop(true);

    BitBtn1_ = NewDialogButton(this, "BitBtn1", "确定", mrOk, 96, 392);
    BitBtn1_->SetDefault(true);
    BitBtn2_ = NewDialogButton(this, "BitBtn2", "取消", mrCancel, 188, 392);
    BitBtn2_->SetCancel(true);
}

void TfrmPortalUser::SetUsers(const std::vector<PortalUser>& users)
{
    userCount_ = static_cast<int>(users.size());
    // With no users the grid keeps only the header: 0 users gives one row.
    grUser_->SetRowCount(userCount_ + 1);
    for (int i = 0; i < userCount_; ++i) {
        grUser_->SetCells(0, i + 1, users[static_cast<size_t>(i)].Id);
        grUser_->SetCells(1, i + 1, users[static_cast<size_t>(i)].Name);
    }
}

std::optional<PortalUser> TfrmPortalUser::CurrentUser() const
{
    const int row = grUser_->Row();
    // Row 0 is the header; with 3 users, only rows 1 to 3 name a user.
    if (row < 1 || row > userCount_) return std::nullopt;
    return PortalUser{grUser_->Cells(0, row), grUser_->Cells(1, row)};
}

std::optional<PortalUser> PickPortalUser(TComponent* owner, const std::vector<PortalUser>& users)
{
    auto* picker = NewForm<TfrmPortalUser>(owner);
    // Frees the picker after ShowModal on every return, also when something raises.
    const ScopeExit free([picker] { FreeComponent(picker); });
    picker->SetUsers(users);
    if (picker->ShowModal() != mrOk) return std::nullopt;
    return picker->CurrentUser();
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
