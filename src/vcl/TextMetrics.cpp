/*
 * Gives text sizes from font height alone when no real measurer is installed. Every size comes
 * from the em height, and a process-wide atomic pointer selects the installed metrics or this
 * headless fallback.
 */
#include "vcl/TextMetrics.h"

#include <algorithm>
#include <atomic>

#include "vcl/Font.h"
#include "vcl/Geometry.h"

namespace qvn {
namespace {

int EmHeight(const TFont& font)
{
    const int h = font.Height();
    // A negative height is taken as it stands, a positive one at 5/6: Height 12 gives 10, Height
    // -12 gives 12.
    return h < 0 ? -h : h * 5 / 6;
}

const THeadlessTextMetrics kHeadless;
std::atomic<const ITextMetrics*> gMetrics{nullptr};

}  // namespace

int THeadlessTextMetrics::AverageCharWidth(const TFont& font)
{
    // Em 12 gives (60 + 5) / 11 = 5, and 6 when bold; the width is at least 1.
    int width = (EmHeight(font) * 5 + 5) / 11;
    if (width < 1) width = 1;
    if (font.Style().Contains(fsBold)) ++width;
    return width;
}

int THeadlessTextMetrics::TextWidth(const TFont& font, std::string_view text) const
{
    // Each byte counts as one average character; the length is capped and the 64-bit product
    // clamped.
    return ClampSize(int64_t{AverageCharWidth(font)} * static_cast<int64_t>(std::min<size_t>(text.size(), kMaxCoord)));
}

int THeadlessTextMetrics::TextHeight(const TFont& font, std::string_view) const
{
    // Em 12 gives (72 + 2) / 5 = 14.
    return (EmHeight(font) * 6 + 2) / 5;
}

const ITextMetrics& CurrentTextMetrics()
{
    const ITextMetrics* m = gMetrics.load();
    return m != nullptr ? *m : kHeadless;
}

// A null pointer restores the headless metrics.
void SetTextMetrics(const ITextMetrics* metrics) { gMetrics.store(metrics); }

}  // namespace qvn
