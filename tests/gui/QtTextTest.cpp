// Texts and fonts at the window edge.

#include <QFontDatabase>
#include <gtest/gtest.h>

#include "gui/qt/FontMap.h"
#include "gui/qt/QtText.h"
#include "support/ProcessState.h"

namespace qvn::qt {
namespace {

// For each case the process code page is set, and the text must cross both ways: bytes to Unicode
// with ToQString, then back to the same bytes with FromQString. Plain ASCII and the empty string
// must pass unchanged.
TEST(QtTextTest, EightBitTextsCrossInTheProcessCodePage)
{
    struct Case {
        int codePage;
        const char* bytes;
        const char* unicode;  // UTF-8
    };
    const Case cases[] = {
        {936, "\xB9\xA9\xD3\xA6\xC9\xCC", "供应商"},
        {950, "\xA8\xD1\xC0\xB3\xB0\xD3", "供應商"},
        {936, "S001/AB", "S001/AB"},
        {936, "", ""},
    };
    // One ScopedProcessCodePage serves every case, and Set changes the code page for each one.
    test::ScopedProcessCodePage codePage;
    for (const Case& c : cases) {
        codePage.Set(c.codePage);
        EXPECT_EQ(ToQString(c.bytes), QString::fromUtf8(c.unicode)) << c.codePage << " " << c.unicode;
        EXPECT_EQ(FromQString(QString::fromUtf8(c.unicode)), c.bytes) << c.codePage << " " << c.unicode;
    }
}

// Text before a truncated byte sequence must survive; only the leading 'A' is checked, whatever
// the dangling byte turns into. In the other direction, a character the code page lacks becomes
// '?' and the characters around it stay.
TEST(QtTextTest, BrokenBytesAndUnmappableCharactersDoNotStopTheText)
{
    test::ScopedProcessCodePage codePage(936);
    // Plain text, then a lead byte without its trail byte.
    const QString shown = ToQString("A\xB9");
    EXPECT_TRUE(shown.startsWith(u'A')) << shown.toStdString();
    // A character GBK lacks becomes '?', the rest stays.
    EXPECT_EQ(FromQString(QString::fromUtf8("A\xF0\x9F\x98\x80" "B")), "A?B");
}

// A single & is dropped, a doubled && yields one literal &, and a trailing & with nothing after it
// is dropped.
TEST(QtTextTest, AcceleratorMarkersAreDropped)
{
    EXPECT_EQ(WithoutAccelerator("&File"), "File");
    EXPECT_EQ(WithoutAccelerator("A&&B"), "A&B");
    EXPECT_EQ(WithoutAccelerator("End&"), "End");
}

// Each font must map to a family whose writing systems include the one its charset needs, even
// when the named face is missing or the name is empty. DEFAULT_CHARSET follows the process code
// page. A height of -12 must become a pixel size of 12.
TEST(QtTextTest, FontsMapToFacesOfTheirCharacterSet)
{
    struct Case {
        const char* name;  // process code page bytes
        TFontCharset charset;
        QFontDatabase::WritingSystem needs;
    };
    const Case cases[] = {
        {"\xCB\xCE\xCC\xE5", GB2312_CHARSET, QFontDatabase::SimplifiedChinese},  // a face this machine lacks
        {"MS Sans Serif", CHINESEBIG5_CHARSET, QFontDatabase::TraditionalChinese},
        {"MS Sans Serif", DEFAULT_CHARSET, QFontDatabase::SimplifiedChinese},  // the process code page is 936
        {"", ANSI_CHARSET, QFontDatabase::Latin},
    };
    test::ScopedProcessCodePage codePage(936);
    TQtFontMap fonts;
    for (const Case& c : cases) {
        TFont font;
        font.SetName(c.name);
        font.SetCharset(c.charset);
        font.SetHeight(-12);
        const QFont mapped = fonts.Map(font);
        EXPECT_TRUE(QFontDatabase::writingSystems(mapped.family()).contains(c.needs))
            << c.name << " -> " << mapped.family().toStdString();
        EXPECT_EQ(mapped.pixelSize(), 12);
    }
}

}  // namespace
}  // namespace qvn::qt
