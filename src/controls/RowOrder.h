#pragma once
// The order of a selection panel's list rows: by one column's text as the
// user-interface language orders it without regard to case, ties broken by
// the caption and then by column 1. A row keeps its key: the collation keys of
// the texts it is compared by, each made once, and only when a comparison
// gets that far (most rows differ in the sort column). The caption's part is
// what the case-blind duplicate rule compares.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/TextCollator.h"

namespace qvn {

class TListItem;

// The columns rows are compared by, in order: the sort column, then the
// caption and column 1 unless the sort column is one of them.
class TRowKeyColumns {
public:
    explicit TRowKeyColumns(int sortColumn);
    int Count() const { return count_; }
    int Column(int part) const { return columns_[static_cast<size_t>(part)]; }
    int CaptionPart() const { return columns_[0] == 0 ? 0 : 1; }

private:
    std::array<int, 3> columns_{};
    int count_ = 0;
};

class TRowKey {
public:
    // The key of part (made from the column's text when not made yet).
    template <typename ColumnText>
    std::string_view Part(int part, const TRowKeyColumns& columns, const TTextCollator& collator, const ColumnText& text)
    {
        while (made_ <= part) {
            collator.AppendKey(text(columns.Column(made_)), bytes_);
            ends_[static_cast<size_t>(made_++)] = static_cast<uint32_t>(bytes_.size());
        }
        const uint32_t begin = part == 0 ? 0 : ends_[static_cast<size_t>(part - 1)];
        return std::string_view(bytes_).substr(begin, ends_[static_cast<size_t>(part)] - begin);
    }

private:
    std::string bytes_;  // the parts made so far, one after another
    std::array<uint32_t, 3> ends_{};
    int made_ = 0;
};

// Text of column 0 (the caption) or k >= 1 (sub-item k - 1, empty when missing).
std::string RowColumnText(const TListItem& row, int column);

// Negative, zero or positive as row a sorts before, with or after row b
// (ascending), each given by its key and a column reader (index -> text).
template <typename TextA, typename TextB>
int CompareRowKeys(TRowKey& a, const TextA& textA, TRowKey& b, const TextB& textB, const TRowKeyColumns& columns,
                   const TTextCollator& collator, bool ascending)
{
    for (int part = 0; part < columns.Count(); ++part) {
        const int c = a.Part(part, columns, collator, textA).compare(b.Part(part, columns, collator, textB));
        if (c != 0) return (c < 0) == ascending ? -1 : 1;
    }
    return 0;
}

}  // namespace qvn
