/*
 * Tests the XML loader and writer. It covers how a byte-order mark or the declared encoding
 * chooses the decoding, which failures come back as reasons with a line number, and how entity
 * references are expanded or refused. It also covers how single-node selection and lookup by
 * element name behave, and the exact text written back out. Two helpers turn test strings into raw
 * bytes and read the root's "a" attribute, so most tests are tables of input bytes and expected
 * value or reason. LoadXmlText reports failure through XmlLoadResult's Ok and Reason rather than
 * by throwing.
 */
#include <gtest/gtest.h>

#include "lang/XmlFile.h"
#include "platform/CodePage.h"
#include "support/TempDir.h"

namespace qvn {
namespace {

// Copies a u8 literal's bytes into a std::string so UTF-8 expectations compare directly with
// Utf8() results.
std::string U8(std::u8string_view s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size()); }

// UTF-16 bytes of an ASCII-and-BMP text, in either byte order, with or without a mark.
std::string Utf16(std::u16string_view text, bool bigEndian, bool withMark)
{
    std::string bytes;
    // Emits one 16-bit unit as two bytes, high byte first when big-endian; '<' (0x003C) gives 00
    // 3C big-endian and 3C 00 little-endian.
    auto put = [&](char16_t c) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    // The mark is the unit FEFF, so it comes out as FE FF or FF FE depending on the byte order.
    if (withMark) put(u'\xFEFF');
    for (char16_t c : text) put(c);
    return bytes;
}

// The value of the root's attribute "a", or the parser's reason.
std::string RootValue(std::string_view bytes)
{
    XmlDocument doc;
    const XmlLoadResult r = LoadXmlText(bytes, doc);
    // Failures become an "error: " string so a single table can mix expected values and expected
    // reasons.
    if (!r.Ok) return "error: " + r.Reason;
    return doc.Root().Attribute("a").Value().Utf8();
}

// Every expected value is the attribute decoded to UTF-8. The two UCS-2 cases without a mark show
// that both byte orders are recognised from the declaration text alone.
TEST(XmlFile, TheDeclaredEncodingDecidesTheDecoding)
{
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    struct Case { const char* what; std::string bytes; std::string value; };
    const Case cases[] = {
        {"GBK text under a GB2312 declaration (as the system writes it)",
         decl + "GB2312\"?><F a=\"\xE9\x46\xD6\xD0\"/>", U8(u8"镕中")},
        {"GB18030 four-byte character", decl + "GB18030\"?><F a=\"\x95\x32\x82\x36\xD6\xD0\"/>", U8(u8"\U00020000中")},
        {"HZ-GB-2312", decl + "HZ-GB-2312\"?><F a=\"~{VPND~}\"/>", U8(u8"中文")},
        {"ISO-2022-JP", decl + "ISO-2022-JP\"?><F a=\"\x1B$B$3\x1B(B\"/>", U8(u8"こ")},
        {"Big5", decl + "Big5\"?><F a=\"\xC0\xB3\xA5\x49\"/>", U8(u8"應付")},
        {"windows-1252", decl + "windows-1252\"?><F a=\"\x80\"/>", U8(u8"€")},
        {"UCS-2, little-endian, no mark", Utf16(u"<?xml version=\"1.0\" encoding=\"UCS-2\"?><F a=\"中\"/>", false, false), U8(u8"中")},
        {"UCS-2, big-endian, no mark", Utf16(u"<?xml version=\"1.0\" encoding=\"UCS-2\"?><F a=\"中\"/>", true, false), U8(u8"中")},
        {"UTF-16 by its mark, no declaration", Utf16(u"<F a=\"中\"/>", true, true), U8(u8"中")},
        {"no declaration: UTF-8", U8(u8"<F a=\"应付\"/>"), U8(u8"应付")},
        {"UTF-8 mark", "\xEF\xBB\xBF" + U8(u8"<F a=\"应付\"/>"), U8(u8"应付")},
    };
    for (const auto& c : cases) EXPECT_EQ(RootValue(c.bytes), c.value) << c.what;
}

// Each reason ends with the line of the failing bytes; the second case puts the element after a
// newline so the count reads 2. Without a declaration the loader assumes UTF-8 and rejects bytes
// that are not valid UTF-8.
TEST(XmlFile, EncodingsThatCannotBeReadAreErrors)
{
    const std::string decl = "<?xml version=\"1.0\" encoding=\"";
    struct Case { const char* what; std::string bytes; std::string reason; };
    const Case cases[] = {
        {"unknown encoding", decl + "x-klingon\"?><F/>", "Unsupported encoding x-klingon (line 1)"},
        {"bytes invalid in the declared code page", decl + "GB2312\"?>\n<F a=\"\x81\x20\"/>",
         "input conversion failed due to input error, bytes 0x81 0x20 0x22 0x2F (line 2)"},
        {"GB text without a declaration", "<F a=\"\xD3\xA6\xB8\xB6\"/>", "Input is not proper UTF-8, indicate encoding ! Bytes: 0xB8 0xB6 0x22 0x2F (line 1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(RootValue(c.bytes), "error: " + c.reason) << c.what;
}

TEST(XmlFile, InternalEntitiesAreExpandedAndNothingOutsideIsLoaded)
{
    test::TempDir dir;
    const std::string secret = dir.Write("secret.txt", "secret");
    const std::string dtd = dir.Write("decl.dtd", "<!ENTITY fromdtd \"secret\">");
    // Ten nested entities, each naming the previous one ten times, would expand l9 to 10^9 copies
    // of "lol"; the loader must stop with a loop error instead.
    std::string bomb = "<!DOCTYPE F [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        bomb += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) bomb += "&l" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><F a=\"&l9;\"/>";
    struct Case { const char* what; std::string bytes; std::string value; };
    const Case cases[] = {
        {"internal entity", U8(u8"<!DOCTYPE F [<!ENTITY co \"应付&amp;&lt;\">]><F a=\"&co;&#x4E2D;&gt;\"/>"), U8(u8"应付&<中>")},
        {"entity bomb", bomb, "error: Detected an entity reference loop (line 1)"},
        {"external parameter entity", "<!DOCTYPE F [<!ENTITY % p SYSTEM \"file://" + dtd + "\"> %p;]><F a=\"&fromdtd;\"/>",
         "error: Entity 'fromdtd' not defined (line 1)"},
        {"external entity in an attribute", "<!DOCTYPE F [<!ENTITY ext SYSTEM \"file://" + secret + "\">]><F a=\"&ext;\"/>",
         "error: Attribute references external entity 'ext' (line 1)"},
        {"external DTD", "<!DOCTYPE F SYSTEM \"file://" + dtd + "\"><F a=\"x\"/>", "x"},
    };
    // External content is never fetched: a parameter entity from a file leaves fromdtd undefined,
    // an external entity in an attribute is an error, and an external DTD is skipped so the
    // document still loads.
    for (const auto& c : cases) EXPECT_EQ(RootValue(c.bytes), c.value) << c.what;

    XmlDocument doc;
    ASSERT_TRUE(LoadXmlText("<!DOCTYPE F [<!ENTITY ext SYSTEM \"file://" + secret + "\">]><F><x>&ext;</x></F>", doc).Ok);
    // In element content the external entity stays an unexpanded reference, so serialising shows
    // &ext; and the file's text never appears.
    EXPECT_EQ(doc.ElementXml(doc.Root()).Utf8(), "<F><x>&ext;</x></F>");  // left a reference, never read
}

// SelectSingleText gives the first match's text in document order, an empty string when the match
// is an element, and nullopt for no match or an invalid expression.
TEST(XmlFile, SelectionTakesTheFirstNodeInDocumentOrder)
{
    XmlDocument doc;
    ASSERT_TRUE(LoadXmlText("<T><a><s/><s Msg=\"deep\"/></a><s Msg=\"later\"/></T>", doc).Ok);
    EXPECT_EQ(doc.SelectSingleText("//s/@Msg"), WideString(u8"deep"));
    EXPECT_EQ(doc.SelectSingleText("//s"), WideString());  // an element, not an attribute
    EXPECT_EQ(doc.SelectSingleText("//missing/@Msg"), std::nullopt);
    EXPECT_EQ(doc.SelectSingleText("//s[/@Msg"), std::nullopt);  // not XPath
    // FirstElementNamed also goes in document order: the first s has no Msg, so its attribute is
    // the null XmlAttribute.
    EXPECT_EQ(doc.FirstElementNamed("s").Attribute("Msg"), XmlAttribute());
    EXPECT_EQ(doc.FirstElementNamed("T"), doc.Root());

    ASSERT_TRUE(LoadXmlText("<T xmlns:x=\"urn:x\"><x:btn x:Hint=\"h\"/></T>", doc).Ok);
    EXPECT_EQ(doc.FirstElementNamed("btn"), XmlElement());  // names are compared with their prefix
    EXPECT_EQ(doc.FirstElementNamed("x:btn").Attribute("x:Hint").Value(), WideString(u8"h"));
}

// The receivers text: declaration, then the root without any whitespace,
// attributes in the order first set, empty elements self-closing.
TEST(XmlFile, WritesTheExactBytesOfTheSystemsDocuments)
{
    // Both starts must give the same text, because ElementXml writes only the root element and the
    // declaration is added separately by XmlDeclaration.
    for (const char* start : {"<?xml version=\"1.0\" encoding=\"GB2312\"?><Root/>", "<Root/>"}) {
        XmlDocument doc;
        ASSERT_TRUE(LoadXmlText(start, doc).Ok);
        XmlElement r1 = doc.Root().AppendElement("R1");
        r1.SetAttribute("ID", WideString(u8"A&1"));
        r1.SetAttribute("Name", WideString(u8"张<\"三\">\t"));
        r1.SetAttribute("Type", WideString(u8"5"));
        r1.SetAttribute("Msg", WideString(u8"YNN"));
        // Setting an existing attribute replaces its value but keeps its first position, so ID
        // still leads the attribute list.
        r1.SetAttribute("ID", WideString(u8"B'2"));  // keeps its place
        doc.Root().AppendElement("R2").SetAttribute("ID", WideString(u8"x"));
        const std::string text = XmlDeclaration("GB2312") + doc.ElementXml(doc.Root()).Utf8();
        // <, >, " and the tab are escaped, while the apostrophe in ID stays literal.
        EXPECT_EQ(text, U8(u8"<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"B'2\" "
                           u8"Name=\"张&lt;&quot;三&quot;&gt;&#9;\" Type=\"5\" Msg=\"YNN\"/><R2 ID=\"x\"/></Root>"))
            << start;

        // Read back in the code page it is sent in.
        XmlDocument back;
        // The text is converted to CP_GBK bytes before loading, so the GB2312 declaration drives
        // decoding and the escaped name must come back intact.
        ASSERT_TRUE(LoadXmlText(*FromWide(WideString::FromUtf8(text), CP_GBK), back).Ok);
        EXPECT_EQ(back.FirstElementNamed("R1").Attribute("Name").Value(), WideString(u8"张<\"三\">\t"));
    }
}

TEST(XmlFile, DecodedTextIgnoresItsDeclaredEncoding)
{
    XmlDocument doc;
    // The text is already decoded, so its GB2312 declaration does not cause a second decoding.
    ASSERT_TRUE(LoadXmlWideText(WideString(u8"<?xml version=\"1.0\" encoding=\"GB2312\"?><F a=\"中\"/>"), doc).Ok);
    EXPECT_EQ(doc.Root().Attribute("a").Value(), WideString(u8"中"));
    // Malformed input fails and leaves the document without a root.
    EXPECT_FALSE(LoadXmlWideText(WideString(u8"N"), doc).Ok);
    EXPECT_FALSE(doc.Root());
}

}  // namespace
}  // namespace qvn
