#pragma once
// Fills a selection panel's list with generated rows: a code caption, a
// Chinese name and an ASCII account per row.

#include <string>

#include "controls/OrinListView.h"
#include "controls/SelectPnl.h"
#include "vcl/ListView.h"

inline void FillPanelRows(qvn::TSelectPanel* panel, int rows)
{
    static const char* names[] = {"供应商甲", "员工乙", "应付账款", "批次处理"};
    qvn::TListItems* items = panel->ItemList()->Items();
    items->BeginUpdate();
    for (int r = 0; r < rows; ++r) {
        qvn::TListItem* item = items->Add();
        item->SetCaption("S" + std::to_string(100000 + r));
        item->SubItems()->Add(std::string(names[r % 4]) + std::to_string(r));
        item->SubItems()->Add("ACCT-" + std::to_string(r * 7));
    }
    items->EndUpdate();
}
