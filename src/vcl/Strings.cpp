/*
 * Stores text lines with an optional object per line, and converts between a list and flat text:
 * whole text split at line ends, or delimited text with quoting. TStrings builds every shared
 * operation on a few virtual primitives (Count, Get, Insert, Delete, Clear, GetObject, PutObject).
 * TStringList stores the lines and objects and can keep them in order with a binary search and a
 * quicksort. Each change is framed by Changing and Changed. BeginUpdate and EndUpdate nest a
 * counter, so a batch of changes sends OnChanging once before the first change and OnChange once
 * at the end.
 */
#include "vcl/Strings.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/ScopeExit.h"

namespace qvn {
namespace {

// True for any byte up to space (NUL included), the quote character or the delimiter; such a line
// would otherwise split or lose bytes on reading back.
bool NeedsQuotes(std::string_view s, char delimiter, char quoteChar)
{
    return std::any_of(s.begin(), s.end(), [=](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == quoteChar || c == delimiter;
    });
}

// Wraps in quotes and doubles inner quotes: a"b becomes "a""b".
std::string Quoted(std::string_view s, char quoteChar)
{
    std::string out(1, quoteChar);
    for (char c : s) {
        if (c == quoteChar) out += quoteChar;
        out += c;
    }
    out += quoteChar;
    return out;
}

// NUL is not a blank, so SkipBlanks stops at it and SplitDelimited handles it.
bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

void SkipBlanks(std::string_view text, size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
}

// From the opening quote at pos to the closing one (doubled quotes stand for
// one); an unclosed quote takes the rest of the text.
std::string ExtractQuoted(std::string_view text, size_t& pos, char quoteChar)
{
    std::string out;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == quoteChar) {
            if (pos + 1 < text.size() && text[pos + 1] == quoteChar) {
                out += quoteChar;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        out += text[pos++];
    }
    return out;
}

}  // namespace

QVN_DEFINE_CLASS_INFO(TStrings, TPersistent)
QVN_DEFINE_CLASS_INFO(TStringList, TStrings)

// --- TStrings -------------------------------------------------------------

void TStrings::IndexError(int index) { throw EStringListError("List index out of bounds (" + IntToStr(index) + ")"); }

void TStrings::Error(const char* message) { throw EStringListError(message); }

// Base lists rebuild a line by deleting and reinserting it with its object, inside an update so
// listeners see one change.
void TStrings::Put(int index, const std::string& s)
{
    TObject* object = GetObject(index);
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    Delete(index);
    InsertObject(index, s, object);
}

// Base lists hold no objects: the index is checked and null returned.
TObject* TStrings::GetObject(int index) const
{
    if (index < 0 || index >= Count()) IndexError(index);
    return nullptr;
}

void TStrings::PutObject(int index, TObject*)
{
    if (index < 0 || index >= Count()) IndexError(index);
}

// Appends through InsertObject, so a subclass's Insert decides the storage.
int TStrings::AddObject(const std::string& s, TObject* object)
{
    const int index = Count();
    InsertObject(index, s, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& source)
{
    // Adding a list to itself would read a Count that grows with every add and never finish.
    if (&source == this) return;
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    for (int i = 0; i < source.Count(); ++i) AddObject(source.Get(i), source.GetObject(i));
}

void TStrings::Exchange(int index1, int index2)
{
    // Equal indices only check the range and change nothing.
    if (index1 == index2) {
        if (index1 < 0 || index1 >= Count()) IndexError(index1);
        return;
    }
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    const std::string s1 = Get(index1);
    TObject* o1 = GetObject(index1);
    const std::string s2 = Get(index2);
    TObject* o2 = GetObject(index2);
    // Put is followed by PutObject because the base Put keeps the old object of that line.
    Put(index1, s2);
    PutObject(index1, o2);
    Put(index2, s1);
    PutObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex) return;
    // curIndex is checked by Get. After Delete the list is one shorter, so any valid newIndex is
    // still a valid insert place: in 3 lines, moving 0 to 2 deletes 0 and inserts at 2, the end.
    if (newIndex < 0 || newIndex >= Count()) IndexError(newIndex);
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    const std::string s = Get(curIndex);
    TObject* object = GetObject(curIndex);
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const
{
    // Case-sensitive comparison is by bytes, folded to -1, 0 or 1.
    if (caseSensitive_) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
    return CompareTextAscii(a, b);
}

int TStrings::IndexOf(std::string_view s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string line = Get(i);
        const size_t eq = line.find('=');
        // Lines without '=' never match; the name ends at the first '=', so "a=b=c" has name "a".
        if (eq != std::string::npos && CompareStrings(std::string_view(line).substr(0, eq), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

std::string TStrings::Names(int index) const
{
    const std::string line = Get(index);
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::Values(std::string_view name) const
{
    const int index = IndexOfName(name);
    if (index < 0) return std::string();
    const std::string line = Get(index);
    // The matching line is known to hold '=', so the value is everything after the first one
    // ("b=c" above).
    return line.substr(line.find('=') + 1);
}

void TStrings::SetValues(std::string_view name, const std::string& value)
{
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    const std::string line = std::string(name) + "=" + value;
    // An existing name keeps its place; a new one is appended.
    if (index < 0)
        Add(line);
    else
        Put(index, line);
}

// An empty list gives an empty string.
std::string TStrings::Text() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += "\r\n";
    }
    return text;
}

void TStrings::SetText(std::string_view text)
{
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(pos)));
            break;
        }
        Add(std::string(text.substr(pos, end - pos)));
        pos = end;
        // CR LF counts as one line end, and a lone CR or LF as one each: "a\r\n\r\nb" gives "a",
        // "" and "b".
        if (text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
}

std::string TStrings::JoinDelimited(char delimiter, char quoteChar) const
{
    const int count = Count();
    // A single empty line is written as two quote characters; written bare it would read back as
    // an empty list.
    if (count == 1 && Get(0).empty()) return std::string(2, quoteChar);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += delimiter;
        const std::string s = Get(i);
        // An empty line among others stays bare: "a,,b" reads back with its empty middle line.
        text += NeedsQuotes(s, delimiter, quoteChar) ? Quoted(s, quoteChar) : s;
    }
    return text;
}

void TStrings::SplitDelimited(std::string_view text, char delimiter, char quoteChar)
{
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    size_t pos = 0;
    // Blanks before an item and around a delimiter are dropped, so "a b, c" reads as "a", "b",
    // "c".
    SkipBlanks(text, pos);
    while (pos < text.size()) {
        if (text[pos] == quoteChar) {
            Add(ExtractQuoted(text, pos, quoteChar));
        } else {
            const size_t start = pos;
            while (pos < text.size() && static_cast<unsigned char>(text[pos]) > ' ' && text[pos] != delimiter) ++pos;
            Add(std::string(text.substr(start, pos - start)));
            // A control character outside quotes ends the item and is dropped.
            if (pos < text.size() && text[pos] == '\0') ++pos;
        }
        SkipBlanks(text, pos);
        if (pos < text.size() && text[pos] == delimiter) {
            ++pos;
            // The empty line after a final delimiter ("a," is "a" and "").
            if (pos == text.size()) Add(std::string());
            SkipBlanks(text, pos);
        }
    }
}

void TStrings::BeginUpdate()
{
    // Only the outermost call resets the change flag and tells the list it is entering an update.
    if (updateCount_++ > 0) return;
    changedInUpdate_ = false;
    SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // An EndUpdate with no open update is ignored.
    if (updateCount_ == 0) return;
    if (updateCount_ == 1) {
        // Still inside the update: what the list writes now is framed by it.
        try {
            SetUpdateState(false);
        } catch (...) {
            // A failing SetUpdateState closes every open level and skips OnChange.
            updateCount_ = 0;
            throw;
        }
    }
    // OnChange fires only from the outermost level and only if Changing was called during the
    // update.
    if (--updateCount_ > 0 || !changedInUpdate_) return;
    changedInUpdate_ = false;
    OnChange(this);
}

void TStrings::Changing()
{
    // Outside an update every change is announced; inside one only the first change is announced,
    // and it is recorded for EndUpdate.
    if (updateCount_ == 0) {
        OnChanging(this);
    } else if (!changedInUpdate_) {
        changedInUpdate_ = true;
        OnChanging(this);
    }
}

void TStrings::Changed()
{
    if (updateCount_ == 0) OnChange(this);
}

void TStrings::Assign(const TPersistent& source)
{
    const auto* strings = dynamic_cast<const TStrings*>(&source);
    if (strings == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning a list to itself would Clear the source first and leave it empty.
    if (strings == this) return;
    BeginUpdate();
    const ScopeExit endUpdate([&] { EndUpdate(); });
    Clear();
    AddStrings(*strings);
}

bool TStrings::Equals(const TStrings& other) const
{
    // Compares line text byte for byte, ignoring objects and the CaseSensitive setting.
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

// --- TStringList ----------------------------------------------------------

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count()) IndexError(index);
}

std::string TStringList::Get(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].text;
}

