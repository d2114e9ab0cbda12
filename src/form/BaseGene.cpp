/*
 * Builds the generic program form in code and routes its window-level events. The constructor
 * creates the scheme date-rule list. BuildLayout then creates, in order: the scheme panel on the
 * left, the splitter, the bottom OK/Cancel panel, the option pages, and finally the broker, socket
 * connection and client data set bound to provider "pvdConSave". FormCreate resets the identity
 * fields and copies the process date settings. FormShow converts the form, builds the caption and
 * fills the scheme list. FormDestroy drops the service variants and closes the connection unless
 * the server is local. Dispatch, FocusChanged and Notification keep lastFocused_ and
 * pageEndControls_ up to date.
 */
#include "form/BaseGene.h"

#include "controls/DBLabel.h"
#include "controls/ExtPageControl.h"
#include "controls/GSpeedButton.h"
#include "controls/QvMessages.h"
#include "data/ClientDataSet.h"
#include "form/MakeComponent.h"
#include "remote/SimpleObjectBroker.h"
#include "remote/SocketConnection.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"
#include "vcl/Messages.h"
#include "vcl/Panel.h"
#include "vcl/ImageList.h"
#include "vcl/Menus.h"
#include "vcl/Splitter.h"
#include "vcl/PropTable.h"
#include "vcl/Strings.h"
#include "vcl/ToolBar.h"

