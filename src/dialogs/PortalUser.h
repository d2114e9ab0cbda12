#pragma once
#ifndef QVN_BASIC_EDITION
// TfrmPortalUser: the picker in which the user chooses one portal user (ID
// and name per row, whole-row selection, read-only).

#include <optional>
#include <vector>

#include "dialogs/PortalDirectory.h"
#include "dialogs/QVDialog.h"

namespace qvn {

class TBitBtn;
class TStringGrid;

class TfrmPortalUser : public TfrmQVDialog {
    QVN_CLASS_INFO()
public:
    explicit TfrmPortalUser(TComponent* owner);

    TStringGrid* grUser() const { return grUser_; }
    TBitBtn* BitBtn1() const { return BitBtn1_; }
    TBitBtn* BitBtn2() const { return BitBtn2_; }

    // One row per user below the header.
    void SetUsers(const std::vector<PortalUser>& users);
    // The user of the current row; nothing while no user row is current
    // (an empty list leaves only the header).
    std::optional<PortalUser> CurrentUser() const;

private:
    TStringGrid* grUser_;
    TBitBtn* BitBtn1_;
    TBitBtn* BitBtn2_;
    int userCount_ = 0;
};

// Shows the picker owned by owner (the receivers dialog, whose caption it
// takes); the chosen user after OK, nothing after Cancel or closing.
std::optional<PortalUser> PickPortalUser(TComponent* owner, const std::vector<PortalUser>& users);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
