/*
 * Converts a selection panel's state to one text value and back. The value is the style's name
 * followed by fields joined by kPanelFieldSep, holding either the range's begin and end texts or
 * the list rows. Each row is written as its caption and sub-items joined by kPanelColumnSep and
 * closed by kPanelRowEnd. Reading splits the rows back out and appends them one at a time through
 * the list's AddItem, so padding, sorting and duplicate removal apply again on restore. In
 * user-choice style an extra True/False field says which of the two the value holds.
 */
#include "controls/PanelValue.h"

#include "controls/OrinListView.h"
#include "controls/SelectPnl.h"
#include "platform/Exceptions.h"
#include "platform/Variant.h"
#include "util/Fields.h"

namespace qvn {
namespace {

// Cuts the row at the first character of kPanelColumnSep, taking as many pieces as CountFields
// reports; the last piece runs to the end of the text.
std::vector<std::string> SplitColumns(const std::string& piece)
{
    std::vector<std::string> columns;
    const int count = CountFields(piece, kPanelColumnSep);
    columns.reserve(static_cast<size_t>(count));
    size_t from = 0;
    for (int i = 0; i < count; ++i) {
        const size_t cut = piece.find(kPanelColumnSep[0], from);
        columns.push_back(piece.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
        // Once no separator is left, from moves to the end, so any further pieces come out empty.
        from = cut == std::string::npos ? piece.size() : cut + 1;
    }
    return columns;
}

void AppendRange(std::string& out, const TSelectPanel& panel)
{
    out += kPanelFieldSep;
    out += panel.BeginEdit()->Text();
    out += kPanelFieldSep;
    out += panel.EndEdit()->Text();
}

void AppendRows(std::string& out, const TSelectPanel& panel)
{
    out += kPanelFieldSep;
    out += WritePanelRows(*panel.ItemList()->Items());
}

}  // namespace

std::string WritePanelRows(const TListItems& rows)
{
    std::string out;
    for (int i = 0; i < rows.Count(); ++i) {
        const TListItem* row = rows.Item(i);
        out += row->Caption();
        const TStrings* sub = row->SubItems();
        for (int k = 0; k < sub->Count(); ++k) {
            out += kPanelColumnSep;
            out += sub->Get(k);
        }
        out += kPanelRowEnd;
    }
    return out;
}

std::vector<std::vector<std::string>> SplitPanelRows(std::string_view rows)
{
    std::vector<std::vector<std::string>> result;
    size_t from = 0;
    while (from < rows.size()) {
        const size_t cut = rows.find(kPanelRowEnd[0], from);
        const std::string piece(rows.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
        // An empty piece, such as the one between two row ends in a row, adds no row.
        if (!piece.empty()) result.push_back(SplitColumns(piece));
        if (cut == std::string_view::npos) break;
        from = cut + 1;
    }
    return result;
}

// The list is cleared first, so rows added before a failing AddItem stay. Any exception from
// clearing or adding becomes false.
bool ReadPanelRows(TOrinListView& list, std::string_view rows)
{
    try {
        list.ClearItems();
        for (const auto& columns : SplitPanelRows(rows))
            if (!list.AddItem(columns)) return false;
        return true;
    } catch (...) {
        return false;
    }
}

// ---- the panel's value ---------------------------------------------------------------

std::string TSelectPanel::PanelValue() const
{
    // The value starts with the style name, looked up by the style's index.
    std::string out = SelectStyleNames()[static_cast<size_t>(style_)];
    switch (style_) {
    case sp_Range: AppendRange(out, *this); break;
    case sp_Discrete: AppendRows(out, *this); break;
    case sp_UserChoice:
        out += kPanelFieldSep;
        out += userChoice_ ? "True" : "False";
        // A true userChoice_ writes the range edits; a false one writes the list rows.
        if (userChoice_)
            AppendRange(out, *this);
        else
            AppendRows(out, *this);
        break;
    }
    return out;
}

void TSelectPanel::SetPanelValue(const std::string& value)
{
    const std::string style = GetField(value, kPanelFieldSep, 1);
    // Fields count from 1, and field 1 is the style. A style name matched by none of the branches
    // leaves the panel unchanged.
    if (style == "sp_Range") {
        beginEdit_->SetText(GetField(value, kPanelFieldSep, 2));
        endEdit_->SetText(GetField(value, kPanelFieldSep, 3));
    } else if (style == "sp_Discrete") {
        // Only this style turns a failed row read into an exception.
        if (!ReadPanelRows(*itemList_, GetField(value, kPanelFieldSep, 2))) throw Exception(kPanelValueError);
    } else if (style == "sp_UserChoice") {
        const std::string choice = GetField(value, kPanelFieldSep, 2);
        // Read as a Boolean ("true", "0" and "1" read too); a word that is none raises, so that
        // a scheme restore reports it. Only the exact word "True" holds a range.
        SetUserChoice(Variant(choice).ToBool());
        // Example: "1" reads as true for SetUserChoice, but because it is not "True", field 3 is
        // read as rows.
        if (choice == "True") {
            beginEdit_->SetText(GetField(value, kPanelFieldSep, 3));
            endEdit_->SetText(GetField(value, kPanelFieldSep, 4));
        } else {
            ReadPanelRows(*itemList_, GetField(value, kPanelFieldSep, 3));
        }
    }
}

}  // namespace qvn
