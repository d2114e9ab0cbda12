#pragma once
// TfrmInputDay: the date picker of the F2 window service. The date is
// entered as "yyyymmdd"; Up/Down move it by a day. OK (Enter) answers a
// valid date, Cancel (Esc) or closing answers "".

#include "vcl/Form.h"

namespace qvn {

class TButton;
class TEdit;

class TfrmInputDay : public TForm {
    QVN_CLASS_INFO()
public:
    explicit TfrmInputDay(TComponent* owner);

    TEdit* edDate() const { return edDate_; }
    TButton* btnOK() const { return btnOK_; }
    TButton* btnCancel() const { return btnCancel_; }

    // The entered date "yyyymmdd"; "" while it is none.
    std::string Date() const;

private:
    void edDateKeyDown(TObject* sender, Word& key, TShiftState shift);

    TEdit* edDate_;
    TButton* btnOK_;
    TButton* btnCancel_;
};

// Shows the picker at the initial date (today when that is no valid date).
std::string ShowInputDayWindow(const std::string& initial);

}  // namespace qvn
