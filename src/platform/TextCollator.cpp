#include "platform/TextCollator.h"

#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstring>

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Strings.h"

namespace qvn {
namespace {

const char* LocaleOf(std::string_view uiCodePage)
{
    if (uiCodePage == "936") return "zh@collation=pinyin";
    if (uiCodePage == "950") return "zh@collation=stroke";
    return "";  // the root order
}

int TextCodePage(std::string_view uiCodePage)
{
    int codePage = 0;
    if (TryStrToInt(uiCodePage, codePage) && IsCodePageSupported(codePage)) return codePage;
    return ProcessCodePage();
}

}  // namespace

TTextCollator::TTextCollator(std::string_view uiCodePage) : codePage_(TextCodePage(uiCodePage))
{
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(LocaleOf(uiCodePage), &status);
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        throw Exception(std::string("Collator error: ") + u_errorName(status));
    }
    // Secondary strength: letters differing only in case or width (tertiary differences) are equal.
    ucol_setStrength(collator_, UCOL_SECONDARY);
}

TTextCollator::~TTextCollator() { ucol_close(collator_); }

void TTextCollator::AppendKey(std::string_view text, std::string& key) const
{
    // Plain ASCII reads the same in every code page the module meets: no decoding.
    std::string decoded;
    std::string_view utf8 = text;
    if (!IsAsciiText(text)) {
        decoded = ToWide(text, codePage_).value_or(WideString()).Utf8();
        utf8 = decoded;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    units_.resize(utf8.size());  // never more UTF-16 units than UTF-8 bytes
    u_strFromUTF8WithSub(units_.data(), static_cast<int32_t>(units_.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) length = 0;
    const size_t start = key.size();
    int32_t room = static_cast<int32_t>(length) * 4 + 16;
    for (;;) {
        key.resize(start + static_cast<size_t>(room));
        const int32_t needed = ucol_getSortKey(collator_, units_.data(), length,
                                               reinterpret_cast<uint8_t*>(key.data() + start), room);
        if (needed <= 0) {  // no key at all: the text sorts as an empty one
            key.resize(start);
            key += '\0';
            return;
        }
        if (needed <= room) {
            // The key's own last byte is its 0 terminator.
            key.resize(start + static_cast<size_t>(needed));
            return;
        }
        room = needed;
    }
}

std::string TTextCollator::Key(std::string_view text) const
{
    std::string key;
    AppendKey(text, key);
    return key;
}

int TTextCollator::Compare(std::string_view a, std::string_view b) const
{
    const std::string ka = Key(a), kb = Key(b);
    const int c = ka.compare(kb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace qvn
