/*
 * Keeps the attributes of a font, where each setter ignores an unchanged value and otherwise fires
 * OnChange through Changed. Size is not stored but derived from Height at kPixelsPerInch, with
 * platform-style rounding. Assign copies every attribute at once and fires a single change.
 */
#include "vcl/Font.h"

#include <cstdlib>

#include "vcl/Geometry.h"
#include "vcl/PropTable.h"

namespace qvn {
namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv does
// (kept wide: the caller holds the result to its range).
long long MulDiv(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    // Doubling the magnitude and adding c before dividing by 2c rounds half away from zero; c must
    // be positive. For Height -11: p = -792, (1584 + 96) / 192 = 8, giving -8, so Size is 8.
    const long long q = (std::llabs(p) * 2 + c) / (2LL * c);
    return p < 0 ? -q : q;
}

}  // namespace

QVN_DEFINE_CLASS_INFO(TFont, TPersistent, [](TPropTable& t) {
    AddIntProp<TFont, &TFont::Charset, &TFont::SetCharset>(t, "Charset", "TFontCharset");
    AddIntProp<TFont, &TFont::Color, &TFont::SetColor>(t, "Color", "TColor");
    AddIntProp<TFont, &TFont::Height, &TFont::SetHeight>(t, "Height");
    AddStrProp<TFont, &TFont::Name, &TFont::SetName>(t, "Name", "TFontName");
    AddEnumProp<TFont, &TFont::Pitch, &TFont::SetPitch>(t, "Pitch", "TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
    AddIntProp<TFont, &TFont::Size, &TFont::SetSize>(t, "Size");
    AddSetProp<TFont, &TFont::Style, &TFont::SetStyle>(t, "Style", "TFontStyles",
                                                       {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
})

void TFont::SetName(const std::string& name)
{
    // An empty name is ignored, so the previous face name stays.
    if (name.empty() || name == name_) return;  // a font always has a face name
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    height = ClampCoord(height);
    if (height == height_) return;
    height_ = height;
    Changed();
}

// The sign flips because a negative Height holds the character height in pixels.
int TFont::Size() const { return static_cast<int>(-MulDiv(height_, 72, kPixelsPerInch)); }

// Size 8 gives p = 768, (1536 + 72) / 144 = 11, so Height is -11.
void TFont::SetSize(int size) { SetHeight(ClampCoord(-MulDiv(size, kPixelsPerInch, 72))); }

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

bool TFont::SameAs(const TFont& other) const
{
    return name_ == other.name_ && height_ == other.height_ && charset_ == other.charset_ && color_ == other.color_ &&
           style_ == other.style_ && pitch_ == other.pitch_;
}

void TFont::Assign(const TPersistent& source)
{
    const auto* font = dynamic_cast<const TFont*>(&source);
    if (font == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning a font to itself or from an equal font fires no event.
    if (font == this || SameAs(*font)) return;
    name_ = font->name_;
    height_ = font->height_;
    charset_ = font->charset_;
    color_ = font->color_;
    style_ = font->style_;
    pitch_ = font->pitch_;
    Changed();
}

void TFont::Changed() { OnChange(this); }

}  // namespace qvn
