/*
 * Turns model bitmaps into Qt icons and stops buttons from being given the same icon again.
 * PixmapOf converts pixel by pixel and makes every pixel equal to the transparent colour fully
 * clear. GlyphIcon uses the glyph's up image and adds a disabled image only when the strip has its
 * own. TShownIcon's Changed compares the picture with the last one shown, and ShowGlyph and
 * ShowImage set the icon only when it reports a change.
 */
#include "gui/qt/Glyphs.h"

#include <QAbstractButton>

#include <QImage>
#include <QPixmap>

#include "vcl/Bitmap.h"
#include "vcl/ButtonGlyph.h"
#include "vcl/Colors.h"

namespace qvn::qt {
namespace {

// Glyph buttons always draw their picture transparently, in the strip's
// transparent colour.
QPixmap PixmapOf(const TBitmap& image, TColor clear)
{
    if (image.Empty()) return {};
    QImage out(image.Width(), image.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const TColor c = image.Pixel(x, y);
            const int32_t rgb = ColorToRGB(c);
            // The transparent test compares raw TColor values before ColorToRGB; red is the low
            // byte, so 0x336699 gives red 0x99, green 0x66, blue 0x33.
            out.setPixel(x, y, c == clear ? qRgba(0, 0, 0, 0) : qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF));
        }
    return QPixmap::fromImage(out);
}

QPixmap ImageOf(const TButtonGlyph& glyph, TButtonState state)
{
    TBitmap image;
    glyph.ImageFor(state, image);
    return PixmapOf(image, glyph.Glyph()->TransparentColor());
}

}  // namespace

QIcon GlyphIcon(const TButtonGlyph& glyph)
{
    if (glyph.Glyph()->Empty()) return {};
    QIcon icon(ImageOf(glyph, bsUp));
    // A strip without its own disabled image gives the up image's index, and the icon is left to
    // Qt's own disabled look.
    if (glyph.ImageIndexFor(bsDisabled) != glyph.ImageIndexFor(bsUp)) icon.addPixmap(ImageOf(glyph, bsDisabled), QIcon::Disabled);
    return icon;
}

QIcon BitmapIcon(const TBitmap& image)
{
    if (image.Empty()) return {};
    return QIcon(PixmapOf(image, image.TransparentColor()));
}

bool TShownIcon::Changed(const TBitmap* image, int numGlyphs)
{
    const bool shown = image != nullptr && !image->Empty();
    // Unchanged means both hidden, or both shown with the same glyph count, transparent colour and
    // pixels; the glyph count matters because the same strip cut differently shows other images.
    if (known_ && shown == shown_ &&
        (!shown || (numGlyphs == numGlyphs_ && image->TransparentColor() == clear_ && image->SamePixels(last_))))
        return false;
    known_ = true;
    shown_ = shown;
    numGlyphs_ = numGlyphs;
    if (shown) {
        last_.Assign(*image);
        clear_ = image->TransparentColor();
    }
    return true;
}

void TShownIcon::ShowGlyph(QAbstractButton& button, const TButtonGlyph& glyph)
{
    if (!Changed(glyph.Glyph(), glyph.NumGlyphs())) return;
    button.setIcon(GlyphIcon(glyph));
    // A zero image width leaves the button's previous icon size in place.
    if (glyph.ImageWidth() > 0) button.setIconSize(QSize(glyph.ImageWidth(), glyph.ImageHeight()));
}

void TShownIcon::ShowImage(QAbstractButton& button, const TBitmap* image)
{
    if (!Changed(image, 1)) return;
    const bool shown = image != nullptr && !image->Empty();
    button.setIcon(shown ? BitmapIcon(*image) : QIcon());
    if (shown) button.setIconSize(QSize(image->Width(), image->Height()));
}

}  // namespace qvn::qt
