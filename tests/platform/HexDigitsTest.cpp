#include "platform/HexDigits.h"

#include <gtest/gtest.h>

#include <string>

namespace qvn::test {
namespace {

TEST(HexDigitsTest, TwoDigitsOfEitherCaseMakeOneByte)
{
    struct Case { char high, low; int byte; };
    const Case cases[] = {{'0', '0', 0x00}, {'0', '9', 0x09}, {'9', '0', 0x90}, {'a', 'F', 0xAF},
                          {'F', 'a', 0xFA}, {'f', 'f', 0xFF}, {'A', '0', 0xA0}, {'7', 'e', 0x7E}};
    for (const Case& c : cases) {
        SCOPED_TRACE((std::string{c.high, c.low}));
        ASSERT_TRUE(HexByte(c.high, c.low).has_value());
        EXPECT_EQ(*HexByte(c.high, c.low), c.byte);
    }
}

TEST(HexDigitsTest, AnythingButADigitOnEitherSideIsNoByte)
{
    // The neighbours of the digit ranges, a blank, a sign and a byte of a
    // double-byte character.
    for (char bad : {'/', ':', '@', 'G', '`', 'g', ' ', '-', '\0', '\xB0'}) {
        SCOPED_TRACE(static_cast<int>(bad));
        EXPECT_FALSE(HexByte(bad, '0').has_value());
        EXPECT_FALSE(HexByte('0', bad).has_value());
    }
}

}  // namespace
}  // namespace qvn::test
