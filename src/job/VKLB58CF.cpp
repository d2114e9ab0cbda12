/*
 * Builds a batch program's condition page: a start year-month edit, a payable-object kind combo
 * and a select panel for object numbers. InitForm stores the closed year-month from system
 * parameter SYS030, and a start at or before it is refused both when ed01 is left and when
 * parameter values are collected. The combo's choice enables or disables the panel, decides
 * whether the panel's contents or an all-objects range is sent, and picks the table an F2 lookup
 * in the panel searches.
 */
#include "job/VKLB58CF.h"

#include <exception>

#include "controls/ExtPageControl.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/SelectPnl.h"
#include "form/MakeComponent.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"
#include "vcl/PageControl.h"
#include "vcl/Strings.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmVKLB58, TfrmBaseBatch)

namespace {

// Sent as the first element of the object parameter when all objects are chosen, followed by two
// empty bounds.
constexpr char kRangeMark[] = "\x04";

void Fill(TStringList& list, std::initializer_list<const char*> lines)
{
    for (const char* line : lines) list.Add(line);
}

// A null control or one not derived from TCustomEdit gives an empty text, so the lookup then
// starts with nothing typed.
std::string TextOf(const TWinControl* control)
{
    if (const auto* edit = dynamic_cast<const TCustomEdit*>(control); edit != nullptr) return edit->Text();
    return {};
}

}  // namespace

TfrmVKLB58::TfrmVKLB58(TComponent* owner) : TfrmBaseBatch(owner)
{
    SetName("frmVKLB58");
    SetCaption("frmVKLB58");
    SetHeight(341);
    BuildConditions();
    BuildObjectPanel();
    // Set only after both builders have placed their controls on that page.
    pgOption->SetActivePage(tsOption1);
}

void TfrmVKLB58::BuildConditions()
{
    lbl01 = MakeComponent<TLabel>(this, tsOption1, "lbl01");
    lbl01->SetCaption("起始年月");
    // Only the position is set here; the width and height stay as the label already reports them.
    lbl01->SetBounds(44, 28, lbl01->Width(), lbl01->Height());

    ed01 = MakeComponent<TMaskEdit>(this, tsOption1, "ed01");
    ed01->SetBounds(100, 23, 72, 21);
    ed01->SetTabOrder(0);
    ed01->OnExit = TNotifyEvent::Of<&TfrmVKLB58::ed01Exit>(this);

    lbl03 = MakeComponent<TLabel>(this, tsOption1, "lbl03");
    lbl03->SetCaption("应付对象");
    lbl03->SetBounds(42, 68, lbl03->Width(), lbl03->Height());

    cbo03 = MakeComponent<TComboBox>(this, tsOption1, "cbo03");
    cbo03->SetStyle(csDropDownList);
    cbo03->SetBounds(100, 64, 77, 21);
    cbo03->SetTabOrder(1);
    // The order of the items matters: ItemIndex is compared with kSuppliers and kAllObjects
    // elsewhere in this form.
    for (const char* item : {"1.供应商 ", "2.人员 ", "9.全部"}) cbo03->Items()->Add(item);
    cbo03->OnChange = TNotifyEvent::Of<&TfrmVKLB58::cbo03Change>(this);
    lbl03->SetFocusControl(cbo03);
}

void TfrmVKLB58::BuildObjectPanel()
{
    sp02 = MakeComponent<TSelectPanel>(this, tsOption1, "sp02");
    sp02->SetBounds(40, 110, 163, 104);
    sp02->SetCaption("选择应付对象编号");
    sp02->SetTabOrder(2);
    sp02->SetStyle(sp_UserChoice);
    sp02->SetUserChoice(true);
    sp02->SetValueType(vt_String);
    sp02->SetDateSign("/");
    sp02->SetGlyphIndex(8);
    sp02->SetHintWord("区间选择");
    TStringList begin, final, hints;
    Fill(begin, {"起", "起"});
    Fill(final, {"止", "止"});
    // Nine hints for the panel's parts, next to two begin words and two end words.
    Fill(hints, {"用户自定输入方式", "[F2]应付对象编号查询", "应付对象编号查询", "[F2]应付对象编号查询",
                 "应付对象编号查询", "[F2]应付对象编号查询", "应付对象编号查询", "多选-删除一笔信息",
                 "多选-删除己选信息"});
    sp02->SetBeginWords(&begin);
    sp02->SetFinalWords(&final);
    sp02->SetChildHints(&hints);
    sp02->SetCanOpenWin(true);
    sp02->SetColumnsAutoSize(true);
    sp02->SetShowColumnHeader(false);
    sp02->SetHideSelection(false);
    sp02->SetUseDiscard(false);
    sp02->SetUseVertical(false);
    sp02->SetOtherWidth(353);
    sp02->SetOtherHeight(45);
}

