#pragma once
// Maps the model's fonts (a face name in the process code page, a character
// set, a height in pixels, styles) to fonts this machine has. A face that is
// installed is used as named; otherwise the character set decides: the
// Chinese, Japanese and Korean sets get a CJK face (Noto CJK or WenQuanYi),
// anything else the default sans-serif face. Answers are remembered per name
// and character set, since the font database is slow to ask, and whole fonts
// per model font, since every control asks again on every open.

#include <QFont>
#include <QHash>
#include <QString>

#include <string>
#include <unordered_map>

#include "vcl/Font.h"

namespace qvn::qt {

class TQtFontMap {
public:
    QFont Map(const TFont& font);
    // The face used for a name and character set.
    QString Family(const QString& name, TFontCharset charset);

private:
    QFont Build(const TFont& font);
    QString Resolve(const QString& name, TFontCharset charset) const;
    QHash<QString, QString> families_;
    std::unordered_map<std::string, QFont> fonts_;
};

}  // namespace qvn::qt
