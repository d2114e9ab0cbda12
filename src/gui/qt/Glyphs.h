#pragma once
// A glyph button's picture as a Qt icon: the strip's up image (and its
// disabled image when the strip has one), the strip's transparent colour
// left out, as glyph buttons always draw it.

#include <QIcon>

namespace qvn {
class TButtonGlyph;
}

namespace qvn::qt {

// A null icon when the button has no glyph.
QIcon GlyphIcon(const TButtonGlyph& glyph);

}  // namespace qvn::qt
