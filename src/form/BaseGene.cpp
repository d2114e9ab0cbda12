#include "form/BaseGene.h"

#include "controls/DBLabel.h"
#include "controls/ExtPageControl.h"
#include "controls/GSpeedButton.h"
#include "controls/QvMessages.h"
#include "data/ClientDataSet.h"
#include "remote/SimpleObjectBroker.h"
#include "remote/SocketConnection.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"
#include "vcl/Messages.h"
#include "vcl/Panel.h"
#include "vcl/Splitter.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmBaseGene, TQVForm)

namespace {

template <typename T>
T* Make(TComponent* owner, TWinControl* parent, const char* name)
{
    T* c = new T(owner);
    c->SetName(name);
    if (parent != nullptr) c->SetParent(parent);
    return c;
}

}  // namespace

TfrmBaseGene::TfrmBaseGene(TComponent* owner) : TQVForm(owner)
{
    SetName("frmBaseGene");
    SetCaption("frmBaseGene");
    SetBounds(0, 0, 509, 355);
    SetBorderIcons({biMaximize});
    BuildLayout();
    OnKeyDown = TKeyEvent::Of<&TfrmBaseGene::FormKeyDown>(this);
    OnKeyPress = TKeyPressEvent::Of<&TfrmBaseGene::FormKeyPress>(this);
    OnClose = TCloseEvent::Of<&TfrmBaseGene::FormClose>(this);
    OnDestroy = TNotifyEvent::Of<&TfrmBaseGene::FormDestroy>(this);
}

TfrmBaseGene::~TfrmBaseGene() = default;

void TfrmBaseGene::BuildLayout()
{
    pnlCondition = Make<TPanel>(this, this, "pnlCondition");
    pnlCondition->SetAlign(alLeft);
    pnlCondition->SetWidth(151);
    pnlCondition->SetCaption("");
    lblCondition = Make<TLabel>(this, pnlCondition, "lblCondition");
    lblCondition->SetAlign(alTop);
    lblCondition->SetHeight(21);
    lblCondition->SetCaption(" 条件方案");
    lstCondition = Make<TListView>(this, pnlCondition, "lstCondition");
    lstCondition->SetAlign(alClient);

    Splitter1 = Make<TSplitter>(this, this, "Splitter1");
    Splitter1->SetLeft(151);
    Splitter1->SetWidth(3);

    Panel1 = Make<TPanel>(this, this, "Panel1");
    Panel1->SetAlign(alBottom);
    Panel1->SetHeight(43);
    Panel1->SetCaption("");
    btnOk = Make<TButton>(this, Panel1, "btnOk");
    btnOk->SetBounds(293, 7, 65, 24);
    btnOk->SetCaption("确定");
    btnOk->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnOkClick>(this);
    btnCancel = Make<TButton>(this, Panel1, "btnCancel");
    btnCancel->SetBounds(397, 7, 65, 24);
    btnCancel->SetCaption("取消");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->OnClick = TNotifyEvent::Of<&TfrmBaseGene::btnCancelClick>(this);

    BuildOptionPages();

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
    ClientDataSet1->AddIndexDef("Index1", "NCONDITION;CREATOR;PROGRAMME");
    ClientDataSet1->SetIndexName("Index1");
}

