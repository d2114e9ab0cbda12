/*
 * Builds disabled images for glyph buttons. OutlineMask marks the glyph's dark pixels and its edge
 * pixels. MakeDisabledGlyph draws an embossed image from that mask in the button face, highlight
 * and shadow colours, and puts it to the right of the original. AddDisabledImage does this to a
 * button through its published NumGlyphs and Glyph properties, and GlyphButtonsOf picks which
 * components are treated.
 */
#include "lang/DisabledGlyph.h"

#include "lang/LangReader.h"
#include "vcl/Bitmap.h"
#include "vcl/Colors.h"
#include "vcl/Component.h"
#include "vcl/PropAccess.h"

namespace qvn {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb Split(TColor rgb)
{
    const auto v = static_cast<uint32_t>(rgb);
    // Red is the low byte, green the next and blue the third: 0x0000FF splits into r=255, g=0,
    // b=0.
    return {static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF)};
}

// The dark and outline pixels of the glyph: a pixel that is not transparent is
// marked when it is dark, or when a neighbour (the pixel itself at the border)
// is transparent.
std::vector<bool> OutlineMask(const TBitmap& glyph, TColor transparent)
{
    const int w = glyph.Width(), h = glyph.Height();
    std::vector<bool> mask(static_cast<size_t>(w) * static_cast<size_t>(h), false);
    auto at = [&](int x, int y) { return glyph.Pixel(x, y); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor p = at(x, y);
            if (p == transparent) continue;
            const Rgb c = Split(p);
            // Channel sums below 384 count as dark: 100+100+100 = 300 is marked, while 200+200+0 =
            // 400 must border a transparent pixel to be marked.
            bool marked = c.r + c.g + c.b < 384;
            if (!marked) {
                // At the border the pixel stands in for its missing neighbour, so the image edge
                // alone never marks a pixel.
                const TColor up = y > 0 ? at(x, y - 1) : p;
                const TColor down = y + 1 < h ? at(x, y + 1) : p;
                const TColor left = x > 0 ? at(x - 1, y) : p;
                const TColor right = x + 1 < w ? at(x + 1, y) : p;
                marked = up == transparent || down == transparent || left == transparent || right == transparent;
            }
            mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = marked;
        }
    return mask;
}

}  // namespace

void MakeDisabledGlyph(TBitmap* glyph)
{
    if (glyph == nullptr || glyph->Empty()) return;
    const int w = glyph->Width(), h = glyph->Height();
    const TColor transparent = glyph->TransparentColor();
    const std::vector<bool> mask = OutlineMask(*glyph, transparent);
    auto masked = [&](int x, int y) {
        // Points outside the image count as unmarked, so the lookups at x-1 and y-1 need no
        // special case for row 0 or column 0.
        return x >= 0 && y >= 0 && x < w && y < h && mask[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    };
    // The embossed image: button face, the highlight one pixel right and down, the shadow on top.
    TBitmap disabled(w, h);
    const TColor face = ColorToRGB(clBtnFace), highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TColor c = face;
            // The highlight is the mask shifted one pixel right and down, and the shadow is
            // written after it so it wins where both apply. A mask pixel at (2,2) gives shadow at
            // (2,2) and highlight at (3,3), unless (3,3) is masked too.
            if (masked(x - 1, y - 1)) c = highlight;
            if (masked(x, y)) c = shadow;
            disabled.SetPixel(x, y, c);
        }
    // The copy supplies the left half once the glyph has been resized to double width.
    TBitmap original;
    original.Assign(*glyph);
    glyph->SetSize(2 * w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 2 * w; ++x) glyph->SetPixel(x, y, x < w ? original.Pixel(x, y) : disabled.Pixel(x - w, y));
}

std::vector<TComponent*> GlyphButtonsOf(TComponent* component)
{
    if (auto* owner = dynamic_cast<IGlyphButtons*>(component)) return owner->GlyphButtons();
    // Class names are matched through the ancestors, so descendants of these three classes count
    // as glyph buttons too.
    for (const char* kind : {"TSpeedButton", "TBitBtn", "TGSpeedButton"})
        if (InheritsFromClassNamed(component, kind)) return {component};
    return {};
}

void AddDisabledImage(TComponent* button)
{
    // Any NumGlyphs other than 1 is left alone, so a second call sees 2 and does not widen the
    // glyph again.
    if (button == nullptr || GetOrdPropByName(button, "NumGlyphs") != 1) return;
    auto* glyph = dynamic_cast<TBitmap*>(GetObjectPropByName(button, "Glyph"));
    if (glyph == nullptr) return;
    MakeDisabledGlyph(glyph);  // an empty glyph stays empty: its disabled image is empty too
    SetOrdPropByName(button, "NumGlyphs", 2);
}

}  // namespace qvn
