/*
 * Builds and runs the receivers dialog. The constructor creates the grid, two hidden memos holding
 * the kind list and the hint text, and the OK and Cancel buttons. Open must then be called: it
 * narrows the kind list to the one usable kind, installs the column editors, translates the
 * headers and fills the grid from the XML. Rows convert to and from Receiver records. F2 or the
 * edit button fills the current row from the system lookup or the portal directory.
 * EditNotifyReceivers wraps all of this and frees the dialog on every exit.
 */
#ifndef QVN_BASIC_EDITION
#include "dialogs/NotifyCF.h"

#include <algorithm>
#include <string>

#include "dialogs/LookupRow.h"
#include "dialogs/PortalDirectory.h"
#include "dialogs/PortalUser.h"
#include "platform/AsciiText.h"
#include "platform/ScopeExit.h"
#include "platform/VariantText.h"
#include "dialogs/DialogButton.h"
#include "vcl/BitBtn.h"
#include "vcl/Memo.h"
#include "vcl/PropTable.h"
#include "vcl/StringAlignGrid.h"

namespace qvn {

// Registers each component under its field name and class name in the form's property table.
QVN_DEFINE_CLASS_INFO(TfrmNotify, TQVForm, [](TPropTable& t) {
    AddObjectProp<TfrmNotify, &TfrmNotify::grReceive>(t, "grReceive", "TStringAlignGrid");
    AddObjectProp<TfrmNotify, &TfrmNotify::me01>(t, "me01", "TMemo");
    AddObjectProp<TfrmNotify, &TfrmNotify::me04>(t, "me04", "TMemo");
    AddObjectProp<TfrmNotify, &TfrmNotify::BitBtn1>(t, "BitBtn1", "TBitBtn");
    AddObjectProp<TfrmNotify, &TfrmNotify::BitBtn2>(t, "BitBtn2", "TBitBtn");
})

namespace {

// Column order of the grid; kColumns counts the columns and sizes the header and width tables.
enum ReceiverColumn { colId, colName, colMob, colMail, colKind, colMsg, colShortMsg, colMailFlag, kColumns };

constexpr const char* kHeaders[kColumns] = {"收件人", "姓名", "手机号码", "邮箱地址", "类型", "消息", "短信", "邮件"};
constexpr int kColWidths[kColumns] = {47, 50, 80, 133, 68, 33, 32, 32};
// Cell values of the three check-box columns; RowReceiver packs these same characters into
// Receiver::Msg.
constexpr char kChecked[] = "Y";
constexpr char kUnchecked[] = "N";
// A kind matches the kind-list line whose first character it is.
constexpr char kSystemUserKind = '1';
constexpr char kPortalUserKind = '5';

TMemo* NewHiddenMemo(TfrmNotify* form, const char* name, const char* lines)
{
    auto* memo = new TMemo(form);
    memo->SetName(name);
    memo->SetParent(form);
    memo->SetVisible(false);
    memo->Lines()->SetText(lines);
    return memo;
}

// The character at index decides the flag: 'Y' gives checked, and anything else or a string that
// is too short gives unchecked. For example, "Y" gives Y, N, N for indexes 0, 1 and 2.
AnsiString Flag(const AnsiString& msg, size_t index) { return index < msg.size() && msg[index] == 'Y' ? kChecked : kUnchecked; }

}  // namespace

// The controls are created here, but the kind list and the column editors only take their final
// form in Open.
TfrmNotify::TfrmNotify(TComponent* owner, ReceiverSources sources) : TQVForm(owner), sources_(std::move(sources))
{
    SetCaption("被通知人");
    SetWidth(539);
    SetHeight(234);
    grReceive_ = new TStringAlignGrid(this);
    grReceive_->SetName("grReceive");
    grReceive_->SetParent(this);
    grReceive_->SetBounds(0, 0, 531, 164);
    SetUpGrid();
    // These hidden memos carry data, not display: one holds the kind list, one line per kind with
    // the kind character first, and the other holds the hint of the receiver column.
    me01_ = NewHiddenMemo(this, "me01", "1.系统用户\n5.Portal用户");
    me04_ = NewHiddenMemo(this, "me04", "[F2]系统用户开窗");
    BitBtn1_ = NewDialogButton(this, "BitBtn1", "确定", mrOk, 352, 172);
    BitBtn1_->SetDefault(true);
    BitBtn2_ = NewDialogButton(this, "BitBtn2", "取消", mrCancel, 440, 172);
    BitBtn2_->SetCancel(true);
}

void TfrmNotify::SetUpGrid()
{
    TStringAlignGrid* grid = grReceive_;
    grid->SetColCount(kColumns);
    // The header plus one data row, so the grid starts with a single empty receiver row.
    grid->SetRowCount(2);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetDefaultRowHeight(18);
    grid->SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goEditing,
                      goAlwaysShowEditor});
    for (int c = 0; c < kColumns; ++c) {
        grid->SetColWidths(c, kColWidths[c]);
        grid->SetCells(c, 0, kHeaders[c]);
    }
    grid->OnKeyDown = TKeyEvent::Of<&TfrmNotify::grReceiveKeyDown>(this);
    grid->OnEditButtonClick = TNotifyEvent::Of<&TfrmNotify::grReceiveEditButtonClick>(this);
    grid->OnGetCellHint = TCellHintEvent::Of<&TfrmNotify::grReceiveGetCellHint>(this);
}

