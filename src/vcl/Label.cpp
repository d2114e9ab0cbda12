/*
 * Measures and draws a caption that can wrap over several lines. WrapTextLines splits the text at
 * CR, LF or CRLF, then greedily fills each line with words, blanks and two-byte characters up to a
 * pixel width. TCustomLabel feeds it the shown text: the caption, without accelerator marks when
 * ShowAccelChar is on. AdjustBounds resizes the label from those lines whenever a property that
 * changes them is set, and Paint draws the same lines. A label with a FocusControl passes the
 * focus to that control when its accelerator character is typed.
 */
#include "vcl/Label.h"

#include <algorithm>

#include "vcl/AccelText.h"
#include "vcl/PropTable.h"
#include "vcl/TextMetrics.h"
#include "vcl/WinControl.h"

namespace qvn {
namespace {

// A byte from 0x81 up, other than 0xFF, starts a two-byte character; BreakUnits keeps the two
// bytes together.
bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x81 && static_cast<unsigned char>(c) != 0xFF; }

// CR, LF and CRLF each end one line, so "a\r\nb\n" gives "a", "b" and a last empty line; empty
// text still gives one empty line.
std::vector<std::string> SplitLineEnds(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // Skipping the LF of a CRLF stops the pair from counting as two line ends and adding a
            // spurious empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Words, blanks and double-byte characters: the pieces a line may break between.
std::vector<std::string> BreakUnits(const std::string& line)
{
    // Each blank is its own unit, a lead byte takes the next byte with it, and any other run of
    // bytes up to a blank or lead byte is one word: "ab cd" gives "ab", " ", "cd".
    std::vector<std::string> units;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ') {
            units.emplace_back(1, ' ');
            ++i;
        } else if (IsLeadByte(line[i]) && i + 1 < line.size()) {
            units.push_back(line.substr(i, 2));
            i += 2;
        } else {
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && !IsLeadByte(line[j])) ++j;
            // Only a lead byte at the very end of the line, with no byte after it, gets here; it
            // becomes a one-byte unit, so the loop always advances.
            if (j == i) ++j;
            units.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return units;
}

void TrimRightBlanks(std::string& s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

}  // namespace

// A wrapWidth of zero or less turns wrapping off: each paragraph is one output line.
std::vector<std::string> WrapTextLines(const std::string& text, const TFont& font, int wrapWidth)
{
    const ITextMetrics& metrics = CurrentTextMetrics();
    std::vector<std::string> out;
    for (const std::string& paragraph : SplitLineEnds(text)) {
        if (wrapWidth <= 0) {
            out.push_back(paragraph);
            continue;
        }
        std::string line;
        for (const std::string& unit : BreakUnits(paragraph)) {
            // A blank that would start a line is dropped, except before anything has been output,
            // so leading blanks of the first line stay.
            if (line.empty() && unit == " " && !out.empty()) continue;
            std::string candidate = line + unit;
            std::string trimmed = candidate;
            TrimRightBlanks(trimmed);
            // Trailing blanks are left out of the measurement, so a blank never forces a break on
            // its own. A word wider than wrapWidth on an empty line is still taken, so an overlong
            // word gets a line to itself and is never split.
            if (!line.empty() && metrics.TextWidth(font, trimmed) > wrapWidth) {
                TrimRightBlanks(line);
                out.push_back(line);
                // The unit that did not fit starts the next line, unless it is a blank.
                line = unit == " " ? std::string() : unit;
            } else {
                line = std::move(candidate);
            }
        }
        TrimRightBlanks(line);
        out.push_back(line);
    }
    return out;
}

QVN_DEFINE_CLASS_INFO(TCustomLabel, TGraphicControl)

QVN_DEFINE_CLASS_INFO(TLabel, TCustomLabel, [](TPropTable& t) {
    // The published properties of TLabel, streamed and shown in property lists through this table.
    control_props::Align(t);
    AddEnumProp<TCustomLabel, &TCustomLabel::Alignment, &TCustomLabel::SetAlignment>(
        t, "Alignment", "TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
    AddBoolProp<TCustomLabel, &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize>(t, "AutoSize").WithDefault(1);
    control_props::Caption(t);
    control_props::Color(t);
    AddObjectProp<TCustomLabel, &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl>(t, "FocusControl", "TWinControl");
    control_props::Font(t);
    AddEnumProp<TCustomLabel, &TCustomLabel::Layout, &TCustomLabel::SetLayout>(t, "Layout", "TTextLayout",
                                                                               {"tlTop", "tlCenter", "tlBottom"});
    control_props::ParentColor(t);
    control_props::ParentFont(t);
    control_props::ParentShowHint(t);
    AddBoolProp<TCustomLabel, &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar>(t, "ShowAccelChar").WithDefault(1);
    AddBoolProp<TCustomLabel, &TCustomLabel::Transparent, &TCustomLabel::SetTransparent>(t, "Transparent").WithDefault(0);
    AddBoolProp<TCustomLabel, &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap>(t, "WordWrap").WithDefault(0);
    control_props::ClickEvents(t);
    control_props::MouseEvents(t);
})

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner)
{
    // Starts at 65 by 17; AdjustBounds then sizes it to the text when autosizing is on.
    SetParentColor(true);
    SetBounds(0, 0, 65, 17);
    AdjustBounds();
}

// Switching autosize on resizes the label right away; switching it off keeps the current bounds.
void TCustomLabel::SetAutoSize(bool on)
{
    if (on == autoSize_) return;
    autoSize_ = on;
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment a)
{
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout l)
{
    if (l == layout_) return;
    layout_ = l;
    Invalidate();
}

// Wrapping changes the number of lines and so the autosized height; the repaint is needed because
// the bounds may not change.
void TCustomLabel::SetWordWrap(bool on)
{
    if (on == wordWrap_) return;
    wordWrap_ = on;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool on)
{
    if (on == transparent_) return;
    transparent_ = on;
    Invalidate();
}

// Stripping or keeping the accelerator marks changes the shown text and so its width.
void TCustomLabel::SetShowAccelChar(bool on)
{
    if (on == showAccelChar_) return;
    showAccelChar_ = on;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* control)
{
    ReferTo(focusControl_, control);
}

// Returns true only when the typed character is this caption's accelerator and the focus control
// can take the focus; the caller then treats the character as used.
bool TCustomLabel::DialogChar(char key)
{
    if (focusControl_ == nullptr || !showAccelChar_ || !IsAccel(key, Caption())) return false;
    if (!focusControl_->CanFocus()) return false;
    focusControl_->SetFocus();
    return true;
}

// Clears FocusControl when that control is freed, so DialogChar never follows a dangling pointer.
void TCustomLabel::Notification(TComponent* component, TOperation operation)
{
    TGraphicControl::Notification(component, operation);
    ForgetIfFreed(focusControl_, component, operation);
}

void TCustomLabel::FontChanged()
{
    TGraphicControl::FontChanged();
    AdjustBounds();
}

// AdjustBounds does nothing while loading, so it runs once here after all properties have been
// read.
void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

std::string TCustomLabel::ShownText() const
{
    std::string text = showAccelChar_ ? StripAccelChars(Caption()) : Caption();
    // An empty caption still measures as one blank, so the label never collapses.
    return text.empty() ? std::string(" ") : text;
}

// With WordWrap on, lines wrap at the label's current width; otherwise they break only at line
// ends.
std::vector<std::string> TCustomLabel::TextLines() const
{
    return WrapTextLines(ShownText(), *Font(), wordWrap_ ? Width() : 0);
}

// Nothing is done while loading or destroying, or without AutoSize.
void TCustomLabel::AdjustBounds()
{
    if (!autoSize_ || HasState(csLoading) || IsDestroying()) return;
    const ITextMetrics& metrics = CurrentTextMetrics();
    const std::vector<std::string> lines = TextLines();
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, metrics.TextWidth(*Font(), line));
    // A wrapping label keeps its width and grows only in height, because the wrap width is the
    // width itself.
    if (wordWrap_) width = Width();
    const int height = metrics.TextHeight(*Font(), "Wg") * static_cast<int>(lines.size());
    // A right-justified label keeps its right edge: Left 10, Width 65 and a new width of 40 give
    // Left 35, so the right edge stays at 75.
    const int left = alignment_ == taRightJustify ? Left() + Width() - width : Left();
    SetBounds(left, Top(), width, height);
}

// The background is filled only when the label is not transparent; the text is then drawn with a
// clear brush, so glyphs never paint a background of their own.
void TCustomLabel::Paint(TCanvas& canvas)
{
    canvas.Font()->Assign(*Font());
    const TRect client = ClientRect();
    if (!transparent_) {
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(client);
    }
    canvas.Brush()->SetStyle(bsClear);
    const std::vector<std::string> lines = TextLines();
    const int lineHeight = canvas.TextHeight("Wg");
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    int y = 0;
    // Text taller than the client area gives a negative y, so centred and bottom text is cut at
    // the top.
    if (layout_ == tlCenter) y = (client.Height() - textHeight) / 2;
    if (layout_ == tlBottom) y = client.Height() - textHeight;
    for (const std::string& line : lines) {
        const int w = canvas.TextWidth(line);
        int x = 0;
        if (alignment_ == taRightJustify) x = client.Width() - w;
        if (alignment_ == taCenter) x = (client.Width() - w) / 2;
        canvas.TextOut(x, y, line);
        y += lineHeight;
    }
}

}  // namespace qvn
