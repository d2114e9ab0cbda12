#pragma once
// A glyph button's picture as a Qt icon: the strip's up image (and its
// disabled image when the strip has one), the strip's transparent colour
// left out, as glyph buttons always draw it.

#include <QIcon>

#include "vcl/Bitmap.h"

class QAbstractButton;

namespace qvn {
class TBitmap;
class TButtonGlyph;
}

namespace qvn::qt {

// A null icon when the button has no glyph.
QIcon GlyphIcon(const TButtonGlyph& glyph);
// An image of an image list (a tool button's), drawn the same way.
QIcon BitmapIcon(const TBitmap& image);

// The picture a button shows, set again only when it changed: setting an
// icon repaints the button and lays out its parent, and the peers sync after
// every event, so an unchanged icon set each time keeps the window busy.
class TShownIcon {
public:
    void ShowGlyph(QAbstractButton& button, const TButtonGlyph& glyph);
    // nullptr: no picture.
    void ShowImage(QAbstractButton& button, const TBitmap* image);

private:
    // True when the picture is another than the one shown; remembers it.
    bool Changed(const TBitmap* image, int numGlyphs);

    bool known_ = false;
    bool shown_ = false;
    TBitmap last_;
    int numGlyphs_ = 0;
    TColor clear_ = 0;
};

}  // namespace qvn::qt
