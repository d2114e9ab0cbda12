#pragma once
// A person's editing of a one-line edit at its caret, for a window backend
// that delivers the keys through the model (KeyInput.h) and then applies
// what the edit's own window would do with them:
//  - the characters the handlers let through replace the selection; a
//    masked edit puts each into the next place from the caret on, over what
//    was there, steps over literals (typing a literal at its place moves on)
//    and refuses a character its place cannot take; a plain edit takes no
//    more than MaxLength;
//  - Backspace and Delete take the selection, or the character before or
//    at the caret; a masked edit blanks the places and keeps its literals;
//  - Home, End, Left and Right move the caret; with Shift they stretch the
//    selection (Left and Home its start, Right and End its end);
//  - Ctrl+A selects the whole text.
// Positions are the edit's SelStart and SelLength (bytes of the edit text);
// a double-byte character counts as one. Every change goes through the
// edit's text, so OnChange fires and the edit is Modified, as for typing.

#include <string>

#include "vcl/ControlTypes.h"

namespace qvn {

class TCustomEdit;

// A click at pos (bytes): the caret goes there, but never past the end of
// the text, nor, in a masked edit, past its first empty place (so typing
// goes on where the typed characters end).
void PutCaret(TCustomEdit& edit, int pos);
// False when the edit took none of the characters.
bool TypeAtCaret(TCustomEdit& edit, const std::string& chars);
// True when the key is one of the editing keys above (and was applied).
bool ApplyEditKey(TCustomEdit& edit, Word key, TShiftState shift);

}  // namespace qvn
