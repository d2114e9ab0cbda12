#include "gui/qt/QtTextMetrics.h"

#include <QFontMetrics>
#include <algorithm>
#include <string>

#include "gui/qt/FontMap.h"
#include "gui/qt/QtText.h"
#include "vcl/Font.h"

namespace qvn::qt {

namespace {

// What decides a text's width in a font: face, character set, size, weight and slant.
std::string WidthKey(const TFont& font, std::string_view text)
{
    std::string key = font.Name();
    key += '\n' + std::to_string(font.Charset()) + '\n' + std::to_string(font.Height()) + '\n';
    key += font.Style().Contains(fsBold) ? 'b' : '-';
    key += font.Style().Contains(fsItalic) ? 'i' : '-';
    key += '\n';
    key += text;
    return key;
}

}  // namespace

int TQtTextMetrics::TextWidth(const TFont& font, std::string_view text) const
{
    std::string key = WidthKey(font, text);
    if (const auto it = widths_.find(key); it != widths_.end()) return it->second;
    if (widths_.size() >= kRemembered) widths_.clear();
    // Never narrower than the model's rule, which the layouts were checked with.
    const QFontMetrics metrics(fonts_.Map(font));
    const int width = std::max(model_.TextWidth(font, text), metrics.horizontalAdvance(ToQString(std::string(text))));
    widths_.emplace(std::move(key), width);
    return width;
}

int TQtTextMetrics::TextHeight(const TFont& font, std::string_view text) const { return model_.TextHeight(font, text); }

}  // namespace qvn::qt
