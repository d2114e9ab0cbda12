#include "form/MessageHistory.h"

namespace qvn {

void TMessageHistory::AddCode(std::string_view code)
{
    codes_ += code;
    codes_ += kEntrySep;
}

void TMessageHistory::AddText(const std::string& text)
{
    lastText_ = text;
    if (inRun_ && seenRunTexts_.insert(text).second) {
        runTexts_ += text;
        runTexts_ += kEntrySep;
    }
    if (!seenTexts_.insert(text).second) return;
    texts_ += text;
    texts_ += kEntrySep;
}

void TMessageHistory::Clear()
{
    codes_.clear();
    texts_.clear();
    lastText_.clear();
    seenTexts_.clear();
}

void TMessageHistory::BeginRun()
{
    inRun_ = true;
    runTexts_.clear();
    seenRunTexts_.clear();
}

}  // namespace qvn
