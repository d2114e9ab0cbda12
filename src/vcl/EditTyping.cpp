/*
 * Applies typing, deletion and caret keys to a one-line edit through its selection and text. A
 * masked edit goes through TMaskedTyping, which works on a copy of the edit text padded to the
 * mask length and writes it back only when it changed. A plain edit replaces the selection in its
 * Text, limited by MaxLength. Caret steps follow character starts, where a lead byte joins the
 * next byte into one character.
 */
#include "vcl/EditTyping.h"

#include <algorithm>

#include "vcl/MaskEdit.h"
#include "vcl/Messages.h"

namespace qvn {
namespace {

// A byte from 0x81 to 0xFE starts a two-byte character.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c != 0xFF; }

// The start of the character after the one at pos (pos is a character start).
int NextCharStart(const std::string& text, int pos)
{
    const int length = static_cast<int>(text.size());
    if (pos >= length) return length;
    // A lead byte in the last position counts as one byte, so the result never passes the end.
    const int step = IsLeadByte(static_cast<unsigned char>(text[static_cast<size_t>(pos)])) && pos + 1 < length ? 2 : 1;
    return pos + step;
}

// The start of the character before pos.
int PreviousCharStart(const std::string& text, int pos)
{
    // Trail bytes cannot be told apart going backwards, so the walk starts at 0. For "a" followed
    // by a two-byte character and pos 3, the starts are 0 and 1, and 1 is returned. pos 0 gives 0.
    int start = 0;
    for (int at = 0; at < pos;) {
        start = at;
        at = NextCharStart(text, at);
    }
    return start;
}

// Where typing and deleting act: the text the positions count in, and the selection clamped to it.
struct TCaret {
    int Start;
    int Length;
};

TCaret CaretOf(const TCustomEdit& edit, int textLength)
{
    // Both values are clamped: SelStart 10 in a 5-byte text gives start 5 and length 0.
    const int start = std::clamp(edit.SelStart(), 0, textLength);
    return {start, std::clamp(edit.SelLength(), 0, textLength - start)};
}

void Select(TCustomEdit& edit, int start, int length)
{
    edit.SetSelStart(start);
    edit.SetSelLength(length);
}

// ---- masked edits ----------------------------------------------------------

class TMaskedTyping {
public:
    explicit TMaskedTyping(TCustomMaskEdit& edit) : edit_(edit), mask_(edit.Mask()), text_(edit.EditText())
    {
        // The copy is padded with blanks or cut to the mask length, so every place index below is
        // valid.
        text_.resize(static_cast<size_t>(mask_.Length()), mask_.Blank());
    }

    bool Type(const std::string& chars)
    {
        TCaret caret = CaretOf(edit_, Length());
        int at = caret.Start;
        std::string text = text_;
        // The selection is blanked first, and typing starts at its start.
        BlankPlaces(text, caret.Start, caret.Length);
        bool took = false;
        for (char c : chars) {
            // Typing a literal at its own place only moves the caret past it and any literals
            // after it.
            if (at < Length() && mask_.IsLiteral(at) && mask_.LiteralAt(at) == c) {
                at = PastLiterals(at + 1);
                took = true;
                continue;
            }
            const int place = PastLiterals(at);
            // A rejected character is skipped and the caret stays. With "00/00", caret 0 and
            // "1x2": '1' goes to place 0, 'x' is dropped, '2' goes to place 1, and the caret ends
            // at 3, past the '/'.
            if (place >= Length() || !mask_.Takes(place, c)) continue;
            text[static_cast<size_t>(place)] = c;
            at = PastLiterals(place + 1);
            took = true;
        }
        // When nothing was taken, even the blanked selection is not written, and the edit stays as
        // it was.
        if (!took) return false;
        Commit(text, at);
        return true;
    }

    void Delete(bool backwards)
    {
        const TCaret caret = CaretOf(edit_, Length());
        std::string text = text_;
        // A selection is blanked and the caret goes to its start.
        if (caret.Length > 0) {
            BlankPlaces(text, caret.Start, caret.Length);
            return Commit(text, caret.Start);
        }
        int place = caret.Start;
        // Backspace walks back over literals to the previous input place; with none before it, the
        // caret only collapses. Delete walks forward over literals, and past the last place
        // nothing happens.
        if (backwards) {
            do --place;
            while (place >= 0 && mask_.IsLiteral(place));
            if (place < 0) return Select(edit_, caret.Start, 0);
        } else {
            place = PastLiterals(place);
            if (place >= Length()) return;
        }
        BlankPlaces(text, place, 1);
        // After Backspace the caret sits on the place just blanked; after Delete it stays where it
        // was.
        Commit(text, backwards ? place : caret.Start);
    }

private:
    int Length() const { return mask_.Length(); }
    int PastLiterals(int at) const
    {
        while (at < Length() && mask_.IsLiteral(at)) ++at;
        return at;
    }
    void BlankPlaces(std::string& text, int start, int length) const
    {
        const std::string blank = mask_.BlankEditText();
        for (int i = start; i < start + length && i < Length(); ++i)
            if (!mask_.IsLiteral(i)) text[static_cast<size_t>(i)] = blank[static_cast<size_t>(i)];
    }
    void Commit(const std::string& text, int caret)
    {
        // Only a real change sets the text and Modified; the caret is set in every case.
        if (text != text_) {
            edit_.SetEditText(text);
            edit_.SetModified(true);
        }
        Select(edit_, caret, 0);
    }

