#pragma once
#ifndef QVN_BASIC_EDITION
// TfrmQVDialog: the base of the small modal dialogs that belong to a program
// form. It takes its owner's caption, converts its texts when created, turns
// F2, F3 and F4 (pressed, or asked for by a control with QVM_F2KEY,
// QVM_F3KEY, QVM_F4KEY) into overridable actions on the control concerned,
// and lets Enter move to the next control except in memos and grids, where
// Enter belongs to the text or to the grid.

#include "lang/QVForm.h"

namespace qvn {

class TfrmQVDialog : public TQVForm {
    QVN_CLASS_INFO()
public:
    explicit TfrmQVDialog(TComponent* owner);

    void FormCreate(TObject* sender) override;
    void FormShow(TObject* sender) override;
    virtual void FormKeyDown(TObject* sender, Word& key, TShiftState shift);
    virtual void FormKeyPress(TObject* sender, char& key);

    // Key actions on a control of the dialog; by default they focus it.
    virtual void F2Action(Word& key, TWinControl* control);
    virtual void F3Action(Word& key, TWinControl* control);
    virtual void F4Action(Word& key, TWinControl* control);

    void Dispatch(TMessage& message) override;

private:
    // A data-aware combo box whose items are "code<TAB>description" shows the code.
    void ShowComboCodes();
};

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
