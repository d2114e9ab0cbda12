/*
 * Implements a list view that can keep its rows sorted, drop neighbouring duplicate captions and
 * size its columns to their longest text. Beside the rows it keeps bookkeeping: a cached sort key
 * per row, counts of text lengths per column, the padded sub-item count and the row count it last
 * saw. The list's own edits run inside OwnChange. Text changes seen outside one, or a row count
 * different from knownRows_, mark the bookkeeping stale. The next AddItem, RemoveDuplicates,
 * DeleteSelected or AutoSizeColumns then rebuilds it with SyncWithRows before using it.
 */
#include "controls/OrinListView.h"

#include <algorithm>

#include "config/ZentorIni.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// Marks the list's own row changes, so Change can tell them from changes made behind its back.
class OwnChange {
public:
    // A counter rather than a flag, so nested own changes, such as AutoSizeColumns inside AddItem,
    // end only when the outermost scope does.
    explicit OwnChange(int& depth) : depth_(depth) { ++depth_; }
    ~OwnChange() { --depth_; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

private:
    int& depth_;
};

const std::string& ValueAt(const std::vector<std::string>& values, int column)
{
    static const std::string kEmpty;
    // A column past the given values reads as empty, the same as a padded sub-item.
    return column >= 0 && static_cast<size_t>(column) < values.size() ? values[static_cast<size_t>(column)] : kEmpty;
}

// A row's texts by column, as its key is made from them.
auto TextsOf(const TListItem& row)
{
    // Captures row by reference, so the lambda must not outlive it.
    return [&row](int column) { return RowColumnText(row, column); };
}

}  // namespace

QVN_DEFINE_CLASS_INFO(TOrinListView, TListView, [](TPropTable& t) {
    AddBoolProp<TOrinListView, &TOrinListView::ColumnsAutoSize, &TOrinListView::SetColumnsAutoSize>(t, "ColumnsAutoSize");
})

TOrinListView::TOrinListView(TComponent* owner) : TListView(owner)
{
    // Routes the platform list's own sorting through the same key comparison that SortedPlace
    // uses.
    OnCompare = TLVCompareEvent::Of<&TOrinListView::CompareForSort>(this);
}

void TOrinListView::CompareForSort(TObject*, TListItem* a, TListItem* b, int, int& compare)
{
    compare = CompareRows(*a, *b);
}

// ---- collation -------------------------------------------------------------------

const std::string& TOrinListView::CollationCodePage() const
{
    // Builds a TZentorIniC on first use and keeps only its UI code page. An empty UI code page is
    // read again on every call.
    if (collationCodePage_.empty()) collationCodePage_ = TZentorIniC().UICodePage();
    return collationCodePage_;
}

void TOrinListView::SetCollationCodePage(const std::string& uiCodePage)
{
    if (uiCodePage == collationCodePage_) return;
    collationCodePage_ = uiCodePage;
    // The collator and every cached key depend on the code page, so both are dropped, and a
    // sorting list reorders itself under the new collation.
    collator_.reset();
    rowKeys_.clear();
    if (sortListBox_) SortRows();
}

const TTextCollator& TOrinListView::Collator() const
{
    if (!collator_) collator_ = std::make_unique<TTextCollator>(CollationCodePage());
    return *collator_;
}

// operator[] adds an empty entry for a row not seen before.
TRowKey& TOrinListView::KeyOf(const TListItem& row) const { return rowKeys_[&row]; }

int TOrinListView::CompareRows(const TListItem& a, const TListItem& b) const
{
    return CompareRowKeys(KeyOf(a), TextsOf(a), KeyOf(b), TextsOf(b), TRowKeyColumns(sortColumn_), Collator(), sortAscending_);
}

bool TOrinListView::SameCaptions(const TListItem& a, const TListItem& b) const
{
    switch (checkDuplicate_) {
    case cd_CheckCase: return a.Caption() == b.Caption();
    case cd_CaseInsensitive: {
        const TRowKeyColumns columns(sortColumn_);
        const int part = columns.CaptionPart();
        // Compares the caption parts of the collated keys rather than the raw captions.
        return KeyOf(a).Part(part, columns, Collator(), TextsOf(a)) == KeyOf(b).Part(part, columns, Collator(), TextsOf(b));
    }
    default: return false;
    }
}