void TfrmVKLB58::InitProgram()
{
    TfrmBaseBatch::InitProgram();
    SetParamCount(2);
    // ed01 is the only required field, and it is checked as a year-month.
    SetRequiredFields("ed01");
    SetYearMonthFields("ed01");
}

bool TfrmVKLB58::InitForm(const Variant& params)
{
    if (!TfrmBaseBatch::InitForm(params)) return false;
    try {
        GetSysParam("SYS029");
        closedYearMonth_ = GetSysParam("SYS030");
        // Both range bounds take at most 10 characters.
        sp02->BeginEdit()->SetMaxLength(10);
        sp02->EndEdit()->SetMaxLength(10);
        cbo03->SetItemIndex(kAllObjects);
        // The panel is disabled to match the "all" choice, the same state cbo03Change would set
        // for it.
        sp02->SetEnabled(false);
        pageEndControls_.push_back(sp02);
        return true;
    } catch (const std::exception& e) {
        // Any failure is recorded and shown, and false makes the start fail.
        RecordFreeText(e.what());
        ShowStartRefusal();
        return false;
    }
}

std::string TfrmVKLB58::StartYearMonth() const { return ToStorageYearMonth(ed01->Text()); }

// With a closed month of "202403", a start of "202402" or "202403" is closed and "202404" is open.
bool TfrmVKLB58::InClosedPeriod(const std::string& yearMonth) const
{
    // Year-months compare as their "yyyymm" texts; no closed month closes nothing.
    return !yearMonth.empty() && !closedYearMonth_.empty() && yearMonth <= closedYearMonth_;
}

bool TfrmVKLB58::GetParamCaptions(Variant& captions, int last)
{
    if (!TfrmBaseBatch::GetParamCaptions(captions, last)) return false;
    try {
        // Slots 1 and 2 pair each condition's caption with the name of its control.
        captions[1] = VarArrayOf({Variant(lbl01->Caption()), Variant("ed01")});
        captions[2] = VarArrayOf({Variant(sp02->Caption()), Variant("sp02")});
        return true;
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

bool TfrmVKLB58::GetParamValues(Variant& values, int last)
{
    if (!TfrmBaseBatch::GetParamValues(values, last)) return false;
    try {
        const std::string start = StartYearMonth();
        if (InClosedPeriod(start)) {
            // A closed start sends no values at all.
            ShowMessageString("E;200825;");
            return false;
        }
        values[1] = Variant(start);
        if (cbo03->ItemIndex() == kAllObjects)
            values[2] = VarArrayOf({Variant(kRangeMark), Variant(""), Variant("")});
        else
            PutPanelValue(sp02, values, 2);
        return true;
    } catch (const std::exception& e) {
        RecordFreeText(e.what());
        return false;
    }
}

void TfrmVKLB58::AfterSetValue(TComponent* component, Variant& value)
{
    TfrmBaseBatch::AfterSetValue(component, value);
    // Values applied from outside replay the exit and change handlers, so the closed-period flag
    // and the panel's state follow them.
    if (component == nullptr) return;
    if (component->Name() == "ed01")
        ed01Exit(component);
    else if (component->Name() == "cbo03")
        cbo03Change(component);
}

void TfrmVKLB58::F2Lookup(Word key, TWinControl* control)
{
    TfrmBaseBatch::F2Lookup(key, control);
    // Only the panel's own edits look up object numbers. The suppliers choice searches PURMA, and
    // every other choice searches CMSMV.
    if (control == nullptr || control->Owner() != sp02) return;
    const char* table = cbo03->ItemIndex() == kSuppliers ? "PURMA" : "CMSMV";
    LookupIntoPanel(control, table, "01", VarArrayOf({Variant("")}), TextOf(control), false);
}

void TfrmVKLB58::ed01Exit(TObject*)
{
    // The flag is reset on each exit, so it reflects only the latest check.
    checkFailed_ = false;
    if (!InClosedPeriod(StartYearMonth())) return;
    checkFailed_ = true;
    ShowMessageCode("E", "200825", {Variant("")});
}

void TfrmVKLB58::cbo03Change(TObject*)
{
    sp02->SetEnabled(cbo03->ItemIndex() != kAllObjects);
    // Clearing both bounds and the chosen items keeps a selection made for one kind of object from
    // being sent under another.
    sp02->BeginEdit()->SetText("");
    sp02->EndEdit()->SetText("");
    sp02->ItemList()->ClearItems();
}

}  // namespace qvn
