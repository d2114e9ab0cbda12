#pragma once
// Text widths measured in the faces the backend draws with, so that a label
// sized for its caption, or a line laid out by the captions' widths, holds
// what is drawn. Heights keep the model's own rule: the one-line controls
// keep the height the forms' line pitches were laid out for. Widths are
// remembered per font and text: the same captions are measured each time a
// form is made.

#include <string>
#include <unordered_map>

#include "vcl/TextMetrics.h"

namespace qvn::qt {

class TQtFontMap;

class TQtTextMetrics : public ITextMetrics {
public:
    explicit TQtTextMetrics(TQtFontMap& fonts) : fonts_(fonts) {}
    int TextWidth(const TFont& font, std::string_view text) const override;
    int TextHeight(const TFont& font, std::string_view text) const override;

private:
    static constexpr size_t kRemembered = 4096;  // then forgotten at once, so it never grows without end

    TQtFontMap& fonts_;
    THeadlessTextMetrics model_;
    mutable std::unordered_map<std::string, int> widths_;
};

}  // namespace qvn::qt
