#pragma once
// TfrmLookupWindow: the picker the F2 window service shows over the rows of a
// master table. A filter edit narrows the list to the rows that contain its
// text in any cell; the list takes one row or, for a multiple lookup, several.
// OK (Enter) answers the chosen rows, Cancel (Esc) or closing answers nothing.

#include <string>
#include <vector>

#include "platform/Variant.h"
#include "vcl/Form.h"
#include "vcl/Messages.h"

namespace qvn {

class TButton;
class TEdit;
class TLabel;
class TListView;

class TfrmLookupWindow : public TForm {
    QVN_CLASS_INFO()
public:
    explicit TfrmLookupWindow(TComponent* owner);

    TEdit* edFilter() const { return edFilter_; }
    TListView* lvRows() const { return lvRows_; }
    TLabel* lbCount() const { return lbCount_; }
    TButton* btnOK() const { return btnOK_; }
    TButton* btnCancel() const { return btnCancel_; }

    // The window's words for the installation's user-interface code page:
    // English for "437", else Chinese (traditional in a Big5 process). A
    // new window speaks as the process's system code page says.
    void SetLanguage(const std::string& uiCodePage);

    // The rows to pick from, each a one-dimensional array (a plain value is a
    // row of one cell); the list shows as many columns as the widest row.
    void SetRows(std::vector<Variant> rows);
    void SetMultiSelect(bool multi);
    // Selects the first shown row whose first cell begins with text (ASCII
    // case ignored); nothing when the text is empty or no row matches.
    void SelectStartingWith(const AnsiString& text);
    // The chosen rows: Empty when none is chosen; the row itself for a
    // single lookup; an array (from 0) of the rows in their order for a
    // multiple one, with the rows chosen under an earlier filter.
    Variant Picked() const;

private:
    void ShowFiltered();
    // Per row: chosen in the list, or (hidden by the filter) chosen before.
    std::vector<bool> ChosenRows() const;
    void edFilterChange(TObject* sender);
    void edFilterKeyDown(TObject* sender, Word& key, TShiftState shift);
    void lvRowsDblClick(TObject* sender);

    TLabel* lbFilter_;
    TEdit* edFilter_;
    TListView* lvRows_;
    TLabel* lbCount_;
    TButton* btnOK_;
    TButton* btnCancel_;
    std::vector<Variant> rows_;
    std::vector<std::vector<std::string>> texts_;  // the cells as shown, per row
    std::vector<bool> chosen_;                     // per row, as of the last change of the filter
    std::string uiCodePage_;
};

struct TLookupWindowRequest {
    AnsiString Caption;
    std::vector<Variant> Rows;
    bool Multi = false;
    AnsiString CurrentText;  // the row it starts on
    HWND Owner = 0;          // the window of the form that asked: the window opens over it
    std::string CodePage = {};  // the language of its words (TfrmLookupWindow::SetLanguage); none: the process's
};

// Shows the window modally through the dialog host, over the form that
// asked (see Owner), and frees it; answers
// what Picked() answered after OK, Empty otherwise.
Variant ShowLookupWindow(const TLookupWindowRequest& request);

}  // namespace qvn
