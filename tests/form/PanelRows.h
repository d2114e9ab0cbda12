#pragma once
// The rows of a selection panel's list as texts: caption first, then the sub-items.

#include <string>
#include <vector>

#include "controls/OrinListView.h"
#include "controls/SelectPnl.h"
#include "vcl/ListView.h"
#include "vcl/Strings.h"

namespace qvn::test {

using PanelRows = std::vector<std::vector<std::string>>;

inline PanelRows ListRows(const TSelectPanel* panel)
{
    PanelRows rows;
    TListItems* items = panel->ItemList()->Items();
    for (int i = 0; i < items->Count(); ++i) {
        std::vector<std::string> cells{(*items)[i]->Caption()};
        TStrings* sub = (*items)[i]->SubItems();
        for (int j = 0; j < sub->Count(); ++j) cells.push_back(sub->Strings(j));
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace qvn::test