    TCustomMaskEdit& edit_;
    const TEditMask& mask_;
    std::string text_;
};

TCustomMaskEdit* MaskedEdit(TCustomEdit& edit)
{
    auto* masked = dynamic_cast<TCustomMaskEdit*>(&edit);
    // A mask edit whose mask has no places is handled as a plain edit.
    return masked != nullptr && masked->IsMasked() ? masked : nullptr;
}

// ---- plain edits -----------------------------------------------------------

void ReplaceSelection(TCustomEdit& edit, const std::string& text, TCaret caret, const std::string& by)
{
    std::string next = text;
    next.replace(static_cast<size_t>(caret.Start), static_cast<size_t>(caret.Length), by);
    edit.SetText(next);
    edit.SetModified(true);
    // The caret goes right after the inserted text.
    Select(edit, caret.Start + static_cast<int>(by.size()), 0);
}

bool TypePlain(TCustomEdit& edit, const std::string& chars)
{
    const std::string text = edit.Text();
    const TCaret caret = CaretOf(edit, static_cast<int>(text.size()));
    std::string by = chars;
    // The room passed on is MaxLength less the bytes kept outside the selection: MaxLength 5 and
    // text "abcd" with one byte selected give 5 - 3 = 2.
    if (edit.MaxLength() > 0)
        by = TruncateAnsi(chars, edit.MaxLength() - (static_cast<int>(text.size()) - caret.Length));
    // When nothing is left to insert, the text is not touched and the call answers false.
    if (by.empty()) return false;
    ReplaceSelection(edit, text, caret, by);
    return true;
}

void DeletePlain(TCustomEdit& edit, bool backwards)
{
    const std::string text = edit.Text();
    TCaret caret = CaretOf(edit, static_cast<int>(text.size()));
    if (caret.Length == 0) {
        // Without a selection, the character before or at the caret is removed; at the start or
        // end of the text the range is empty and nothing happens.
        const int from = backwards ? PreviousCharStart(text, caret.Start) : caret.Start;
        const int to = backwards ? caret.Start : NextCharStart(text, caret.Start);
        if (from == to) return;
        caret = {from, to - from};
    }
    // A read-only edit keeps its text, although its range was worked out.
    if (edit.ReadOnly()) return;
    ReplaceSelection(edit, text, caret, "");
}

// ---- the caret -------------------------------------------------------------

void MoveCaret(TCustomEdit& edit, Word key, TShiftState shift)
{
    const std::string text = edit.Text();
    const int length = static_cast<int>(text.size());
    const TCaret caret = CaretOf(edit, length);
    const int end = caret.Start + caret.Length;
    if (shift.Contains(ssShift)) {
        switch (key) {
        // Shift+Home selects from 0 to the selection's end; Shift+End selects from its start to
        // the end of the text.
        case VK_HOME: return Select(edit, 0, end);
        case VK_END: return Select(edit, caret.Start, length - caret.Start);
        case VK_LEFT: {
            const int start = PreviousCharStart(text, caret.Start);
            return Select(edit, start, end - start);
        }
        // Only VK_RIGHT reaches this default case: Shift+Right moves the selection's end one
        // character further.
        default: return Select(edit, caret.Start, NextCharStart(text, end) - caret.Start);
        }
    }
    switch (key) {
    case VK_HOME: return Select(edit, 0, 0);
    case VK_END: return Select(edit, length, 0);
    // With a selection, Left collapses it to its start and Right to its end; without one, the
    // caret steps one character.
    case VK_LEFT: return Select(edit, caret.Length > 0 ? caret.Start : PreviousCharStart(text, caret.Start), 0);
    default: return Select(edit, caret.Length > 0 ? end : NextCharStart(text, caret.Start), 0);
    }
}

}  // namespace

void PutCaret(TCustomEdit& edit, int pos)
{
    // In a plain edit the caret is held to the text length.
    int last = static_cast<int>(edit.Text().size());
    if (TCustomMaskEdit* masked = MaskedEdit(edit)) {
        const TEditMask& mask = masked->Mask();
        const std::string text = masked->EditText();
        const std::string blank = mask.BlankEditText();
        last = mask.Length();
        // The limit is the first blank input place: with "00/00" and edit text "1_/__", a click at
        // 4 lands on 1.
        for (int i = 0; i < mask.Length() && i < static_cast<int>(text.size()); ++i)
            if (!mask.IsLiteral(i) && text[static_cast<size_t>(i)] == blank[static_cast<size_t>(i)]) {
                last = i;
                break;
            }
    }
    Select(edit, std::clamp(pos, 0, last), 0);
}

bool TypeAtCaret(TCustomEdit& edit, const std::string& chars)
{
    // Empty input or a read-only edit takes nothing.
    if (chars.empty() || edit.ReadOnly()) return false;
    if (TCustomMaskEdit* masked = MaskedEdit(edit)) return TMaskedTyping(*masked).Type(chars);
    return TypePlain(edit, chars);
}

bool ApplyEditKey(TCustomEdit& edit, Word key, TShiftState shift)
{
    // Shift is allowed for deleting and moving, while any other modifier makes the key not an
    // editing key.
    const TShiftState moves = shift - TShiftState{ssShift};
    switch (key) {
    case 'A':
        // Only Ctrl by itself selects all; Ctrl with Shift or Alt is not an editing key.
        if (shift != TShiftState{ssCtrl}) return false;
        edit.SelectAll();
        return true;
    case VK_BACK:
    case VK_DELETE:
        if (!moves.Empty()) return false;
        // A read-only edit still takes the key as handled, so it goes no further.
        if (edit.ReadOnly()) return true;
        if (TCustomMaskEdit* masked = MaskedEdit(edit))
            TMaskedTyping(*masked).Delete(key == VK_BACK);
        else
            DeletePlain(edit, key == VK_BACK);
        return true;
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
        if (!moves.Empty()) return false;
        MoveCaret(edit, key, shift);
        return true;
    default: return false;
    }
}

}  // namespace qvn
