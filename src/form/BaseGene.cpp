#include "form/BaseGene.h"

#include "remote/SimpleObjectBroker.h"
#include "remote/SocketConnection.h"
#include "vcl/Button.h"
#include "vcl/Panel.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmBaseGene, TQVForm)

TfrmBaseGene::TfrmBaseGene(TComponent* owner) : TQVForm(owner)
{
    SetName("frmBaseGene");
    SetCaption("frmBaseGene");
    SetBounds(0, 0, 509, 355);
    SetBorderIcons({biMaximize});
    BuildLayout();
}

TfrmBaseGene::~TfrmBaseGene() = default;

void TfrmBaseGene::BuildLayout()
{
    ObjBroker = new TSimpleObjectBroker(this);
    ObjBroker->SetName("ObjBroker");
    MainMidas = new TSocketConnection(this);
    MainMidas->SetName("MainMidas");
    MainMidas->SetSupportCallbacks(false);
    MainMidas->SetObjectBroker(ObjBroker);

    auto* panel1 = new TPanel(this);
    panel1->SetName("Panel1");
    panel1->SetParent(this);
    panel1->SetAlign(alBottom);
    panel1->SetHeight(43);
    panel1->SetCaption("");

    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(panel1);
    btnOk->SetBounds(293, 7, 65, 24);
    btnOk->SetCaption("确定");

    btnCancel = new TButton(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(panel1);
    btnCancel->SetBounds(397, 7, 65, 24);
    btnCancel->SetCaption("取消");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
}

void TfrmBaseGene::AfterConstruction() { TQVForm::AfterConstruction(); }

void TfrmBaseGene::FormCreate(TObject* sender)
{
    TQVForm::FormCreate(sender);
    suppressDialogs_ = false;
    ReferTo(lastFocused_, static_cast<TWinControl*>(this));
}

void TfrmBaseGene::FormShow(TObject* sender) { TQVForm::FormShow(sender); }

void TfrmBaseGene::FocusChanged(TWinControl* focused)
{
    TQVForm::FocusChanged(focused);
    if (focused != nullptr) ReferTo(lastFocused_, focused);
}

void TfrmBaseGene::Notification(TComponent* component, TOperation operation)
{
    TQVForm::Notification(component, operation);
    ForgetIfFreed(lastFocused_, component, operation);
}

}  // namespace qvn
