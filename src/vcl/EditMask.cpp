/*
 * Turns a mask string into a list of places and uses that list to shape text. Each place is either
 * a literal or a class of characters it takes, with a required flag and a letter case. The
 * constructor parses the three fields once, so a mask is fixed after construction. Fill fits raw
 * text into the places for FormatText, DataText and ReportedText turn an edit text back into what
 * the edit reports, and Validate finds the first required place left empty.
 */
#include "vcl/EditMask.h"

#include <algorithm>
#include <cctype>

namespace qvn {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The first ';' that is not escaped ends the mask proper.
size_t FieldSeparator(std::string_view mask)
{
    // A backslash skips the character after it, so an escaped ';' is part of the mask: in "\;9;0"
    // the first separator is at index 3.
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '\\') {
            ++i;
            continue;
        }
        if (mask[i] == ';') return i;
    }
    return std::string_view::npos;
}

}  // namespace

TEditMask::TEditMask(std::string_view mask) : text_(mask)
{
    // With "00/00;0;*" the body is "00/00", the save field "0" drops literals and '*' becomes the
    // blank. With "00;1" literals are kept and the blank stays '_'. An empty save field, as in
    // "00;;x", also keeps literals.
    const size_t sep = FieldSeparator(mask);
    std::string_view body = mask.substr(0, sep);
    if (sep != std::string_view::npos) {
        std::string_view rest = mask.substr(sep + 1);
        const size_t next = rest.find(';');
        const std::string_view save = rest.substr(0, next);
        saveLiterals_ = save.empty() || save[0] != '0';
        if (next != std::string_view::npos && next + 1 < rest.size()) blank_ = rest[next + 1];
    }
    // The case set by '>' or '<' carries forward and is stamped into each place as it is created.
    int letterCase = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        Place p;
        p.letterCase = letterCase;
        switch (c) {
        // Case marks and '!' create no place: continue skips the push_back at the end of the loop.
        case '!': reverse_ = true; continue;
        case '>': letterCase = 1; continue;
        case '<':
            // "<>" is read as one mark that switches back to case as typed; a lone '<'
            // lower-cases.
            if (i + 1 < body.size() && body[i + 1] == '>') {
                ++i;
                letterCase = 0;
            } else {
                letterCase = 2;
            }
            continue;
        case '\\':
            // A backslash at the very end has nothing to escape and adds no place.
            if (i + 1 >= body.size()) continue;
            p.literal = body[++i];
            break;
        case '0': p.kind = Kind::Digit; p.required = true; break;
        case '9': p.kind = Kind::Digit; break;
        case '#': p.kind = Kind::DigitSign; break;
        case 'L': p.kind = Kind::Letter; p.required = true; break;
        case 'l': p.kind = Kind::Letter; break;
        case 'A': p.kind = Kind::AlphaNum; p.required = true; break;
        case 'a': p.kind = Kind::AlphaNum; break;
        case 'C': p.kind = Kind::Any; p.required = true; break;
        case 'c': p.kind = Kind::Any; break;
        // '_' in the mask is a literal space, not the blank character of the third field.
        case '_': p.literal = ' '; break;
        default: p.literal = c; break;
        }
        places_.push_back(p);
    }
}