namespace qvn {

// Publishes the three spliced check handlers as named event properties of the class, next to those
// inherited from TQVForm.
QVN_DEFINE_CLASS_INFO(TfrmBaseGene, TQVForm, [](TPropTable& t) {
    AddEventProp<TfrmBaseGene, &TfrmBaseGene::OnRequiredExit>(t, "OnRequiredExit");
    AddEventProp<TfrmBaseGene, &TfrmBaseGene::OnDateFieldEnter>(t, "OnDateFieldEnter");
    AddEventProp<TfrmBaseGene, &TfrmBaseGene::OnDateFieldExit>(t, "OnDateFieldExit");
})

TfrmBaseGene::TfrmBaseGene(TComponent* owner) : TQVForm(owner)
{
    SetName("frmBaseGene");
    SetCaption("frmBaseGene");
    SetBounds(0, 0, 509, 355);
    SetBorderIcons({biMaximize});
    // Created before BuildLayout, so SchemeDateRules has a list for the form's whole life.
    schemeDateRules_ = std::make_unique<TStringList>();
    BuildLayout();
    OnKeyDown = TKeyEvent::Of<&TfrmBaseGene::FormKeyDown>(this);
    OnKeyPress = TKeyPressEvent::Of<&TfrmBaseGene::FormKeyPress>(this);
    OnClose = TCloseEvent::Of<&TfrmBaseGene::FormClose>(this);
    OnDestroy = TNotifyEvent::Of<&TfrmBaseGene::FormDestroy>(this);
}

TfrmBaseGene::~TfrmBaseGene() = default;

void TfrmBaseGene::BuildLayout()
{
    BuildSchemePanel();

    // Left 151 equals pnlCondition's width, so the splitter sits on the scheme panel's right edge.
    Splitter1 = MakeComponent<TSplitter>(this, this, "Splitter1");
    Splitter1->SetLeft(151);
    Splitter1->SetWidth(3);

    Panel1 = MakeComponent<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(43);
    Panel1->SetCaption("");
    // At left 293 and 397 with width 65, both buttons end inside the form's 509-pixel width (397 +
    // 65 = 462).
    btnOk = MakeComponent<TButton>(this, Panel1, "btnOk");
    btnOk->SetBounds(293, 7, 65, 24);
    btnOk->SetCaption("确定");
    btnOk->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnOkClick>(this);
    btnCancel = MakeComponent<TButton>(this, Panel1, "btnCancel");
    btnCancel->SetBounds(397, 7, 65, 24);
    btnCancel->SetCaption("取消");
    // Esc presses this button and its click calls Close. FormClose then sets caFree, so cancelling
    // frees the form.
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnCancelClick>(this);

    BuildOptionPages();

    // The broker is created first because the connection takes it, and the data set comes last
    // because its remote server is that connection.
    ObjBroker = new TSimpleObjectBroker(this);
    ObjBroker->SetName("ObjBroker");
    MainMidas = new TSocketConnection(this);
    MainMidas->SetName("MainMidas");
    MainMidas->SetSupportCallbacks(false);
    MainMidas->SetObjectBroker(ObjBroker);
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->SetName("ClientDataSet1");
    ClientDataSet1->SetProviderName("pvdConSave");
    ClientDataSet1->SetRemoteServer(MainMidas);
    // The data set is kept ordered by NCONDITION, then CREATOR, then PROGRAMME through the active
    // index "Index1".
    ClientDataSet1->AddIndexDef("Index1", "NCONDITION;CREATOR;PROGRAMME");
    ClientDataSet1->SetIndexName("Index1");
}

void TfrmBaseGene::BuildSchemePanel()
{
    // The 18-pixel list serves the toolbar and the list's small icons; the 24-pixel list serves
    // its large icons.
    ImageList1 = new TImageList(this, 18, 18);
    ImageList1->SetName("ImageList1");
    ImageList2 = new TImageList(this, 24, 24);
    ImageList2->SetName("ImageList2");

    muOperation = MakeComponent<TPopupMenu>(this, "muOperation");
    N2 = MakeComponent<TMenuItem>(this, "N2");
    N2->SetCaption("开启(&O)");
    N3 = MakeComponent<TMenuItem>(this, "N3");
    N3->SetCaption("删除(&D)");
    // The popup's open and delete items share the toolbar buttons' handlers, and a double-click on
    // the list also opens.
    N2->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnOpenClick>(this);
    N3->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnDeleteClick>(this);
    muOperation->Items()->Add(N2);
    muOperation->Items()->Add(N3);

    mnList = MakeComponent<TPopupMenu>(this, "mnList");
    struct ViewItem {
        TMenuItem** item;
        const char* name;
        const char* caption;
        TNotifyEvent handler;
    };
    // The order here (large icons, small icons, list, details) is the index 0..3 that
    // SetSchemeView and ToolButton1Click use for styles[], items[] and actions[]. Reordering one
    // table without the others mismatches view and check mark.
    const ViewItem views[] = {
        {&N7, "N7", "大型图标(&G)", TNotifyEvent::Of<&TfrmBaseGene::ViewIconExecute>(this)},
        {&N8, "N8", "小型图标(&M)", TNotifyEvent::Of<&TfrmBaseGene::ViewSmallIconExecute>(this)},
        {&N9, "N9", "清单(&L)", TNotifyEvent::Of<&TfrmBaseGene::ViewListExecute>(this)},
        {&N10, "N10", "详细信息(&D)", TNotifyEvent::Of<&TfrmBaseGene::ViewReportExecute>(this)},
    };
    // Each entry's field is written through its pointer, so after the loop N7..N10 hold the
    // created items.
    for (const ViewItem& v : views) {
        *v.item = MakeComponent<TMenuItem>(this, v.name);
        (*v.item)->SetCaption(v.caption);
        (*v.item)->SetRadioItem(true);
        (*v.item)->OnClick = v.handler;
        mnList->Items()->Add(*v.item);
    }
    // Index 0, large icons, starts as the checked view.
    N7->SetChecked(true);

    pnlCondition = MakeComponent<TPanel>(this, this, "pnlCondition");
    pnlCondition->SetAlign(alLeft);
    pnlCondition->SetWidth(151);
    pnlCondition->SetCaption("");
    lblCondition = MakeComponent<TLabel>(this, pnlCondition, "lblCondition");
    lblCondition->SetAlign(alTop);
    lblCondition->SetHeight(21);
    lblCondition->SetCaption(" 条件方案");

    ToolBar1 = MakeComponent<TToolBar>(this, pnlCondition, "ToolBar1");
    ToolBar1->SetFlat(true);
    ToolBar1->SetButtonWidth(25);
    ToolBar1->SetButtonHeight(24);
    ToolBar1->SetImages(ImageList1);
    struct ToolItem {
        TToolButton** button;
        const char* name;
        const char* caption;
        int image;
    };
    // Image indexes 1..4 refer to ImageList1, set on the toolbar above.
    const ToolItem tools[] = {{&btnInsert, "btnInsert", "保存(&S)", 1},
                              {&btnOpen, "btnOpen", "开启(&O)", 2},
                              {&btnDelete, "btnDelete", "删除(&D)", 3},
                              {&ToolButton1, "ToolButton1", "ViewIcon", 4}};
    for (const ToolItem& t : tools) {
        *t.button = MakeComponent<TToolButton>(this, ToolBar1, t.name);
        (*t.button)->SetCaption(t.caption);
        (*t.button)->SetImageIndex(t.image);
    }
    btnInsert->SetHint("保存");
    btnInsert->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnInsertClick>(this);
    btnOpen->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnOpenClick>(this);
    btnDelete->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnDeleteClick>(this);
    // As a drop-down button, the arrow opens mnList with the four views, while a click on the body
    // runs ToolButton1Click to step to the next view.
    ToolButton1->SetStyle(tbsDropDown);
    ToolButton1->SetDropdownMenu(mnList);
    ToolButton1->OnClick = TNotifyEvent::Of<&TfrmBaseGene::ToolButton1Click>(this);

    lstCondition = MakeComponent<TListView>(this, pnlCondition, "lstCondition");
    lstCondition->SetAlign(alClient);
    lstCondition->SetLargeImages(ImageList2);
    lstCondition->SetSmallImages(ImageList1);
    lstCondition->SetSortType(stText);
    lstCondition->SetPopupMenu(muOperation);
    lstCondition->OnDblClick = TNotifyEvent::Of<&TfrmBaseGene::btnOpenClick>(this);
    lstCondition->OnEdited = TLVEditedEvent::Of<&TfrmBaseGene::lstConditionEdited>(this);
    lstCondition->OnKeyDown = TKeyEvent::Of<&TfrmBaseGene::lstConditionKeyDown>(this);
}

void TfrmBaseGene::ViewIconExecute(TObject*) { SetSchemeView(0); }
void TfrmBaseGene::ViewSmallIconExecute(TObject*) { SetSchemeView(1); }
void TfrmBaseGene::ViewListExecute(TObject*) { SetSchemeView(2); }
void TfrmBaseGene::ViewReportExecute(TObject*) { SetSchemeView(3); }

void TfrmBaseGene::SetSchemeView(int view)
{
    // View must be 0..3; the four Execute handlers pass only those values.
    static constexpr TViewStyle styles[] = {vsIcon, vsSmallIcon, vsList, vsReport};
    // The update bracket keeps the list from redrawing while its style changes.
    lstCondition->BeginUpdate();
    lstCondition->SetViewStyle(styles[view]);
    lstCondition->EndUpdate();
    TMenuItem* const items[] = {N7, N8, N9, N10};
    // The items are radio items, so checking this one unchecks the others in its group.
    items[view]->SetChecked(true);
}

void TfrmBaseGene::ToolButton1Click(TObject*)
{
    using Action = void (TfrmBaseGene::*)(TObject*);
    struct Named {
        const char* name;
        Action action;
    };
    // The views by the published names the button's Tag counts through.
    static constexpr Named actions[] = {{"ViewIconExecute", &TfrmBaseGene::ViewIconExecute},
                                        {"ViewSmallIconExecute", &TfrmBaseGene::ViewSmallIconExecute},
                                        {"ViewListExecute", &TfrmBaseGene::ViewListExecute},
                                        {"ViewReportExecute", &TfrmBaseGene::ViewReportExecute}};
    // The tag steps cyclically: tag 3 gives (3 + 1) % 4 = 0, large icons; tag 0 gives 1, small
    // icons. From a tag within 0..3 the index stays within 0..3.
    ToolButton1->SetTag((ToolButton1->Tag() + 1) % 4);
    (this->*actions[ToolButton1->Tag()].action)(ToolButton1);
}

void TfrmBaseGene::BuildOptionPages()
{
    pgOption = MakeComponent<TExtPageControl>(this, this, "pgOption");
    pgOption->SetAlign(alClient);
    pgOption->SetHint("请输入选项条件");
    // Sheets are created without a parent and joined to the page control through SetPageControl.
    tsOption1 = MakeComponent<TTabSheet>(this, nullptr, "tsOption1");
    tsOption1->SetPageControl(pgOption);
    tsOption1->SetCaption("基本选项");
    tsOption2 = MakeComponent<TTabSheet>(this, nullptr, "tsOption2");
    tsOption2->SetPageControl(pgOption);
    tsOption2->SetCaption("系统选项");
    tsOption2->OnShow = TNotifyEvent::Of<&TfrmBaseGene::tsOption2Show>(this);
    pgOption->SetActivePage(tsOption1);
    pgOption->OnChange = TNotifyEvent::Of<&TfrmBaseGene::pgOptionChange>(this);
    pgOption->OnChanging = TTabChangingEvent::Of<&TfrmBaseGene::pgOptionChanging>(this);

    // The print date sits on the system page. The label is placed to its left with a 4-pixel gap,
    // and the F2 button is bound to it.
    edPrintDate = MakeComponent<TMaskEdit>(this, tsOption2, "edPrintDate");
    edPrintDate->SetHint("[F2]日期快手");
    edPrintDate->SetBounds(60, 8, 85, 21);
    lblToday = MakeComponent<TDBLabel>(this, tsOption2, "lblToday");
    lblToday->SetCaption("制表日期");
    lblToday->SetPos(psLeft);
    lblToday->SetGap(4);
    lblToday->SetFocusControl(edPrintDate);
    btnPrintDate = MakeComponent<TF2Button>(this, tsOption2, "btnPrintDate");
    btnPrintDate->SetHint("日期快手");
    btnPrintDate->SetGlyphIndex(9);
    btnPrintDate->SetGap(2);
    btnPrintDate->SetF2Control(edPrintDate);
}

void TfrmBaseGene::AfterConstruction()
{
    TQVForm::AfterConstruction();
    // Runs once construction is complete, so F2 buttons that descendants create are made flat too.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TF2Button*>(Components(i)); button != nullptr) button->SetFlat(true);
}

void TfrmBaseGene::Destroying()
{
    // Set before the inherited call, so Going already answers true while Destroying runs.
    going_ = true;
    TQVForm::Destroying();
}

void TfrmBaseGene::FormCreate(TObject* sender)
{
    TQVForm::FormCreate(sender);
    // The form keeps its own date settings; the process's belong to the shell and its other modules.
    formSettings_ = ProcessFormatSettings();
    Application->SetHintHidePause(500000);
    versionText_ = "870401-0.00.00";
    companyCode_.clear();
    programID_.clear();
    programName_.clear();
    suppressDialogs_ = false;
    // lastFocused_ starts at the form itself; FocusChanged later replaces it only with a non-null
    // control.
    ReferTo(lastFocused_, static_cast<TWinControl*>(this));
    showSubmitNotice_ = true;
    ConvertDataSetFields();
}

void TfrmBaseGene::FormShow(TObject* sender)
{
    TQVForm::FormShow(sender);
    // Each showing returns to the basic page and focuses its first control. Conversion comes
    // before the caption and scheme list, which need the converted texts.
    pgOption->SetActivePage(tsOption1);
    FocusFirstControlOf(tsOption1);
    ConvertForm();
    // After the conversion: the parts are in the interface's code page already.
    SetCaptionFromParts();
    SetupSchemeColumns();
    RefreshConditionList();
}

void TfrmBaseGene::SetCaptionFromParts()
{
    std::string caption = captionBase_;
    // For example, base "Sales" and company "A" give "Sales[A]" with the default product 3;
    // product 5 inserts the public-edition text before the bracket.
    if (productID_ == 5) caption += LangMsg(kLangClass, "sPublicVer", "-普及版");
    SetCaption(caption + "[" + companyName_ + "]");
}

void TfrmBaseGene::btnOkClick(TObject*) {}

void TfrmBaseGene::btnCancelClick(TObject*) { Close(); }

// Every close frees the form, including Cancel and the close that PostClose posts.
void TfrmBaseGene::FormClose(TObject*, TCloseAction& action) { action = caFree; }

void TfrmBaseGene::FormDestroy(TObject*)
{
    pageEndControls_.clear();
    counterService_ = Variant();
    validatorService_ = Variant();
    f2Service_ = Variant();
    // With a local server nothing was opened through MainMidas, so the connection is closed only
    // for a remote one.
    if (!localServer_ && MainMidas != nullptr) MainMidas->Close();
    remoteServer_ = Variant();
    serverManager_ = Variant();
}

void TfrmBaseGene::PostClose() { Application->PostMessage(Handle(), WM_CLOSE, 0, 0); }

void TfrmBaseGene::Dispatch(TMessage& message)
{
    // LParam carries a control's address. OwnedControl answers null for anything the form does not
    // own, and the message is consumed without reaching the inherited Dispatch.
    if (message.Msg == QVM_F2KEY) {
        if (TWinControl* control = OwnedControl(static_cast<std::uintptr_t>(message.LParam)); control != nullptr)
            F2Lookup(VK_F2, control);
        return;
    }
    TQVForm::Dispatch(message);
    // After the form moves or resizes, the shell's control for hostWindow_ is repainted when it
    // can be found.
    if ((message.Msg == WM_MOVE || message.Msg == WM_SIZE) && hostWindow_ != 0)
        if (TWinControl* host = Application->FindControl(hostWindow_); host != nullptr) host->Invalidate();
}

void TfrmBaseGene::FocusChanged(TWinControl* focused)
{
    TQVForm::FocusChanged(focused);
    // A null focus is ignored, so lastFocused_ keeps the last real control.
    if (focused != nullptr) ReferTo(lastFocused_, focused);
}

void TfrmBaseGene::Notification(TComponent* component, TOperation operation)
{
    TQVForm::Notification(component, operation);
    ForgetIfFreed(lastFocused_, component, operation);
    // A removed component is taken out of pageEndControls_ so page moves never reach a freed
    // control.
    if (operation == TOperation::opRemove)
        std::erase_if(pageEndControls_, [component](TWinControl* c) { return static_cast<TComponent*>(c) == component; });
}

}  // namespace qvn
