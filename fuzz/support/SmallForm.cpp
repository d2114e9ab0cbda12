/*
 * Builds a shown form for fuzz targets with one named control of each kind at a fixed place, all
 * owned by the form, and tears it down so that one input leaves nothing for the next. NewSmallForm
 * adds the edits, then the lists, then the containers; FreeSmallForm takes that form once and
 * drains messages on both sides of the free.
 */
#include "SmallForm.h"

#include <string>

#include "controls/BitCheckBox.h"
#include "controls/QvEdit.h"
#include "controls/QvRadioButton.h"
#include "controls/QvRadioGroup.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/CheckBox.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/Grids.h"
#include "vcl/HeadlessDialogHost.h"
#include "vcl/Label.h"
#include "vcl/ListView.h"
#include "vcl/MaskEdit.h"
#include "vcl/Memo.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/SpinEdit.h"
#include "vcl/Strings.h"
#include "vcl/TreeView.h"

namespace qvn::fuzz {
namespace {

template <typename T>
T* Place(TForm* form, TWinControl* parent, const char* name, int top)
{
    // Owned by the form, so freeing the form frees it; parent may be the form or a panel, and the
    // bounds are relative to that parent.
    auto* control = new T(form);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(8, top, 120, 24);
    return control;
}

void AddLists(TForm* form)
{
    auto* memo = Place<TMemo>(form, form, "mmo01", 40);
    memo->Lines()->Add("line one");
    memo->Lines()->Add("line two");

    auto* group = Place<TQvRadioGroup>(form, form, "rgp01", 72);
    TStringList items;
    items.Add("first");
    items.Add("second");
    group->SetItems(items);
    group->SetColumns(2);

    auto* combo = Place<TComboBox>(form, form, "cbo01", 104);
    combo->Items()->Add("a");
    combo->Items()->Add("b");

    auto* list = Place<TListView>(form, form, "lvw01", 136);
    list->Columns()->Add()->SetCaption("Name");
    list->Columns()->Add()->SetCaption("Value");
    list->Items()->Add()->SetCaption("row");

    auto* tree = Place<TTreeView>(form, form, "tvw01", 168);
    // A nullptr parent node makes this a root item.
    tree->Items()->Add(nullptr, "node");

    auto* grid = Place<TStringGrid>(form, form, "grd01", 200);
    grid->SetColCount(3);
    grid->SetRowCount(3);
}

void AddContainers(TForm* form)
{
    auto* pages = Place<TPageControl>(form, form, "pgc01", 232);
    for (const char* name : {"tsh01", "tsh02"}) {
        // Tab sheets join the page control through SetPageControl rather than Place's SetParent
        // and are given no bounds.
        auto* sheet = new TTabSheet(form);
        sheet->SetName(name);
        sheet->SetPageControl(pages);
        sheet->SetCaption(name);
    }
    auto* panel = Place<TPanel>(form, form, "pnl01", 264);
    // Tops 2 and 30 are within the panel, not the form.
    Place<TButton>(form, panel, "btn01", 2);
    Place<TQvRadioButton>(form, panel, "rdo01", 30);
}

void AddEdits(TForm* form)
{
    Place<TEdit>(form, form, "edt01", 8);
    auto* labelled = Place<TQvEdit>(form, form, "qed01", 296);
    labelled->SetLabelCaption("Label");
    Place<TMaskEdit>(form, form, "msk01", 328)->SetEditMask("!99/99/0000;1;_");
    Place<TSpinEdit>(form, form, "spn01", 360);
    Place<TCheckBox>(form, form, "chk01", 392);
    Place<TBitCheckBox>(form, form, "bck01", 424);
    // Made without Place, so the label is given no bounds.
    auto* label = new TLabel(form);
    label->SetName("lbl01");
    label->SetParent(form);
    label->SetCaption("Caption");
}

}  // namespace

TForm* NewSmallForm()
{
    TForm* form = NewForm<TForm>(nullptr);
    // If any step throws, the half-built form is freed before the exception goes on, so a caller
    // never gets a partial form.
    try {
        form->SetName("frmFuzz");
        form->SetBounds(0, 0, 640, 480);
        AddEdits(form);
        AddLists(form);
        AddContainers(form);
        form->Show();
    } catch (...) {
        FreeComponent(form);
        throw;
    }
    return form;
}

void FreeSmallForm(TForm* form)
{
    // Messages queued for the form's controls are delivered while those controls still exist; the
    // second pass delivers what freeing them queued.
    Application->ProcessMessages();
    FreeComponent(form);
    Application->ProcessMessages();
    // Only a headless dialog host is reset; with any other host the dialogs are left as they are.
    if (auto* host = dynamic_cast<THeadlessDialogHost*>(&Application->DialogHost())) host->Reset();
}

}  // namespace qvn::fuzz
