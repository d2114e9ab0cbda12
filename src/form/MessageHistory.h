#pragma once
// The two running histories of a program form's messages: every code string
// passed, and every distinct text, each entry followed by "; ". They are
// reported to the server with a job's status, and they grow for the life of
// the form, so adding an entry never walks what is already there.

#include <string>
#include <string_view>
#include <unordered_set>

namespace qvn {

class TMessageHistory {
public:
    static constexpr std::string_view kEntrySep = "; ";

    const std::string& Codes() const { return codes_; }
    const std::string& Texts() const { return texts_; }
    // The latest text added, whether or not it joined the history.
    const std::string& LastText() const { return lastText_; }
    bool Empty() const { return codes_.empty() && texts_.empty(); }

    void AddCode(std::string_view code);
    // A text joins once: an entry equal to an earlier one is left out, while
    // one that is only part of an earlier entry is a message of its own.
    void AddText(const std::string& text);
    void Clear();

    // A run's own texts: every distinct text added since BeginRun, also one
    // the form's history holds already, so a run's report names all it said.
    // Clear leaves them alone; the next BeginRun starts them afresh.
    void BeginRun();
    void EndRun() { inRun_ = false; }
    const std::string& RunTexts() const { return runTexts_; }

private:
    std::string codes_;
    std::string texts_;
    std::string lastText_;
    std::unordered_set<std::string> seenTexts_;
    bool inRun_ = false;
    std::string runTexts_;
    std::unordered_set<std::string> seenRunTexts_;
};

}  // namespace qvn
