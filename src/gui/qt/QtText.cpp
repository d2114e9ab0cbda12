/*
 * Converts model texts to Qt strings and back through the process code page, passing each through
 * UTF-8, and strips accelerator markers from captions.
 */
#include "gui/qt/QtText.h"

#include "platform/CodePage.h"

namespace qvn::qt {

QString ToQString(const AnsiString& text)
{
    const std::string utf8 = AnsiToWide(text).Utf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

AnsiString FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return WideToAnsi(WideString::FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))));
}

QString WithoutAccelerator(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A doubled marker adds one literal '&' and skips its partner, while a lone marker,
            // even a trailing one, is dropped: "a&&b&" gives "a&b".
            if (i + 1 < caption.size() && caption[i + 1] == u'&') shown += u'&', ++i;
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

}  // namespace qvn::qt
