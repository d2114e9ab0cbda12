/*
 * Converts the visible texts of screen components through a conversion the caller supplies, and
 * switches combo boxes and menus to owner drawing. ConvertComponentTexts takes exactly one branch,
 * chosen by the component's kind in a fixed order, so a component that matches several kinds is
 * handled only by the first one that matches. Texts are converted only when d is 1 or 2, while the
 * combo box and menu settings are applied for any d. List views, tab sets, tree views and string
 * grids are walked here; other components convert their own texts through ITextConvertible.
 */
#include "lang/ComponentTexts.h"

#include "vcl/Collection.h"
#include "vcl/ComboBox.h"
#include "vcl/Grids.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/StringAlignGrid.h"
#include "vcl/TabSet.h"
#include "vcl/TreeView.h"

namespace qvn {
namespace {

void ConvertTabSet(TTabSet* tabSet, const TextConversion& convert)
{
    // The selected tab is saved here and restored after the whole tab list is replaced through its
    // text.
    const int index = tabSet->TabIndex();
    tabSet->Tabs()->SetText(convert(tabSet->Tabs()->Text()));
    tabSet->SetTabIndex(index);
}

void ConvertComboBox(TCustomComboBox* combo)
{
    // Every style except csSimple is switched to owner drawing. A box with items but no selection
    // gets its first item selected: 3 items with ItemIndex -1 becomes ItemIndex 0.
    if (combo->Style() != csSimple) combo->SetStyle(csOwnerDrawFixed);
    if (combo->ItemIndex() < 0 && combo->Items()->Count() > 0) combo->SetItemIndex(0);
}

void ConvertTreeView(TCustomTreeView* tree, const TextConversion& convert)
{
    TTreeNodes* nodes = tree->Items();
    for (int i = 0; i < nodes->Count(); ++i) nodes->Item(i)->SetText(convert(nodes->Item(i)->Text()));
}

void ConvertStringGrid(TStringGrid* grid, const TextConversion& convert)
{
    for (int r = 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) {
            const AnsiString text = grid->Cells(c, r);
            // Empty cells are skipped, so the conversion is never called on them.
            if (!text.empty()) grid->SetCells(c, r, convert(text));
        }
    // Only aligned grids have column editors. A pick list is converted on a copy of the editor,
    // which is then set back, and a column with an empty pick list is not touched.
    auto* aligned = dynamic_cast<TStringAlignGrid*>(grid);
    if (aligned == nullptr) return;
    for (int c = 0; c < aligned->ColCount(); ++c) {
        TColumnEditor editor = aligned->ColEditor(c);
        if (editor.PickList.empty()) continue;
        for (AnsiString& line : editor.PickList) line = convert(line);
        aligned->SetColEditor(c, editor);
    }
}

}  // namespace

void ConvertListViewTexts(TCustomListView* listView, const TextConversion& convert)
{
    if (listView == nullptr) return;
    TListColumns* columns = listView->Columns();
    for (int i = 0; i < columns->Count(); ++i) columns->Items(i)->SetCaption(convert(columns->Items(i)->Caption()));
    TListItems* items = listView->Items();
    // All item changes are grouped between BeginUpdate and EndUpdate.
    items->BeginUpdate();
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* item = items->Item(i);
        item->SetCaption(convert(item->Caption()));
        // Sub-item k lies under column k + 1; the others are not shown and stay.
        TStrings* sub = item->SubItems();
        // For example, with 3 columns and 4 sub-items, k takes only the values 0 and 1 (k + 1 <
        // 3), so sub-items 2 and 3 are left as they are.
        for (int k = 0; k < sub->Count() && k + 1 < columns->Count(); ++k) sub->Put(k, convert(sub->Get(k)));
    }
    items->EndUpdate();
}

void ConvertComponentTexts(TComponent* component, uint8_t d, const TextConversion& convert)
{
    // Any other value of d converts no texts, but combo boxes and menus still get their owner-draw
    // settings.
    const bool texts = d == 1 || d == 2;
    if (auto* listView = dynamic_cast<TCustomListView*>(component)) {
        if (texts) ConvertListViewTexts(listView, convert);
    } else if (auto* tabSet = dynamic_cast<TTabSet*>(component)) {
        if (texts) ConvertTabSet(tabSet, convert);
    } else if (auto* own = dynamic_cast<ITextConvertible*>(component)) {
        if (texts) own->ConvertOwnTexts(convert);
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(component)) {
        // Only a component whose exact class name is TComboBox is changed; other TCustomComboBox
        // descendants take this branch and do nothing.
        if (component->ClassName() == "TComboBox") ConvertComboBox(combo);
    } else if (auto* menu = dynamic_cast<TMenu*>(component)) {
        menu->SetOwnerDraw(true);
    } else if (auto* tree = dynamic_cast<TCustomTreeView*>(component)) {
        if (texts) ConvertTreeView(tree, convert);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(component)) {
        if (texts) ConvertStringGrid(grid, convert);
    }
}

// Anything that is not a TCollection, null included, is ignored without calling fn.
void ForEachCollectionItem(TObject* collection, const std::function<void(TObject*)>& fn)
{
    auto* c = dynamic_cast<TCollection*>(collection);
    if (c == nullptr) return;
    for (int i = 0; i < c->Count(); ++i) fn(c->Items(i));
}

}  // namespace qvn
