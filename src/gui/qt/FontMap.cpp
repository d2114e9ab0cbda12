/*
 * Maps model fonts to Qt fonts through two caches. Map keys each model font by name, charset,
 * height and style bits and builds its QFont once. Build asks Family for the face, and Family
 * caches Resolve's choice per name and charset. Resolve keeps an installed named face unless the
 * effective charset is CJK and the face lacks that writing system. It then tries the CjkFaces list
 * in order and falls back to the system's general font.
 */
#include "gui/qt/FontMap.h"

#include <QFontDatabase>
#include <QStringList>

#include <cstdlib>

#include "gui/qt/QtText.h"
#include "platform/CodePage.h"

namespace qvn::qt {
namespace {

// Faces for the East Asian character sets, best first.
QStringList CjkFaces(TFontCharset charset)
{
    switch (charset) {
    // Resolve tries each list first to last and takes the first installed face.
    case CHINESEBIG5_CHARSET: return {"Noto Sans CJK TC", "Noto Sans TC", "WenQuanYi Zen Hei", "Noto Sans CJK SC"};
    case SHIFTJIS_CHARSET: return {"Noto Sans CJK JP", "Noto Sans JP", "Noto Sans CJK SC"};
    case HANGEUL_CHARSET:
    case JOHAB_CHARSET: return {"Noto Sans CJK KR", "Noto Sans KR", "Noto Sans CJK SC"};
    // GB2312_CHARSET has no case of its own and takes this Simplified Chinese list.
    default: return {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"};
    }
}

bool IsCjk(TFontCharset charset)
{
    return charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET || charset == SHIFTJIS_CHARSET ||
           charset == HANGEUL_CHARSET || charset == JOHAB_CHARSET;
}

// The default character set stands for the process code page's.
TFontCharset EffectiveCharset(TFontCharset charset)
{
    if (charset != DEFAULT_CHARSET) return charset;
    // For example, DEFAULT_CHARSET under a CP_GBK process code page becomes GB2312_CHARSET, so a
    // default font still gets a Chinese face.
    switch (ProcessCodePage()) {
    case CP_GBK: return GB2312_CHARSET;
    case CP_BIG5: return CHINESEBIG5_CHARSET;
    default: return ANSI_CHARSET;
    }
}

// Everything of a model font that its mapped font depends on.
std::string FontKey(const TFont& font)
{
    std::string key = font.Name();
    // The separator keeps name and numbers apart: name "A1" with charset 2 and name "A" with
    // charset 12 would both give "A12" without it.
    key += '\0';
    key += std::to_string(font.Charset());
    key += ',';
    key += std::to_string(font.Height());
    key += ',';
    key += std::to_string(font.Style().Bits());
    return key;
}

}  // namespace

QFont TQtFontMap::Map(const TFont& font)
{
    // A handful of fonts serve a form; a program that keeps inventing new
    // ones starts the memory over now and then.
    constexpr size_t kFonts = 256;
    std::string key = FontKey(font);
    if (auto known = fonts_.find(key); known != fonts_.end()) return known->second;
    // The whole cache is dropped rather than one entry; later lookups rebuild from families_,
    // which is kept.
    if (fonts_.size() >= kFonts) fonts_.clear();
    return fonts_.emplace(std::move(key), Build(font)).first->second;
}

QFont TQtFontMap::Build(const TFont& font)
{
    QFont mapped(Family(ToQString(font.Name()), font.Charset()));
    // Only the height's magnitude is used: -13 and 13 both give 13 pixels, and 0 gives 1.
    mapped.setPixelSize(std::max(1, std::abs(font.Height())));
    const TFontStyles style = font.Style();
    mapped.setBold(style.Contains(fsBold));
    mapped.setItalic(style.Contains(fsItalic));
    mapped.setUnderline(style.Contains(fsUnderline));
    mapped.setStrikeOut(style.Contains(fsStrikeOut));
    return mapped;
}

QString TQtFontMap::Family(const QString& name, TFontCharset charset)
{
    // The '\n' splits name from charset number, as the '\0' does in FontKey.
    const QString key = name + u'\n' + QString::number(charset);
    auto it = families_.constFind(key);
    if (it == families_.constEnd()) it = families_.insert(key, Resolve(name, charset));
    return *it;
}

QString TQtFontMap::Resolve(const QString& name, TFontCharset charset) const
{
    const QStringList installed = QFontDatabase::families();
    // A named face without CJK glyphs would show boxes for Chinese captions.
    const TFontCharset effective = EffectiveCharset(charset);
    // Matched ignoring case; the name is returned as the model spelled it.
    if (!name.isEmpty() && installed.contains(name, Qt::CaseInsensitive)) {
        if (!IsCjk(effective)) return name;
        // For example, GB2312 needs SimplifiedChinese and Big5 needs TraditionalChinese.
        const QFontDatabase::WritingSystem need =
            effective == SHIFTJIS_CHARSET ? QFontDatabase::Japanese
            : (effective == HANGEUL_CHARSET || effective == JOHAB_CHARSET) ? QFontDatabase::Korean
            : effective == CHINESEBIG5_CHARSET ? QFontDatabase::TraditionalChinese
                                               : QFontDatabase::SimplifiedChinese;
        if (QFontDatabase::writingSystems(name).contains(need)) return name;
    }
    if (IsCjk(effective)) {
        for (const QString& face : CjkFaces(effective))
            if (installed.contains(face, Qt::CaseInsensitive)) return face;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace qvn::qt