// ---- adding rows -----------------------------------------------------------------

bool TOrinListView::AddItem(const std::vector<std::string>& values)
{
    // An empty row is refused, and nothing changes.
    if (values.empty()) return false;
    const OwnChange own(ownChanges_);
    try {
        // The bookkeeping is rebuilt before use when the rows were changed outside this class.
        if (ChangedBehindOurBack()) SyncWithRows();
        AddMissingColumns(values.size());
        // Every row gets as many sub-items as the widest row so far: adding 4 values to rows with
        // 2 sub-items pads them all to 3.
        PadRowsTo(std::max(subItemCount_, static_cast<int>(values.size()) - 1));
        TListItem* row = nullptr;
        if (SortListBox()) {
            TRowKey key;
            // The same key object is used in SortedPlace's comparisons and is then stored under
            // the new row.
            row = InsertRow(values, SortedPlace(key, values));
            rowKeys_.insert_or_assign(row, std::move(key));
        } else {
            row = InsertRow(values, Items()->Count());
        }
        CountCells(*row, +1);
        knownRows_ = Items()->Count();
        // With checking off, the list may collect duplicates. With checking on, a list known to be
        // free of duplicates needs only the new row's neighbours checked; otherwise a full pass
        // runs.
        if (checkDuplicate_ == cd_None)
            mayHoldDuplicates_ = true;
        else if (mayHoldDuplicates_)
            RemoveDuplicates();
        else
            RemoveNeighbourDuplicatesOf(row);
        if (columnsAutoSize_) AutoSizeColumns();
        return true;
    } catch (...) {
        // Whatever got in stays; the bookkeeping is rebuilt from the rows next time.
        rowsTouched_ = true;
        return false;
    }
}

void TOrinListView::AddMissingColumns(size_t count)
{
    // Columns are named by their 1-based number, because Add runs before the count is read: a list
    // with two columns names the third Data3.
    while (static_cast<size_t>(Columns()->Count()) < count)
        Columns()->Add()->SetCaption("Data" + std::to_string(Columns()->Count()));
}

