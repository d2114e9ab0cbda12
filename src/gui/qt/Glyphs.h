#pragma once
// A glyph button's picture as a Qt icon: the strip's up image (and its
// disabled image when the strip has one), the strip's transparent colour
// left out, as glyph buttons always draw it.

#include <QIcon>

namespace qvn {
class TBitmap;
class TButtonGlyph;
}

namespace qvn::qt {

// A null icon when the button has no glyph.
QIcon GlyphIcon(const TButtonGlyph& glyph);
// An image of an image list (a tool button's), drawn the same way.
QIcon BitmapIcon(const TBitmap& image);

}  // namespace qvn::qt