void TStringList::Put(int index, const std::string& s)
{
    // Replacing a line of a sorted list could break the order that Find relies on.
    if (sorted_) Error("Operation not allowed on sorted string list");
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].text = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index);
    Changing();
    items_[static_cast<size_t>(index)].object = object;
    Changed();
}

int TStringList::AddObject(const std::string& s, TObject* object)
{
    int index = Count();
    // Find runs only on a sorted list; it leaves index at the first equal line or the insert
    // place. dupAccept inserts a duplicate before its first equal line.
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) Error("String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::InsertObject(int index, const std::string& s, TObject* object)
{
    if (sorted_) Error("Operation not allowed on sorted string list");
    // index may equal Count, which appends.
    if (index < 0 || index > Count()) IndexError(index);
    InsertItem(index, s, object);
}

void TStringList::InsertItem(int index, const std::string& s, TObject* object)
{
    // No range check: callers validate the index first.
    Changing();
    items_.insert(items_.begin() + index, Item{s, object});
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    Changing();
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    // Clearing an empty list sends no events.
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Exchange(int index1, int index2)
{
    // Swapping two lines of a sorted list would break the order Find relies on.
    if (sorted_) Error("Operation not allowed on sorted string list");
    CheckIndex(index1);
    CheckIndex(index2);
    if (index1 == index2) return;
    Changing();
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
    Changed();
}

int TStringList::IndexOf(std::string_view s) const
{
    // The binary search also returns the first of equal lines, as the linear search does.
    if (!sorted_) return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const
{
    int low = 0;
    // Example: searching "b" in a, b, b, c reaches low 1 and returns index 1, the first b; for
    // "bb" it returns false with index 3, the insert place. On an unsorted list the result has no
    // meaning.
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        const int c = CompareStrings(items_[static_cast<size_t>(mid)].text, s);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) found = true;  // keep going left: the first of equal lines
        }
    }
    index = low;
    return found;
}

