#include "form/MessageHistory.h"

namespace qvn {

void TMessageHistory::AddCode(std::string_view code)
{
    codes_ += code;
    codes_ += kEntrySep;
}

void TMessageHistory::AddText(const std::string& text)
{
    if (!seenTexts_.insert(text).second) return;
    texts_ += text;
    texts_ += kEntrySep;
}

void TMessageHistory::Clear()
{
    codes_.clear();
    texts_.clear();
    seenTexts_.clear();
}

}  // namespace qvn