void TfrmNotify::FormCreate(TObject* sender)
{
    TQVForm::FormCreate(sender);
    ConvertForm();
}

void TfrmNotify::Open(const AnsiString& portalFlag, const AnsiString& portalAddress, const AnsiString& currentXml)
{
    // Both come from fixed-width columns, padded with blanks.
    portalAddress_ = TrimText(portalAddress);
    // The portal is used only when the flag is "Y" and an address is present. A "Y" with a blank
    // address falls back to system users.
    portalInUse_ = TrimText(portalFlag) == "Y" && !portalAddress_.empty();

    // The kind list keeps the one kind receivers can be looked up as.
    TStrings* kinds = me01_->Lines();
    const char kind = portalInUse_ ? kPortalUserKind : kSystemUserKind;
    AnsiString kept;
    // Only the first line that begins with the kind character is kept. If no line matches, the
    // list ends up empty and kind cells stay blank.
    for (int i = 0; i < kinds->Count() && kept.empty(); ++i)
        if (const AnsiString line = kinds->Get(i); !line.empty() && line[0] == kind) kept = line;
    kinds->Clear();
    if (!kept.empty()) kinds->Add(kept);

    grReceive_->SetColEditor(colId, TColumnEditor::EditButton());
    // The pick list is built after the narrowing, so it offers only the kept line.
    grReceive_->SetColEditor(colKind, TColumnEditor::PickListOf(*kinds));
    for (int c : {colMsg, colShortMsg, colMailFlag}) grReceive_->SetColEditor(c, TColumnEditor::CheckBox(kChecked, kUnchecked));

    ConvertForm();
    TranslateHeader();
    ReadReceivers(currentXml);
}

void TfrmNotify::TranslateHeader()
{
    for (int c = 0; c < kColumns; ++c) {
        // Keys have the form Cells<column>0, so column 3 is looked up as Cells30, with the current
        // header text passed along to LangMsg.
        const std::string key = "Cells" + std::to_string(c) + "0";
        grReceive_->SetCells(c, 0, LangMsg("TfrmNotify", key, grReceive_->Cells(c, 0), false));
    }
}

// Returns the first line of the narrowed list, which is the kind every looked-up receiver gets; it
// is empty when no line matched.
AnsiString TfrmNotify::KindLine() const { return me01_->Lines()->Count() > 0 ? me01_->Lines()->Get(0) : AnsiString(); }

