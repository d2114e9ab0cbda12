/*
 * Keeps a memo's text as one string and shows it as lines through TMemoStrings. Reads split the
 * text lazily into a cached vector, which TextChanged marks stale. Each edit copies the cached
 * lines, changes the copy, and rewrites the whole text with CRLF after every line. Between
 * BeginUpdate and EndUpdate the copy keeps collecting edits and is written once when the update
 * ends. Setting the text directly while edits are being collected drops them.
 */
#include "vcl/Memo.h"

#include "vcl/PropTable.h"

namespace qvn {
namespace {

// Breaks on CRLF, a lone CR or a lone LF. A break at the very end adds no empty line, so
// "a\r\nb\n" gives {"a", "b"} and "" gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
        // CR followed by LF counts as one break. Either character alone also counts as a break.
        if (text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

}  // namespace

QVN_DEFINE_CLASS_INFO(TMemoStrings, TStrings)

const std::vector<std::string>& TMemoStrings::Current() const
{
    // While an update is collecting edits, reads see the pending copy instead of the memo's text.
    return gathering_ ? edited_ : memo_.CachedLines();
}

int TMemoStrings::Count() const { return static_cast<int>(Current().size()); }

std::string TMemoStrings::Get(int index) const
{
    const auto& lines = Current();
    if (index < 0 || index >= static_cast<int>(lines.size())) IndexError(index);
    return lines[static_cast<size_t>(index)];
}

std::vector<std::string>& TMemoStrings::Editable()
{
    if (!gathering_) {
        edited_ = memo_.CachedLines();
        // Outside an update, Commit uses the copy once and drops it, so collecting stays off.
        gathering_ = UpdateCount() > 0;
    }
    return edited_;
}

void TMemoStrings::Commit()
{
    // Inside an update only the change notifications fire. The copy waits for
    // SetUpdateState(false).
    if (UpdateCount() > 0) {
        Changing();
        Changed();
        return;
    }
    // The lines are moved out before rewriting because SetText leads to TextChanged, which clears
    // edited_.
    std::vector<std::string> lines = std::move(edited_);
    ForgetGathered();
    Rewrite(lines);
}

void TMemoStrings::SetUpdateState(bool updating)
{
    // The copy is written back only when an update ends and edits were collected.
    if (updating || !gathering_) return;
    std::vector<std::string> lines = std::move(edited_);
    ForgetGathered();
    Rewrite(lines);
}

void TMemoStrings::ForgetGathered()
{
    gathering_ = false;
    edited_.clear();
}

void TMemoStrings::Rewrite(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        // Every line, including the last, ends in CRLF. SplitLines drops that final break, so the
        // line count survives the round trip.
        text += "\r\n";
    }
    Changing();
    memo_.SetText(text);
    Changed();
}

void TMemoStrings::Put(int index, const std::string& s)
{
    if (index < 0 || index >= Count()) IndexError(index);
    Editable()[static_cast<size_t>(index)] = s;
    Commit();
}

void TMemoStrings::Insert(int index, const std::string& s)
{
    if (index < 0 || index > Count()) IndexError(index);
    auto& lines = Editable();
    lines.insert(lines.begin() + index, s);
    Commit();
}

void TMemoStrings::Delete(int index)
{
    if (index < 0 || index >= Count()) IndexError(index);
    auto& lines = Editable();
    lines.erase(lines.begin() + index);
    Commit();
}

void TMemoStrings::Clear()
{
    // Clearing an empty list changes nothing and fires no events.
    if (Count() == 0) return;
    Editable().clear();
    Commit();
}

QVN_DEFINE_CLASS_INFO(TCustomMemo, TCustomEdit)

QVN_DEFINE_CLASS_INFO(TMemo, TCustomMemo, [](TPropTable& t) {
    edit_props::Common(t);
    AddObjectProp<TCustomMemo, &TCustomMemo::Lines, &TCustomMemo::SetLines>(t, "Lines", "TStrings");
    AddEnumProp<TCustomMemo, &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars>(
        t, "ScrollBars", "TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    AddBoolProp<TCustomMemo, &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns>(t, "WantReturns");
    AddBoolProp<TCustomMemo, &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs>(t, "WantTabs");
    AddBoolProp<TCustomMemo, &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap>(t, "WordWrap");
})

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(*this))
{
    SetAutoSize(false);
    // With autosizing off, the memo starts at 185 x 89.
    SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

const std::vector<std::string>& TCustomMemo::CachedLines() const
{
    // The text is split once per text change, because TextChanged resets cacheValid_.
    if (!cacheValid_) {
        cache_ = SplitLines(Text());
        cacheValid_ = true;
    }
    return cache_;
}

void TCustomMemo::TextChanged()
{
    cacheValid_ = false;
    // A text set while Lines gathers changes replaces them.
    if (lines_) lines_->ForgetGathered();
    TCustomEdit::TextChanged();
}

void TCustomMemo::SetWordWrap(bool on)
{
    if (on == wordWrap_) return;
    wordWrap_ = on;
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle s)
{
    // Out-of-range styles and the current style are ignored, with no repaint.
    if (s < ssNone || s > ssBoth || s == scrollBars_) return;
    scrollBars_ = s;
    Invalidate();
}

LRESULT TCustomMemo::DialogCode() const
{
    LRESULT code = DLGC_WANTARROWS;
    if (wantTabs_) code |= DLGC_WANTTAB;
    // Wanting returns claims all keys, so Enter goes to the memo.
    if (wantReturns_) code |= DLGC_WANTALLKEYS;
    return code;
}

}  // namespace qvn