void TfrmBaseGene::BuildOptionPages()
{
    pgOption = Make<TExtPageControl>(this, this, "pgOption");
    pgOption->SetAlign(alClient);
    pgOption->SetHint("请输入选项条件");
    tsOption1 = Make<TTabSheet>(this, nullptr, "tsOption1");
    tsOption1->SetPageControl(pgOption);
    tsOption1->SetCaption("基本选项");
    tsOption2 = Make<TTabSheet>(this, nullptr, "tsOption2");
    tsOption2->SetPageControl(pgOption);
    tsOption2->SetCaption("系统选项");
    tsOption2->OnShow = TNotifyEvent::Of<&TfrmBaseGene::tsOption2Show>(this);
    pgOption->SetActivePage(tsOption1);
    pgOption->OnChange = TNotifyEvent::Of<&TfrmBaseGene::pgOptionChange>(this);
    pgOption->OnChanging = TTabChangingEvent::Of<&TfrmBaseGene::pgOptionChanging>(this);

    edPrintDate = Make<TMaskEdit>(this, tsOption2, "edPrintDate");
    edPrintDate->SetHint("[F2]日期快手");
    edPrintDate->SetBounds(60, 8, 85, 21);
    lblToday = Make<TDBLabel>(this, tsOption2, "lblToday");
    lblToday->SetCaption("制表日期");
    lblToday->SetPos(psLeft);
    lblToday->SetGap(4);
    lblToday->SetFocusControl(edPrintDate);
    btnPrintDate = Make<TF2Button>(this, tsOption2, "btnPrintDate");
    btnPrintDate->SetHint("日期快手");
    btnPrintDate->SetGlyphIndex(9);
    btnPrintDate->SetGap(2);
    btnPrintDate->SetF2Control(edPrintDate);
}

void TfrmBaseGene::AfterConstruction()
{
    TQVForm::AfterConstruction();
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TF2Button*>(Components(i)); button != nullptr) button->SetFlat(true);
}

void TfrmBaseGene::Destroying()
{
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
    ReferTo(lastFocused_, static_cast<TWinControl*>(this));
    showSubmitNotice_ = true;
    ConvertDataSetFields();
}

void TfrmBaseGene::FormShow(TObject* sender)
{
    TQVForm::FormShow(sender);
    pgOption->SetActivePage(tsOption1);
    FocusFirstControlOf(tsOption1);
    ConvertForm();
    // After the conversion: the parts are in the interface's code page already.
    SetCaptionFromParts();
}

void TfrmBaseGene::SetCaptionFromParts()
{
    std::string caption = captionBase_;
    if (productID_ == 5) caption += LangMsg(kLangClass, "sPublicVer", "-普及版");
    SetCaption(caption + "[" + companyName_ + "]");
}

void TfrmBaseGene::btnOkClick(TObject*) {}

void TfrmBaseGene::btnCancelClick(TObject*) { Close(); }

void TfrmBaseGene::FormClose(TObject*, TCloseAction& action) { action = caFree; }

void TfrmBaseGene::FormDestroy(TObject*)
{
    pageEndControls_.clear();
    counterService_ = Variant();
    validatorService_ = Variant();
    f2Service_ = Variant();
    if (!localServer_ && MainMidas != nullptr) MainMidas->Close();
    remoteServer_ = Variant();
    serverManager_ = Variant();
}

void TfrmBaseGene::PostClose() { Application->PostMessage(Handle(), WM_CLOSE, 0, 0); }

void TfrmBaseGene::Dispatch(TMessage& message)
{
    if (message.Msg == QVM_F2KEY) {
        F2Lookup(VK_F2, reinterpret_cast<TWinControl*>(message.LParam));
        return;
    }
    TQVForm::Dispatch(message);
    if ((message.Msg == WM_MOVE || message.Msg == WM_SIZE) && hostWindow_ != 0)
        if (TWinControl* host = Application->FindControl(hostWindow_); host != nullptr) host->Invalidate();
}

void TfrmBaseGene::FocusChanged(TWinControl* focused)
{
    TQVForm::FocusChanged(focused);
    if (focused != nullptr) ReferTo(lastFocused_, focused);
}

void TfrmBaseGene::Notification(TComponent* component, TOperation operation)
{
    TQVForm::Notification(component, operation);
    ForgetIfFreed(lastFocused_, component, operation);
    if (operation == TOperation::opRemove)
        std::erase_if(pageEndControls_, [component](TWinControl* c) { return static_cast<TComponent*>(c) == component; });
}

}  // namespace qvn
