/*
 * Builds the lookup form in code, fills it with rows given as variants, and runs it modally for
 * ShowLookupWindow. SetRows turns each row's cells to text once. ShowFiltered rebuilds the list
 * from those texts whenever the filter changes, storing each shown item's row index in the item's
 * data. The chosen_ vector carries selections across filters in a multiple lookup, and Picked maps
 * the final selection back to the original row variants.
 */
#include "LookupWindow.h"

#include <algorithm>
#include <exception>

#include "platform/AsciiText.h"
#include "platform/CodePage.h"
#include "platform/ScopeExit.h"
#include "platform/VariantText.h"
#include "WindowButton.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/Messages.h"
#include "vcl/PropTable.h"
#include "vcl/Screen.h"

namespace qvn {
namespace {

std::vector<std::string> CellTexts(const Variant& row)
{
    // A scalar, or an array that is not one-dimensional, counts as a row of one cell.
    if (!row.IsArray() || row.DimCount() != 1) return {PlainTextOf(row)};
    std::vector<std::string> cells;
    for (int i = row.LowBound(); i <= row.HighBound(); ++i) cells.push_back(PlainTextOf(row[i]));
    return cells;
}

// Compared as characters, not bytes: the second byte of a double-byte
// character must never match the first of the filter.
std::string SearchKey(const std::string& text) { return LowerCaseAscii(AnsiToUtf8(text)); }

// The window's words: English in an English installation (UI code page
// 437); else Chinese in the process's code page: GB, or Big5 in a Big5
// installation (GB bytes shown as Big5 would be gibberish).
struct TLookupTexts {
    const char* Title;
    const char* Find;
    const char* Code;
    const char* Name;
    const char* Field;
    const char* Ok;
    const char* Cancel;
};

// English is chosen only for "437". Otherwise the process's code page decides between the Big5 and
// GB sets, because the strings are bytes in that code page.
const TLookupTexts& LookupTexts(const std::string& uiCodePage)
{
    static const TLookupTexts gb{"资料查询", "查找", "编号", "名称", "栏位", "确定", "取消"};
    static const TLookupTexts big5{"\xB8\xEA\xAE\xC6\xAC\x64\xB8\xDF", "\xAC\x64\xA7\xE4", "\xBD\x73\xB8\xB9",
                                   "\xA6\x57\xBA\xD9", "\xC4\xE6\xA6\xEC", "\xBD\x54\xA9\x77", "\xA8\xFA\xAE\xF8"};
    static const TLookupTexts english{"Lookup", "Find", "Code", "Name", "Field ", "OK", "Cancel"};
    if (TrimText(uiCodePage) == "437") return english;
    return ProcessCodePage() == 950 ? big5 : gb;
}

// The lookups answer a row's code and name first; further cells are the table's own.
AnsiString ColumnTitle(const TLookupTexts& texts, size_t column)
{
    if (column == 0) return texts.Code;
    if (column == 1) return texts.Name;
    // The third and later columns are numbered from one: column index 2 is titled "Field 3" in
    // English.
    return texts.Field + std::to_string(column + 1);
}

// Over the form that asked (its window in the request), else over the
// active form, else in the middle of the screen; never off its top left.
void PlaceOverOwner(TCustomForm& window, HWND owner)
{
    TWinControl* control = owner != 0 ? Application->FindControl(owner) : nullptr;
    const TCustomForm* over = control != nullptr ? GetParentForm(control) : Screen->ActiveForm();
    // A window that is already the active form must not be centred over itself.
    if (over == &window) over = nullptr;
    const TRect area = over != nullptr ? over->BoundsRect() : Rect(0, 0, Screen->Width(), Screen->Height());
    // Centred on the area and clamped at zero. A 480-wide window over a 300-wide form at left 100
    // gets 100 + (300 − 480) / 2 = 10; at left 0 it would get −90, so it gets 0.
    const int left = std::max(0, area.Left + (area.Width() - window.Width()) / 2);
    const int top = std::max(0, area.Top + (area.Height() - window.Height()) / 2);
    window.SetBounds(left, top, window.Width(), window.Height());
}

bool RowContains(const std::vector<std::string>& cells, const std::string& key)
{
    // An empty filter shows every row.
    if (key.empty()) return true;
    return std::any_of(cells.begin(), cells.end(),
                       [&](const std::string& cell) { return SearchKey(cell).find(key) != std::string::npos; });
}


}  // namespace

QVN_DEFINE_CLASS_INFO(TfrmLookupWindow, TForm, [](TPropTable& t) {
    AddObjectProp<TfrmLookupWindow, &TfrmLookupWindow::edFilter>(t, "edFilter", "TEdit");
    AddObjectProp<TfrmLookupWindow, &TfrmLookupWindow::lvRows>(t, "lvRows", "TListView");
    AddObjectProp<TfrmLookupWindow, &TfrmLookupWindow::lbCount>(t, "lbCount", "TLabel");
    AddObjectProp<TfrmLookupWindow, &TfrmLookupWindow::btnOK>(t, "btnOK", "TButton");
    AddObjectProp<TfrmLookupWindow, &TfrmLookupWindow::btnCancel>(t, "btnCancel", "TButton");
})

TfrmLookupWindow::TfrmLookupWindow(TComponent* owner) : TForm(owner)
{
    SetName("frmLookupWindow");
    SetClientWidth(480);
    SetClientHeight(426);

    auto* filterLabel = new TLabel(this);
    filterLabel->SetName("lbFilter");
    filterLabel->SetParent(this);
    filterLabel->SetBounds(8, 12, 40, 13);
    lbFilter_ = filterLabel;

    edFilter_ = new TEdit(this);
    edFilter_->SetName("edFilter");
    edFilter_->SetParent(this);
    edFilter_->SetBounds(52, 8, 420, 21);
    edFilter_->SetAnchors({akLeft, akTop, akRight});
    edFilter_->SetText("");
    edFilter_->OnChange = TNotifyEvent::Of<&TfrmLookupWindow::edFilterChange>(this);
    edFilter_->OnKeyDown = TKeyEvent::Of<&TfrmLookupWindow::edFilterKeyDown>(this);

    lvRows_ = new TListView(this);
    lvRows_->SetName("lvRows");
    lvRows_->SetParent(this);
    lvRows_->SetBounds(8, 36, 464, 348);
    lvRows_->SetAnchors({akLeft, akTop, akRight, akBottom});
    lvRows_->SetViewStyle(vsReport);
    lvRows_->SetRowSelect(true);
    lvRows_->SetReadOnly(true);
    lvRows_->SetHideSelection(false);
    lvRows_->SetGridLines(true);
    lvRows_->SetShowColumnHeaders(true);
    lvRows_->OnDblClick = TNotifyEvent::Of<&TfrmLookupWindow::lvRowsDblClick>(this);

    lbCount_ = new TLabel(this);
    lbCount_->SetName("lbCount");
    lbCount_->SetParent(this);
    lbCount_->SetBounds(8, 398, 200, 13);
    lbCount_->SetAnchors({akLeft, akBottom});

    btnOK_ = NewWindowButton(this, "btnOK", "", mrOk, 304, 392);
    btnOK_->SetDefault(true);
    btnCancel_ = NewWindowButton(this, "btnCancel", "", mrCancel, 392, 392);
    btnCancel_->SetCancel(true);
    btnOK_->SetAnchors({akRight, akBottom});
    btnCancel_->SetAnchors({akRight, akBottom});
    SetActiveControl(edFilter_);
    // The captions follow the system code page until ShowLookupWindow sets the requested one.
    SetLanguage(SystemCodePageText());
}

void TfrmLookupWindow::SetLanguage(const std::string& uiCodePage)
{
    const TLookupTexts& texts = LookupTexts(uiCodePage);
    uiCodePage_ = uiCodePage;
    SetCaption(texts.Title);
    lbFilter_->SetCaption(texts.Find);
    btnOK_->SetCaption(texts.Ok);
    btnCancel_->SetCaption(texts.Cancel);
    // Columns already present are renamed too, so a language change after SetRows still updates
    // the headers.
    for (int c = 0; c < lvRows_->Columns()->Count(); ++c)
        lvRows_->Columns()->Items(c)->SetCaption(ColumnTitle(texts, static_cast<size_t>(c)));
}

void TfrmLookupWindow::SetRows(std::vector<Variant> rows)
{
    rows_ = std::move(rows);
    lvRows_->Items()->Clear();
    // Earlier choices are dropped because row indices now refer to the new rows.
    chosen_.assign(rows_.size(), false);
    texts_.clear();
    texts_.reserve(rows_.size());
    // Starts at one so an empty row list still shows one column; a row of three cells makes three
    // columns for all rows.
    size_t width = 1;
    for (const Variant& row : rows_) {
        texts_.push_back(CellTexts(row));
        width = std::max(width, texts_.back().size());
    }
    lvRows_->Columns()->Clear();
    for (size_t c = 0; c < width; ++c) {
        TListColumn* column = lvRows_->Columns()->Add();
        column->SetWidth(c == 0 ? 120 : 160);
        column->SetCaption(ColumnTitle(LookupTexts(uiCodePage_), c));
    }
    ShowFiltered();
}

void TfrmLookupWindow::SetMultiSelect(bool multi)
{
    lvRows_->SetMultiSelect(multi);
    // Setting multi before the rows lets the first ShowFiltered know whether to keep choices and
    // whether to preselect a row.
    chosen_ = ChosenRows();
}

void TfrmLookupWindow::ShowFiltered()
{
    const std::string key = SearchKey(edFilter_->Text());
    // Rows chosen in a multiple lookup stay chosen while another filter hides them.
    chosen_ = ChosenRows();
    TListItems* items = lvRows_->Items();
    items->BeginUpdate();
    items->Clear();
    for (size_t r = 0; r < texts_.size(); ++r) {
        const std::vector<std::string>& cells = texts_[r];
        if (!RowContains(cells, key)) continue;
        TListItem* item = items->Add();
        item->SetCaption(cells.empty() ? std::string() : cells.front());
        for (size_t c = 1; c < cells.size(); ++c) item->SubItems()->Add(cells[c]);
        // The row index stored in the item lets ChosenRows map the shown items back to rows_ after
        // filtering.
        item->SetData(reinterpret_cast<void*>(r));
        // Only a multiple lookup reselects earlier choices; a single lookup starts over on each
        // filter.
        if (chosen_[r] && lvRows_->MultiSelect()) item->SetSelected(true);
    }
    items->EndUpdate();
    // Typing and then Enter picks the first row that is left.
    if (!lvRows_->MultiSelect() && items->Count() > 0) lvRows_->SetItemIndex(0);
    // Shows the shown count over the total, such as "3 / 40" when the filter leaves three of forty
    // rows.
    lbCount_->SetCaption(std::to_string(items->Count()) + " / " + std::to_string(rows_.size()));
}

void TfrmLookupWindow::SelectStartingWith(const AnsiString& text)
{
    const std::string key = TrimText(text);
    if (key.empty()) return;
    TListItems* items = lvRows_->Items();
    for (int i = 0; i < items->Count(); ++i) {
        const std::string& caption = items->Item(i)->Caption();
        // Compares ignoring ASCII case only; a caption shorter than the text can never match.
        if (caption.size() >= key.size() && SameTextAscii(std::string_view(caption).substr(0, key.size()), key)) {
            lvRows_->SetSelected(items->Item(i));
            lvRows_->SetItemFocused(items->Item(i));
            return;
        }
    }
}

std::vector<bool> TfrmLookupWindow::ChosenRows() const
{
    // A single lookup picks only what it shows.
    std::vector<bool> chosen = lvRows_->MultiSelect() ? chosen_ : std::vector<bool>();
    // Padded with false to one entry per row, so a shorter or empty chosen_ still gives a full
    // vector.
    chosen.resize(rows_.size(), false);
    TListItems* items = lvRows_->Items();
    for (int i = 0; i < items->Count(); ++i)
        if (const auto r = reinterpret_cast<size_t>(items->Item(i)->Data()); r < chosen.size())
            chosen[r] = items->Item(i)->Selected();
    return chosen;
}

Variant TfrmLookupWindow::Picked() const
{
    const std::vector<bool> chosen = ChosenRows();
    std::vector<Variant> picked;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (chosen[r]) picked.push_back(rows_[r]);
    if (picked.empty()) return Variant();
    // A single lookup answers its one chosen row as it is, not wrapped in an array.
    if (!lvRows_->MultiSelect()) return picked.front();
    Variant list = VarArrayCreate(0, static_cast<int>(picked.size()) - 1);
    for (size_t i = 0; i < picked.size(); ++i) list[static_cast<int>(i)] = picked[i];
    return list;
}

void TfrmLookupWindow::edFilterChange(TObject*) { ShowFiltered(); }

void TfrmLookupWindow::edFilterKeyDown(TObject*, Word& key, TShiftState shift)
{
    // The arrows move through the list while the filter keeps the focus.
    if ((key != VK_DOWN && key != VK_UP) || !shift.Empty() || lvRows_->Items()->Count() == 0) return;
    const int last = lvRows_->Items()->Count() - 1;
    const int current = lvRows_->ItemIndex();
    // Clamped at both ends. With nothing selected, ItemIndex is −1, so Down goes to 0 and Up also
    // to 0.
    const int next = key == VK_DOWN ? std::min(current + 1, last) : std::max(current - 1, 0);
    lvRows_->SetItemIndex(next);
    lvRows_->SetItemFocused(lvRows_->Items()->Item(next));
    key = 0;
}

void TfrmLookupWindow::lvRowsDblClick(TObject*)
{
    // A double click with no row selected leaves the window open.
    if (lvRows_->SelCount() > 0) SetModalResult(mrOk);
}

Variant ShowLookupWindow(const TLookupWindowRequest& request)
{
    auto* window = NewForm<TfrmLookupWindow>(nullptr);
    const ScopeExit free([window] { FreeComponent(window); });
    // An empty code page keeps the language the constructor set.
    if (!request.CodePage.empty()) window->SetLanguage(request.CodePage);
    if (!request.Caption.empty()) window->SetCaption(request.Caption);
    window->SetMultiSelect(request.Multi);
    window->SetRows(request.Rows);
    // Runs after SetRows while the filter is still empty, so the starting row is searched among
    // all rows.
    window->SelectStartingWith(request.CurrentText);
    PlaceOverOwner(*window, request.Owner);
    if (window->ShowModal() != mrOk) return Variant();
    return window->Picked();
}

}  // namespace qvn