void TStringList::SetSorted(bool value)
{
    if (value == sorted_) return;
    // The lines are sorted before the flag is set; turning sorting off keeps the current order.
    if (value) Sort();
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == CaseSensitive()) return;
    TStrings::SetCaseSensitive(value);
    // The order depends on the comparison, so a sorted list is sorted again under the new rule.
    if (sorted_) Sort();
}

void TStringList::Sort()
{
    CustomSort([](TStringList& list, int a, int b) {
        return list.CompareStrings(list.items_[static_cast<size_t>(a)].text, list.items_[static_cast<size_t>(b)].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare)
{
    // Fewer than two lines, or no comparison, sends no events.
    if (Count() < 2 || !compare) return;
    Changing();
    QuickSort(0, Count() - 1, compare);
    Changed();
}

// Works on positions, as the comparison may look at the list by index.
void TStringList::QuickSort(int low, int high, const TStringListSortCompare& compare)
{
    while (low < high) {
        int i = low;
        int j = high;
        // The pivot is a position, so after a swap that moves its line the index follows it to the
        // other side. The loop recurses into the left part and keeps iterating on the right part.
        int pivot = low + (high - low) / 2;
        while (i <= j) {
            // Bounded, so an inconsistent comparison cannot walk off the list.
            while (i < high && compare(*this, i, pivot) < 0) ++i;
            while (j > low && compare(*this, j, pivot) > 0) --j;
            if (i <= j) {
                if (i != j) std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        }
        if (low < j) QuickSort(low, j, compare);
        low = i;
    }
}

}  // namespace qvn
