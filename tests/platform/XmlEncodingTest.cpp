/*
 * Checks how the encoding named in an XML declaration is found in raw text, and how code pages map
 * to the names written into declarations. FindXmlEncodingPlace reports offsets into the text it
 * was given, so a name is read by slicing that same text. declarationEnd marks where the
 * declaration closes, or npos when none was reported.
 */
#include "platform/XmlEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace qvn::test {
namespace {

// Turns a found place back into text by slicing the string that was searched. "-" stands for no
// name, so each case can state a missing name as a plain string.
std::string NameAt(std::string_view text, const XmlEncodingPlace& place)
{
    return place.Named() ? std::string(text.substr(place.nameBegin, place.nameEnd - place.nameBegin)) : "-";
}

TEST(XmlEncodingTest, TheDeclarationsEncodingIsFoundWhereItStands)
{
    constexpr size_t none = XmlEncodingPlace::npos;
    // declarationEnd is the index of the "?>" that closes the declaration. In the first case the
    // 37 characters before it put that "?" at index 37, and in the unclosed-quote case it sits at
    // 35.
    struct Case { std::string_view text; const char* name; size_t declarationEnd; };
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?><a/>", "GB2312", 37},
        {"<?xml version='1.0' encoding='Big5' ?><a/>", "Big5", 36},
        {"<?xml version=\"1.0\"?><a encoding=\"x\"/>", "-", 19},  // an attribute after it is no declaration
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"", "UTF-8", none},   // cut short: read all the same
        {"<?xml version=\"1.0\" encoding=\"UTF-8?>", "-", 35},        // the quote never closes
        {"<a encoding=\"GBK\"/>", "-", none},
        {" <?xml version=\"1.0\" encoding=\"GBK\"?>", "-", none},     // not at the very start
        {"", "-", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const XmlEncodingPlace place = FindXmlEncodingPlace(c.text);
        EXPECT_EQ(NameAt(c.text, place), c.name);
        EXPECT_EQ(place.declarationEnd, c.declarationEnd);
    }
}

TEST(XmlEncodingTest, ADeclarationNamesCodePagesAsTheSystemsWritersDo)
{
    struct Case { int codePage; const char* name; };
    // Code page 0 has no name and gives an empty string. EncodingNameKey upper-cases and drops
    // hyphens, underscores and spaces, so "gb-2312" and "GB2312" share one key.
    for (const Case& c : {Case{CP_GBK, "GB2312"}, Case{CP_BIG5, "Big5"}, Case{CP_UTF8, "UTF-8"},
                          Case{1252, "CP1252"}, Case{0, ""}}) {
        EXPECT_EQ(XmlEncodingName(c.codePage), c.name) << c.codePage;
    }
    EXPECT_EQ(EncodingNameKey("gb-2312"), "GB2312");
    EXPECT_EQ(EncodingNameKey("Big5_HKSCS "), "BIG5HKSCS");
}

}  // namespace
}  // namespace qvn::test