int TOrinListView::SortedPlace(TRowKey& key, const std::vector<std::string>& values) const
{
    const TRowKeyColumns columns(sortColumn_);
    auto valueAt = [&](int c) -> const std::string& { return ValueAt(values, c); };
    auto sortsBefore = [&](int index) {
        const TListItem& row = *Items()->Item(index);
        return CompareRowKeys(key, valueAt, KeyOf(row), TextsOf(row), columns, Collator(), sortAscending_) < 0;
    };
    // Lookups answer in key order: most rows belong at the end.
    const int count = Items()->Count();
    // Fast path: a new row that does not sort before the last row is appended without a search.
    if (count == 0 || !sortsBefore(count - 1)) return count;
    // After every row it does not sort before, as the list's own sorting places a changed row.
    int low = 0, high = count - 1;
    // Binary search for the first row the new one sorts before, so equal rows stay ahead of it.
    // For keys 1,3,3,5 and a new 3: mid 1 gives low 2, mid 2 gives low 3, and the row goes to
    // place 3.
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (sortsBefore(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

TListItem* TOrinListView::InsertRow(const std::vector<std::string>& values, int place)
{
    TListItem* row = Items()->Insert(place);
    TStrings* sub = row->SubItems();
    sub->BeginUpdate();
    for (size_t i = 1; i < values.size(); ++i) sub->Add(values[i]);
    while (sub->Count() < subItemCount_) sub->Add("");
    sub->EndUpdate();
    row->SetCaption(values[0]);
    return row;
}

void TOrinListView::PadRowsTo(int subItems)
{
    // Returns early when no row can be short: the count is not growing and SyncWithRows left no
    // short rows pending.
    if (subItems <= subItemCount_ && !padPending_) return;
    subItemCount_ = std::max(subItems, subItemCount_);
    subItems = subItemCount_;
    padPending_ = false;
    for (int i = 0; i < Items()->Count(); ++i) {
        TStrings* sub = Items()->Item(i)->SubItems();
        if (sub->Count() >= subItems) continue;
        sub->BeginUpdate();
        while (sub->Count() < subItems) sub->Add("");
        sub->EndUpdate();
    }
}

// ---- duplicates ------------------------------------------------------------------

void TOrinListView::SetCheckDuplicate(TCheckDuplicate rule)
{
    if (rule == checkDuplicate_) return;
    checkDuplicate_ = rule;
    // Any change of rule makes the next AddItem run a full duplicate pass.
    mayHoldDuplicates_ = true;
}

void TOrinListView::RemoveDuplicates()
{
    if (checkDuplicate_ == cd_None) return;
    const OwnChange own(ownChanges_);
    if (ChangedBehindOurBack()) SyncWithRows();
    // Walks up from the end, comparing each row with the one above, so a run of equal captions
    // keeps only its first row.
    for (int i = Items()->Count() - 1; i >= 1; --i)
        if (i < Items()->Count() && SameCaptions(*Items()->Item(i), *Items()->Item(i - 1))) DeleteRow(i);
    mayHoldDuplicates_ = false;
}

// The list had no equal neighbours before row came, so only row's two neighbours can be equal to it.
void TOrinListView::RemoveNeighbourDuplicatesOf(TListItem* row)
{
    const int at = row->Index();
    // A row that is no longer in the list has index -1 and is left alone.
    if (at < 0) return;
    if (at + 1 < Items()->Count() && SameCaptions(*row, *Items()->Item(at + 1))) DeleteRow(at + 1);
    // When the row above is equal, the new row is the one deleted.
    if (at > 0 && SameCaptions(*Items()->Item(at - 1), *row)) DeleteRow(at);
}

void TOrinListView::DeleteRow(int index)
{
    // The row's length counts and key are removed while it still exists; knownRows_ then follows,
    // so the deletion does not look like an outside change.
    CountCells(*Items()->Item(index), -1);
    rowKeys_.erase(Items()->Item(index));
    Items()->Delete(index);
    knownRows_ = Items()->Count();
}

void TOrinListView::DeleteSelected()
{
    const OwnChange own(ownChanges_);
    if (ChangedBehindOurBack()) SyncWithRows();
    for (int i = 0; i < Items()->Count();) {
        // The index advances only past kept rows, since a deletion moves the next row to i.
        if (Items()->Item(i)->Selected())
            DeleteRow(i);
        else
            ++i;
    }
    // Rows that were apart may now be neighbours.
    mayHoldDuplicates_ = true;
}

void TOrinListView::ClearItems()
{
    const OwnChange own(ownChanges_);
    // Clearing inside OwnChange and then resetting every counter leaves no stale bookkeeping.
    Items()->Clear();
    rowKeys_.clear();
    cellLengths_.clear();
    subItemCount_ = 0;
    knownRows_ = 0;
    rowsTouched_ = false;
    mayHoldDuplicates_ = false;
}

// ---- sorting ---------------------------------------------------------------------

void TOrinListView::SetSortListBox(bool on)
{
    if (on == sortListBox_) return;
    sortListBox_ = on;
    // Turning sorting off keeps the present order.
    if (on) SortRows();
}

void TOrinListView::SetSortOrder(int column, bool ascending)
{
    // Keys depend on the sort column, so only a column change drops them. Rows are not reordered
    // here.
    if (column != sortColumn_) rowKeys_.clear();
    sortColumn_ = column;
    sortAscending_ = ascending;
}

void TOrinListView::SortRows()
{
    mayHoldDuplicates_ = true;
    rowKeys_.clear();
    // Keys are cleared first so the sort compares fresh ones, and the new order may bring equal
    // captions together.
    CustomSort([this](TListItem* a, TListItem* b, intptr_t) { return CompareRows(*a, *b); });
}

// ---- column widths ---------------------------------------------------------------

void TOrinListView::CountCells(const TListItem& row, int delta)
{
    const TStrings* sub = row.SubItems();
    const size_t columns = static_cast<size_t>(sub->Count()) + 1;
    // cellLengths_ holds, for each column, how many cells have each nonzero byte length; the
    // largest key is that column's longest text.
    if (cellLengths_.size() < columns) cellLengths_.resize(columns);
    for (size_t c = 0; c < columns; ++c) {
        const size_t length = c == 0 ? row.Caption().size() : sub->Get(static_cast<int>(c - 1)).size();
        if (length == 0) continue;
        LengthCounts& counts = cellLengths_[c];
        if (delta > 0) {
            ++counts[length];
        } else if (auto it = counts.find(length); it != counts.end() && --it->second <= 0) {
            counts.erase(it);
        }
    }
}

void TOrinListView::AutoSizeColumns()
{
    if (ChangedBehindOurBack()) {
        const OwnChange own(ownChanges_);
        SyncWithRows();
    }
    ApplyColumnWidths();
}

void TOrinListView::ApplyColumnWidths()
{
    // Width is the byte length times the width of "W", with the header caption as the minimum: 10
    // bytes at 8 pixels gives 80.
    const int w = Canvas()->TextWidth("W");
    for (int c = 0; c < Columns()->Count(); ++c) {
        TListColumn* column = Columns()->Items(c);
        size_t longest = column->Caption().size();
        if (static_cast<size_t>(c) < cellLengths_.size() && !cellLengths_[static_cast<size_t>(c)].empty())
            longest = std::max(longest, cellLengths_[static_cast<size_t>(c)].rbegin()->first);
        // Absurdly long texts stay within what a width can hold.
        const int64_t width = std::min<int64_t>(static_cast<int64_t>(w) * static_cast<int64_t>(longest), INT32_MAX / 2);
        column->SetWidth(static_cast<int>(width));
    }
}

// ---- changes behind our back -----------------------------------------------------

bool TOrinListView::ChangedBehindOurBack() const { return rowsTouched_ || knownRows_ != Items()->Count(); }

void TOrinListView::SyncWithRows()
{
    rowKeys_.clear();
    cellLengths_.clear();
    subItemCount_ = 0;
    for (int i = 0; i < Items()->Count(); ++i) {
        const TListItem& row = *Items()->Item(i);
        // subItemCount_ ends as the widest row's sub-item count.
        subItemCount_ = std::max(subItemCount_, row.SubItems()->Count());
        CountCells(row, +1);
    }
    // Shorter rows wait for the next AddItem, which pads every row.
    padPending_ = false;
    // Stops at the first short row; PadRowsTo pads all of them on the next AddItem.
    for (int i = 0; i < Items()->Count() && !padPending_; ++i)
        padPending_ = Items()->Item(i)->SubItems()->Count() < subItemCount_;
    knownRows_ = Items()->Count();
    rowsTouched_ = false;
    // Rows that came from outside are not known to be free of duplicates.
    mayHoldDuplicates_ = true;
}

void TOrinListView::Change(TListItem* item, TItemChange change)
{
    // Only text changes outside the list's own scopes invalidate the keys.
    if (change == ctText && ownChanges_ == 0) RowTextsChangedBehindOurBack();
    TListView::Change(item, change);
}

// A bulk update (a whole-form conversion, say) fires no change per row.
void TOrinListView::TextsChangedWhileUpdating()
{
    if (ownChanges_ == 0) RowTextsChangedBehindOurBack();
}

void TOrinListView::RowTextsChangedBehindOurBack()
{
    rowsTouched_ = true;
    rowKeys_.clear();
    // A sorting list sorts itself again, as the platform's list does.
    if (sortListBox_) {
        // The OwnChange scope keeps the sort's own text changes from coming back here.
        const OwnChange own(ownChanges_);
        SortRows();
    }
}

void TOrinListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // A left click first focuses the list. If that frees the list or the focus does not arrive,
    // the click goes no further.
    if (button == mbLeft && !Focused()) {
        const TControlLink alive = Link();
        if (CanFocus()) SetFocus();
        if (!alive || !Focused()) return;
    }
    TListView::MouseDown(button, shift, x, y);
}

}  // namespace qvn
