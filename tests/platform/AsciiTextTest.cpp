#include "platform/AsciiText.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/ScopeExit.h"

namespace qvn {
namespace {

// Only ASCII letters fold: the bytes of a GB character (and Latin letters
// above 0x7F) stay as they are, so two different characters never meet.
TEST(AsciiTextTest, ComparisonFoldsAsciiLettersOnly)
{
    struct Case {
        const char* a;
        const char* b;
        int order;  // sign of CompareTextAscii(a, b)
    };
    const Case cases[] = {
        {"EditLabel", "editlabel", 0},
        {"", "", 0},
        {"\xC6\xF0\xCA\xBC", "\xC6\xF0\xCA\xBC", 0},  // the same GB text
        {"\xC6\xF0", "\xC6\xD0", 1},                  // GB bytes compare exactly
        {"\xE1", "\xC1", 1},                          // no folding above 0x7F
        {"abc", "ABCD", -1},                          // a prefix first
        {"a_", "AB", 1},                              // letters compare as upper case: '_' after 'B'
        {"Z", "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
        const int order = CompareTextAscii(c.a, c.b);
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        EXPECT_EQ(CompareTextAscii(c.b, c.a) == 0, c.order == 0);
        EXPECT_EQ(SameTextAscii(c.a, c.b), c.order == 0);
    }
}

// The second byte of a GB character may be an ASCII letter: "\x81\x61" and
// "\x81\x41" are two different characters. In a single-byte code page the
// same bytes are a Latin letter followed by an ASCII letter, which folds.
TEST(AsciiTextTest, SecondBytesOfDoubleByteCharactersNeverFold)
{
    const int kept = ProcessCodePage();
    const ScopeExit restore([&] { SetProcessCodePage(kept); });
    for (int cp : {CP_GBK, CP_BIG5}) {
        SetProcessCodePage(cp);
        EXPECT_FALSE(SameTextAscii("\x81\x61", "\x81\x41")) << cp;
        EXPECT_GT(CompareTextAscii("x\x81\x61", "X\x81\x41"), 0) << cp;
        EXPECT_TRUE(SameTextAscii("\xC6\xF0" "a", "\xC6\xF0" "A")) << cp;  // after a whole character, letters fold again
        EXPECT_EQ(UpperCaseAscii("vklb58s.\x81\x61" "a"), "VKLB58S.\x81\x61" "A") << cp;
        EXPECT_EQ(LowerCaseAscii("VKLB58S.\x81\x41" "A"), "vklb58s.\x81\x41" "a") << cp;
    }
    SetProcessCodePage(CP_LATIN1);
    EXPECT_TRUE(SameTextAscii("\x81\x61", "\x81\x41"));
    EXPECT_EQ(UpperCaseAscii("\x81\x61"), "\x81\x41");
    // Identifiers are no text of a code page: each byte folds on its own.
    SetProcessCodePage(CP_GBK);
    EXPECT_TRUE(SameIdentAscii("P\xC1q", "p\xC1Q"));
    EXPECT_FALSE(SameIdentAscii("P\xE1q", "P\xC1q"));
}

TEST(AsciiTextTest, TrimmingRemovesBlanksAndControlCharactersAtBothEnds)
{
    EXPECT_EQ(TrimView(" \t\r\n x y \x01"), "x y");
    EXPECT_EQ(TrimText("\xA1\xA1 \xC6\xF0 "), "\xA1\xA1 \xC6\xF0");  // a GB full-width blank is text
    EXPECT_EQ(TrimText(" \x1F "), "");
    EXPECT_EQ(TrimView(""), "");
}

}  // namespace
}  // namespace qvn
