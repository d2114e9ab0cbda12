#pragma once
// Orders texts as the language of a user-interface code page does: Simplified
// Chinese by pinyin ("936"), Traditional Chinese by stroke count ("950"), any
// other in the common order of all languages. Case and the width of a letter
// (full-width "Ａ" against "A") make no difference; accents and marks do. The
// texts are bytes of that code page (of the process code page when the code
// page text names none iconv knows).

#include <string>
#include <string_view>

struct UCollator;

namespace qvn {

class TTextCollator {
public:
    explicit TTextCollator(std::string_view uiCodePage);
    ~TTextCollator();
    TTextCollator(const TTextCollator&) = delete;
    TTextCollator& operator=(const TTextCollator&) = delete;

    // Appends the text's key, ended by a 0 byte that occurs nowhere else in it:
    // keys compare byte by byte as their texts compare, and so do keys of
    // several texts appended one after another, as the texts in that order.
    void AppendKey(std::string_view text, std::string& key) const;
    std::string Key(std::string_view text) const;
    // Negative, zero or positive as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;

private:
    UCollator* collator_ = nullptr;
    int codePage_;
    mutable std::u16string units_;  // scratch: the text in UTF-16
};

}  // namespace qvn