AnsiString TfrmNotify::KindLineOf(const AnsiString& type) const
{
    // Only a one-character type can match; an empty or longer type gives an empty kind cell.
    if (type.size() != 1) return {};
    const TStrings* kinds = me01_->Lines();
    for (int i = 0; i < kinds->Count(); ++i)
        if (const AnsiString line = kinds->Get(i); !line.empty() && line[0] == type[0]) return line;
    return {};
}

void TfrmNotify::ClearDataRow(int row)
{
    for (int c = 0; c < kColumns; ++c) grReceive_->SetCells(c, row, "");
}

void TfrmNotify::WriteRow(int row, const Receiver& receiver)
{
    TStringAlignGrid* grid = grReceive_;
    grid->SetCells(colId, row, receiver.Id);
    grid->SetCells(colName, row, receiver.Name);
    grid->SetCells(colMob, row, receiver.Mob);
    grid->SetCells(colMail, row, receiver.Mail);
    // The cell holds the whole kind line so that the pick list shows it; RowReceiver cuts it back
    // to the first character.
    grid->SetCells(colKind, row, KindLineOf(receiver.Type));
    grid->SetCells(colMsg, row, Flag(receiver.Msg, 0));
    grid->SetCells(colShortMsg, row, Flag(receiver.Msg, 1));
    grid->SetCells(colMailFlag, row, Flag(receiver.Msg, 2));
}

Receiver TfrmNotify::RowReceiver(int row) const
{
    const TStringAlignGrid* grid = grReceive_;
    const AnsiString kind = grid->Cells(colKind, row);
    // Type is the first character of the kind cell. The flags are the three cells joined, for
    // example "Y" + "N" + "N" gives "YNN"; an empty cell makes the string shorter.
    return Receiver{grid->Cells(colId, row),
                    grid->Cells(colName, row),
                    grid->Cells(colMob, row),
                    grid->Cells(colMail, row),
                    kind.substr(0, 1),
                    grid->Cells(colMsg, row) + grid->Cells(colShortMsg, row) + grid->Cells(colMailFlag, row)};
}

void TfrmNotify::ReadReceivers(const AnsiString& xml)
{
    const std::vector<Receiver> receivers = ReadReceiversXml(xml);
    TStringAlignGrid* grid = grReceive_;
    const int first = grid->FixedRows();
    // A list longer than a grid can hold keeps the receivers that fit.
    const auto room = static_cast<size_t>(TCustomGrid::kMaxCells / kColumns - first);
    const int count = static_cast<int>(std::min(receivers.size(), room));
    // Shrinking to one data row and clearing it drops old rows and text, so an empty list still
    // leaves one blank row.
    grid->SetRowCount(first + 1);
    ClearDataRow(first);
    grid->SetRowCount(first + std::max(count, 1));
    for (int i = 0; i < count; ++i) WriteRow(first + i, receivers[static_cast<size_t>(i)]);
}

AnsiString TfrmNotify::ReceiversXml() const
{
    std::vector<Receiver> receivers;
    // Every data row goes in, blank rows included.
    for (int row = grReceive_->FixedRows(); row < grReceive_->RowCount(); ++row) receivers.push_back(RowReceiver(row));
    return WriteReceiversXml(receivers);
}

bool TfrmNotify::OnReceiverCell() const
{
    // A lookup is allowed only while the grid is editable and the cursor is on the ID column of a
    // data row.
    return grReceive_->Options().Contains(goEditing) && grReceive_->Col() == colId &&
           grReceive_->Row() >= grReceive_->FixedRows();
}

void TfrmNotify::LookupReceiver()
{
    if (!OnReceiverCell()) return;
    if (portalInUse_)
        LookupPortalUser();
    else
        LookupSystemUser();
}

