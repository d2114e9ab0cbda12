/*
 * Builds a test form with its own conditions on the first option page: a supplier edit, a
 * year-month edit, a check box and a kind drop-down, each made by Place. InitProgram sets four
 * parameters, and GetParamCaptions and GetParamValues fill slots 1 to 4 after the base form has
 * filled its own. The OK button is rewired so that a click runs PrepareJobParams and keeps its
 * answer in submitted.
 */
#include "gui/ConditionForm.h"

#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/PageControl.h"

namespace qvn::test {
namespace {

template <typename T>
T* Place(TfrmTestGene* form, const char* name, int left, int top, int width, int height)
{
    // The form is the new control's owner and tsOption1 is its parent, so the control shows on the
    // first option page at the given bounds.
    T* c = new T(form);
    c->SetName(name);
    c->SetParent(form->tsOption1);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace

TfrmConditionJob::TfrmConditionJob(TComponent* owner) : TfrmTestGene(owner)
{
    lblSupplier = Place<TLabel>(this, "lblSupplier", 16, 20, 80, 17);
    lblSupplier->SetCaption("供应商(&U)");
    edSupplier = Place<TEdit>(this, "edSupplier", 100, 16, 140, 21);
    edSupplier->SetText("");
    // This ties the &U accelerator in the caption to the edit, so Alt+U moves the focus to
    // edSupplier.
    lblSupplier->SetFocusControl(edSupplier);
    lblYearMonth = Place<TLabel>(this, "lblYearMonth", 16, 52, 80, 17);
    lblYearMonth->SetCaption("起始年月");
    edYearMonth = Place<TEdit>(this, "edYearMonth", 100, 48, 140, 21);
    edYearMonth->SetText("");
    chkPosted = Place<TCheckBox>(this, "chkPosted", 100, 80, 140, 17);
    chkPosted->SetCaption("仅已过账");
    cbKind = Place<TComboBox>(this, "cbKind", 100, 108, 140, 21);
    // As a drop-down list, the box takes only its own items; index 0 makes Text() start as the
    // first item.
    cbKind->SetStyle(csDropDownList);
    cbKind->Items()->Add("全部");
    cbKind->Items()->Add("发票");
    cbKind->Items()->Add("付款");
    cbKind->SetItemIndex(0);
    // This replaces whatever handler the base form had on OK with this form's OkClick.
    btnOk->OnClick = TNotifyEvent::Of<&TfrmConditionJob::OkClick>(this);
}

void TfrmConditionJob::InitProgram()
{
    TfrmTestGene::InitProgram();
    SetParamCount(4);
}

bool TfrmConditionJob::GetParamCaptions(Variant& captions, int last)
{
    // A false from the base form stops here, so slots 1 to 4 are written only when the base
    // entries succeeded; each slot pairs a caption with the control's name.
    if (!TfrmTestGene::GetParamCaptions(captions, last)) return false;
    captions[1] = VarArrayOf({Variant("供应商"), Variant("edSupplier")});
    captions[2] = VarArrayOf({Variant("起始年月"), Variant("edYearMonth")});
    captions[3] = VarArrayOf({Variant("仅已过账"), Variant("chkPosted")});
    captions[4] = VarArrayOf({Variant("类别"), Variant("cbKind")});
    return true;
}

bool TfrmConditionJob::GetParamValues(Variant& values, int last)
{
    if (!TfrmTestGene::GetParamValues(values, last)) return false;
    values[1] = Variant(edSupplier->Text());
    values[2] = Variant(ToStorageYearMonth(edYearMonth->Text()));
    // The check box is sent as the letter Y or N, not as a boolean.
    values[3] = Variant(chkPosted->Checked() ? "Y" : "N");
    values[4] = Variant(cbKind->Text());
    return true;
}

// Stays false while any check inside PrepareJobParams fails, so tests can tell a refused OK from a
// built job.
void TfrmConditionJob::OkClick(TObject*) { submitted = PrepareJobParams(); }

}  // namespace qvn::test
