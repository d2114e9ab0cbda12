/*
 * Checks the code page layer: how the process code page is chosen from the QVN_ACP override and
 * the locale, and how text converts between wide strings and bytes in the supported pages under
 * the Strict and Replace modes. It also covers charset name lookup and the helpers that convert
 * with the process code page. Tests change the process code page through SetProcessCodePage, and
 * the fixture's ScopedProcessCodePage puts the previous page back, so the tests do not see each
 * other's setting.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "support/TempDir.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

// Restores the process code page the test main fixed.
class CodePageTest : public ::testing::Test {
protected:
    test::ScopedProcessCodePage codePage_;
};

TEST_F(CodePageTest, ProcessCodePageComesFromOverrideThenLocale)
{
    // acp is the value given to QVN_ACP, and lang the value given to LC_ALL.
    struct Case { const char* acp; const char* lang; int expected; };
    // A numeric override wins over the locale, while "abc" is ignored. Without an override, Big5
    // locales give 950, GB locales 936 and a Latin-1 locale 28591, and any other locale, UTF-8 or
    // C, falls back to 936.
    const Case cases[] = {
        {"950", "zh_CN.UTF-8", 950},  {"1252", "", 1252},         {"", "zh_TW.Big5", 950},
        {"", "zh_CN.GB2312", 936},    {"", "zh_CN.GB18030", 936}, {"", "en_US.UTF-8", 936},
        {"", "C", 936},               {"", "de_DE.ISO-8859-1", 28591}, {"abc", "zh_TW.BIG5@euro", 950},
    };
    for (const auto& c : cases) {
        test::ScopedEnv acp("QVN_ACP", c.acp);
        test::ScopedEnv all("LC_ALL", c.lang);
        // Zero makes the process code page be chosen again from the environment just set, so the
        // variables must be in place before this call.
        SetProcessCodePage(0);
        EXPECT_EQ(ProcessCodePage(), c.expected) << c.acp << " / " << c.lang;
    }
}

TEST_F(CodePageTest, SystemCodePageTextKnowsOnlyTheTwoChinesePages)
{
    // Only 936 and 950 report themselves; every other page, including 1252 and 65001, reports
    // "437".
    for (auto [cp, text] : {std::pair{936, "936"}, {950, "950"}, {1252, "437"}, {437, "437"}, {65001, "437"}}) {
        SetProcessCodePage(cp);
        EXPECT_EQ(SystemCodePageText(), text) << cp;
    }
}

TEST_F(CodePageTest, RoundTripsThroughTheSuitesCodePages)
{
    struct Case { int cp; WideString text; std::string bytes; };
    // The empty case must give an empty but present value, not a failure.
    const Case cases[] = {
        {936, u8"应付账款", "\xD3\xA6\xB8\xB6\xD5\xCB\xBF\xEE"},
        {950, u8"應付帳款", "\xC0\xB3\xA5\x49\xB1\x62\xB4\xDA"},
        {437, u8"Caf\u00e9", "Caf\x82"},
        {936, u8"", ""},
    };
    for (const auto& c : cases) {
        // Strict gives no value when a character cannot be converted, so the assertion guards the
        // dereference below.
        auto narrow = FromWide(c.text, c.cp, ConvertMode::Strict);
        ASSERT_TRUE(narrow) << c.cp;
        EXPECT_EQ(*narrow, c.bytes) << c.cp;
        auto wide = ToWide(c.bytes, c.cp, ConvertMode::Strict);
        ASSERT_TRUE(wide);
        EXPECT_EQ(*wide, c.text);
    }
}

TEST_F(CodePageTest, UnconvertibleInputIsReplacedOrRefused)
{
    // A character Big5 lacks, and bytes that are no GB text.
    EXPECT_FALSE(FromWide(u8"a\u20AC\U0001F600b", CP_BIG5, ConvertMode::Strict));
    // In Replace mode, a character that Big5 lacks becomes a single '?', even when it takes four
    // UTF-8 bytes.
    EXPECT_EQ(*FromWide(u8"a\U0001F600b", CP_BIG5, ConvertMode::Replace), "a?b");
    const std::string badGb = "A\xFF\x80" "B\xD3";  // invalid lead bytes and a truncated character
    EXPECT_FALSE(ToWide(badGb, CP_GBK, ConvertMode::Strict));
    // Bytes that are no GB text become U+FFFD characters, while the valid A and B around them
    // survive.
    auto replaced = ToWide(badGb, CP_GBK, ConvertMode::Replace);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->Utf8().substr(0, 1), "A");
    EXPECT_NE(replaced->Utf8().find('B'), std::string::npos);
    EXPECT_NE(replaced->Utf8().find("\xEF\xBF\xBD"), std::string::npos);
    // Invalid UTF-8 inside a wide string never stops a conversion.
    EXPECT_EQ(*FromWide(WideString::FromUtf8(std::string("x\xC3(y")), CP_GBK, ConvertMode::Replace), "x?(y");
}

// Code page 65001 on both sides must still check the bytes: a wide text is
// always valid UTF-8.
TEST_F(CodePageTest, InvalidUtf8IsReplacedOrRefusedInCodePage65001)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case { std::string bytes; std::string replaced; };
    // In Replace mode, each byte of an invalid sequence becomes its own U+FFFD, such as four for
    // the first case. The exception is a sequence cut off at the end, whose two bytes give one.
    const Case cases[] = {
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},             // above U+10FFFF
        {"\xFD\x8D\xB7\xB7\xB7\xB7", fffd + fffd + fffd + fffd + fffd + fffd},  // old six-byte form
        {"a\xC0\xAFz", "a" + fffd + fffd + "z"},                      // overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd},                         // a surrogate
        {"\xE4\xB8", fffd},                                            // cut at the end
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ToWide(c.bytes, CP_UTF8, ConvertMode::Strict)) << c.replaced;
        EXPECT_EQ(ToWide(c.bytes, CP_UTF8, ConvertMode::Replace)->Utf8(), c.replaced);
        // FromUtf8 stores these bytes unchecked, so FromWide must validate them itself and reach
        // the same replacement as ToWide.
        const WideString wide = WideString::FromUtf8(c.bytes);
        EXPECT_FALSE(FromWide(wide, CP_UTF8, ConvertMode::Strict));
        EXPECT_EQ(*FromWide(wide, CP_UTF8, ConvertMode::Replace), c.replaced);
    }
    const std::string valid = "\xE4\xB8\xAD \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF";
    // Valid three- and four-byte sequences pass unchanged in both directions even under Strict.
    EXPECT_EQ(ToWide(valid, CP_UTF8, ConvertMode::Strict)->Utf8(), valid);
    EXPECT_EQ(*FromWide(WideString::FromUtf8(valid), CP_UTF8, ConvertMode::Strict), valid);
}

TEST_F(CodePageTest, UnknownCodePagesAreReportedNotGuessed)
{
    // An unknown page gives no value even in the default mode, rather than falling back to another
    // page.
    EXPECT_FALSE(FromWide(u8"abc", 12345));
    EXPECT_FALSE(ToWide("abc", -1));
    EXPECT_FALSE(IsCodePageSupported(12345));
    EXPECT_TRUE(IsCodePageSupported(936));
    EXPECT_TRUE(IsCodePageSupported(950));
    EXPECT_TRUE(IsCodePageSupported(437));
}

TEST_F(CodePageTest, CharsetNamesMapToCodePages)
{
    // Names match regardless of case, and variant names such as big5-hkscs map to the base page;
    // an empty or unknown name gives 0.
    const std::pair<const char*, int> cases[] = {
        {"GB2312", 936}, {"gbk", 936}, {"Big5", 950}, {"big5-hkscs", 950}, {"UTF-8", 65001},
        {"utf-16", 1200}, {"ISO-8859-1", 28591}, {"windows-1252", 1252}, {"IBM437", 437}, {"", 0}, {"klingon", 0},
    };
    for (auto [name, cp] : cases) EXPECT_EQ(CodePageFromCharsetName(name), cp) << name;
}

TEST_F(CodePageTest, ProcessCodePageHelpersFollowTheProcessSetting)
{
    // WideToAnsi and AnsiToWide take no code page argument and convert with whichever page was set
    // last.
    SetProcessCodePage(CP_BIG5);
    EXPECT_EQ(WideToAnsi(u8"應付"), "\xC0\xB3\xA5\x49");
    SetProcessCodePage(CP_GBK);
    EXPECT_EQ(WideToAnsi(u8"应付"), "\xD3\xA6\xB8\xB6");
    EXPECT_EQ(AnsiToWide("\xD3\xA6\xB8\xB6"), WideString(u8"应付"));
    EXPECT_EQ(AnsiToUtf8("应付"), std::string(reinterpret_cast<const char*>(u8"应付")));
}

TEST_F(CodePageTest, LargeTextsConvertWhole)
{
    std::string big;
    // Each pass adds one two-byte GB character and one ASCII letter, two characters in all, so
    // 200000 passes give 400000 wide characters.
    for (int i = 0; i < 200000; ++i) big += "\xD3\xA6" "a";
    auto wide = ToWide(big, CP_GBK);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Length(), 400000u);
    // Converting back must reproduce every byte, so no part of the long text may be dropped on
    // either side.
    EXPECT_EQ(*FromWide(*wide, CP_GBK), big);
}

}  // namespace
}  // namespace qvn