void TfrmNotify::LookupSystemUser()
{
    // Without a lookup callback there is nothing to ask, and the key does nothing.
    if (!sources_.RequestF2Data) return;
    // The row is taken before the lookup runs and checked against the row count afterwards.
    const int row = grReceive_->Row();
    const std::vector<Variant> values = FirstLookupRow(sources_.RequestF2Data("QVNMA", "04", Variant(), "", false));
    if (values.empty() || row >= grReceive_->RowCount()) return;
    for (int c : {colId, colName, colMob, colMail})
        grReceive_->SetCells(c, row, static_cast<size_t>(c) < values.size() ? PlainTextOf(values[static_cast<size_t>(c)]) : "");
    grReceive_->SetCells(colKind, row, KindLine());
    // The receiver gets the kind line and the first flag checked; the other two flags keep their
    // values.
    grReceive_->SetCells(colMsg, row, kChecked);
}

void TfrmNotify::LookupPortalUser()
{
    const int row = grReceive_->Row();
    const AnsiString answer =
        GetPortalUsers(*this, PortalAccess{portalAddress_, sources_.UserID, sources_.CompanyCode}, sources_.WebService);
    if (answer.empty()) return;
    const std::optional<PortalUser> picked = PickPortalUser(this, PortalUsersFromAnswer(answer));
    // A portal pick fills only ID and name; the mobile and mail cells keep their values.
    if (!picked || row >= grReceive_->RowCount()) return;
    grReceive_->SetCells(colId, row, picked->Id);
    grReceive_->SetCells(colName, row, picked->Name);
    grReceive_->SetCells(colKind, row, KindLine());
    grReceive_->SetCells(colMsg, row, kChecked);
}

void TfrmNotify::grReceiveKeyDown(TObject*, Word& key, TShiftState shift)
{
    TStringAlignGrid* grid = grReceive_;
    if (key == VK_F2 && shift.Empty()) {
        // Clearing key stops the grid from handling F2 as well.
        key = 0;
        LookupReceiver();
    } else if (key == VK_DOWN && shift.Empty() && grid->Row() == grid->RowCount() - 1) {
        // The key is left as it is, so the grid still handles Down after the row is added.
        grid->SetRowCount(grid->RowCount() + 1);
    } else if (key == VK_DELETE && shift.Contains(ssCtrl)) {
        key = 0;
        // Deleting the only data row would leave no row below the header,
        // and the header would become a data row.
        if (grid->RowCount() - grid->FixedRows() > 1)
            grid->DeleteRow(grid->Row());
        else
            ClearDataRow(grid->Row());
    }
}

void TfrmNotify::grReceiveEditButtonClick(TObject*) { LookupReceiver(); }

void TfrmNotify::grReceiveGetCellHint(TObject*, int col, int row, AnsiString& hint)
{
    const bool receiverCell = col == colId && row >= grReceive_->FixedRows() && grReceive_->Options().Contains(goEditing);
    // The hint is the first line of the hint memo, shown only on the receiver column of a data row
    // while the grid is editable.
    hint = receiverCell && me04_->Lines()->Count() > 0 ? me04_->Lines()->Get(0) : AnsiString();
}

bool EditNotifyReceivers(TComponent* owner, const AnsiString& currentXml, const AnsiString& portalFlag, AnsiString& newXml,
                         const AnsiString& portalAddress, const ReceiverSources& sources)
{
    auto* dialog = NewForm<TfrmNotify>(owner, sources);
    // The dialog is freed on every exit, including a throw from Open or ShowModal.
    const ScopeExit free([dialog] { FreeComponent(dialog); });
    dialog->Open(portalFlag, portalAddress, currentXml);
    const bool ok = dialog->ShowModal() == mrOk;
    // Any result other than OK returns currentXml unchanged, so closing the dialog any other way
    // changes nothing.
    newXml = ok ? dialog->ReceiversXml() : currentXml;
    return ok;
}

}  // namespace qvn
#endif  // QVN_BASIC_EDITION