bool TEditMask::Accept(const Place& place, char& c) const
{
    // The blank character, a space and NUL never fill a place, so they count as empty; a literal
    // place takes nothing.
    if (c == blank_ || c == ' ' || c == 0) return false;
    switch (place.kind) {
    case Kind::Digit:
        if (!IsDigit(c)) return false;
        break;
    case Kind::DigitSign:
        if (!IsDigit(c) && c != '+' && c != '-') return false;
        break;
    case Kind::Letter:
        if (!IsLetter(c)) return false;
        break;
    case Kind::AlphaNum:
        if (!IsLetter(c) && !IsDigit(c)) return false;
        break;
    case Kind::Any: break;
    case Kind::Literal: return false;
    }
    // The case is applied only after the class test passed; toupper and tolower leave digits and
    // signs unchanged.
    if (place.letterCase == 1) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (place.letterCase == 2) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

bool TEditMask::IsLiteral(int place) const
{
    // Positions outside the mask count as literal, so callers can never type there.
    return place < 0 || place >= Length() || places_[static_cast<size_t>(place)].kind == Kind::Literal;
}

char TEditMask::LiteralAt(int place) const
{
    // The range is checked again because IsLiteral is also true out of range, where there is no
    // place to read.
    return IsLiteral(place) && place >= 0 && place < Length() ? places_[static_cast<size_t>(place)].literal : 0;
}

bool TEditMask::Takes(int place, char& c) const
{
    return !IsLiteral(place) && Accept(places_[static_cast<size_t>(place)], c);
}

std::string TEditMask::BlankEditText() const
{
    std::string out;
    // For "00/00" with blank '_' this gives "__/__".
    for (const Place& p : places_) out += p.kind == Kind::Literal ? p.literal : blank_;
    return out;
}

std::string TEditMask::Fill(std::string_view text, bool withLiterals, bool backwards) const
{
    const int n = static_cast<int>(places_.size());
    // The output always has one character per place and starts all blank. peek reads from the end
    // of text when going backwards.
    std::string out(static_cast<size_t>(n), blank_);
    size_t next = 0;  // characters of text used, counted from the end when going backwards
    auto peek = [&]() { return backwards ? text[text.size() - 1 - next] : text[next]; };
    for (int k = 0; k < n; ++k) {
        const int i = backwards ? n - 1 - k : k;
        const Place& place = places_[static_cast<size_t>(i)];
        if (place.kind == Kind::Literal) {
            out[static_cast<size_t>(i)] = place.literal;
            // A text character equal to the literal is used up; any other character is left for
            // the next input place.
            if (withLiterals && next < text.size() && peek() == place.literal) ++next;
            continue;
        }
        // Characters the place rejects are used up until one fits. With "00/00" and "1a2/34": '1'
        // fills place 0, 'a' is dropped, '2' fills place 1, '/' matches the literal, and the
        // result is "12/34".
        while (next < text.size()) {
            char c = peek();
            ++next;
            if (c == ' ' || c == blank_) break;  // an empty place
            if (Accept(place, c)) {
                out[static_cast<size_t>(i)] = c;
                break;
            }
        }
    }
    return out;
}

std::string TEditMask::FormatText(std::string_view text, bool withLiterals) const
{
    if (!IsMasked()) return std::string(text);
    // Only text without literals is filled from the right under '!': for "!999" the text "12"
    // becomes "_12".
    return Fill(text, withLiterals, reverse_ && !withLiterals);
}

std::string TEditMask::DataText(std::string_view editText) const
{
    std::string data;
    // Characters are taken by position, so an edit text shorter than the mask contributes only
    // what it has.
    for (size_t i = 0; i < places_.size() && i < editText.size(); ++i)
        if (places_[i].kind != Kind::Literal) data += editText[i];
    // Empty places are trimmed at the leading end under '!' and at the trailing end otherwise;
    // blanks left inside become spaces. With "999", "12_" gives "12" and "1_2" gives "1 2".
    if (reverse_) {
        const size_t first = data.find_first_not_of(blank_);
        data.erase(0, first == std::string::npos ? data.size() : first);
    } else {
        const size_t last = data.find_last_not_of(blank_);
        data.erase(last == std::string::npos ? 0 : last + 1);
    }
    std::replace(data.begin(), data.end(), blank_, ' ');
    return data;
}

std::string TEditMask::ReportedText(std::string_view editText) const
{
    if (!IsMasked()) return std::string(editText);
    if (!saveLiterals_) return DataText(editText);
    std::string out(editText);
    // Only input places are turned into spaces; a literal that equals the blank character stays as
    // it is.
    for (size_t i = 0; i < out.size() && i < places_.size(); ++i)
        if (places_[i].kind != Kind::Literal && out[i] == blank_) out[i] = ' ';
    return out;
}

bool TEditMask::Validate(std::string_view editText, int& errorPos) const
{
    for (size_t i = 0; i < places_.size(); ++i) {
        const Place& p = places_[i];
        if (p.kind == Kind::Literal) continue;
        // A missing character counts as blank and therefore as empty. Accept works on a copy here,
        // so its case change has no effect.
        char c = i < editText.size() ? editText[i] : blank_;
        const bool filled = Accept(p, c);
        // Only required places are checked; an optional place passes whatever it holds.
        if (p.required && !filled) {
            errorPos = static_cast<int>(i);
            return false;
        }
    }
    errorPos = -1;
    return true;
}

}  // namespace qvn
