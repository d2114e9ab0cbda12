#include <gtest/gtest.h>

#include "dialogs/ReceiversXml.h"
#include "platform/CodePage.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

class ReceiversXmlTest : public ::testing::Test {
protected:
    test::ScopedProcessCodePage codePage_{936};
};

TEST_F(ReceiversXmlTest, WritesTheGoldenBytes)
{
    const std::vector<Receiver> receivers = {
        {"u01", "张三", "13800000000", "zs@example.com", "1", "YNY"},
        {"", "nobody", "", "", "1", "YYY"},  // no ID: left out, and no gap in the numbers
        {"u02", "", "", "", "5", "NNN"},
        {"u03", "A&B \"C\" <D>", "", "x'y", "", "NYN"},
    };
    EXPECT_EQ(WriteReceiversXml(receivers),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root>"
              "<R1 ID=\"u01\" Name=\"张三\" Mob=\"13800000000\" Mail=\"zs@example.com\" Type=\"1\" Msg=\"YNY\"/>"
              "<R2 ID=\"u02\" Name=\"\" Type=\"5\" Msg=\"NNN\"/>"
              "<R3 ID=\"u03\" Name=\"A&amp;B &quot;C&quot; &lt;D&gt;\" Mail=\"x'y\" Msg=\"NYN\"/>"
              "</Root>");
    EXPECT_EQ(ReadReceiversXml(WriteReceiversXml(receivers)),
              (std::vector<Receiver>{receivers[0], receivers[2], receivers[3]}));
}

// One declaration rule for every writer: Big5 names the Big5 bytes under 950,
// GB2312 is what the server has always read under 936 and 437.
TEST(ReceiversXmlEncodingTest, TheDeclarationFollowsTheCodePage)
{
    const struct {
        int codePage;
        const char* encoding;
        const char* name;  // a name in that code page's bytes
    } cases[] = {{CP_GBK, "GB2312", "\xD5\xC5\xC8\xFD"}, {437, "GB2312", "Smith"}, {CP_BIG5, "Big5", "\xB1\x69\xA4\x54"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        test::ScopedProcessCodePage codePage(c.codePage);
        EXPECT_EQ(ReceiversXmlEncoding(), c.encoding);
        const AnsiString xml = WriteReceiversXml({{"u01", c.name, "", "", "1", "YNN"}});
        EXPECT_EQ(xml, std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding + "\"?><Root><R1 ID=\"u01\" Name=\"" +
                           c.name + "\" Type=\"1\" Msg=\"YNN\"/></Root>");
        EXPECT_EQ(ReadReceiversXml(xml), (std::vector<Receiver>{{"u01", c.name, "", "", "1", "YNN"}}));
    }
}

// A control character XML cannot carry would make the whole list unreadable:
// it is left out, and tabs and line breaks survive as references.
TEST_F(ReceiversXmlTest, ControlCharactersCannotSpoilTheList)
{
    const AnsiString xml = WriteReceiversXml({{"u\x01" "01", "a\tb\r\nc\x1F", "", "", "", "YNN"}, {"u02", "", "", "", "", "NNN"}});
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"u01\" Name=\"a&#9;b&#13;&#10;c\" Msg=\"YNN\"/>"
                   "<R2 ID=\"u02\" Name=\"\" Msg=\"NNN\"/></Root>");
    const std::vector<Receiver> back = ReadReceiversXml(xml);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "a\tb\r\nc");
}

TEST_F(ReceiversXmlTest, NobodyWithAnIdIsTheLetterN)
{
    EXPECT_EQ(WriteReceiversXml({}), "N");
    EXPECT_EQ(WriteReceiversXml({{"", "name", "139", "", "1", "YNN"}}), "N");
    EXPECT_EQ(WriteReceiversXml({{"\x01", "name", "139", "", "1", "YNN"}}), "N") << "an ID of nothing XML can carry";
}

// Under code page 950 the texts are Big5 bytes, and the declaration says so:
// a parser that trusts it reads the names right.
TEST_F(ReceiversXmlTest, Big5TextIsDeclaredBig5)
{
    test::ScopedProcessCodePage big5(950);
    const AnsiString name = *FromWide(WideString(u8"張三"), CP_BIG5);
    const AnsiString xml = WriteReceiversXml({{"u01", name, "", "", "5", "YNN"}});
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"Big5\"?><Root><R1 ID=\"u01\" Name=\"" + name +
                       "\" Type=\"5\" Msg=\"YNN\"/></Root>");
    EXPECT_EQ(ReadReceiversXml(xml).at(0).Name, name);
}

TEST_F(ReceiversXmlTest, ReadsEveryReceiverElementWhateverItsNumber)
{
    const AnsiString xml =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Root>\r\n"
        "  <R1 ID=\"a\" Name=\"甲\" Msg=\"YNN\"/>\r\n"
        "  <Other ID=\"x\"/><!-- a note -->\r\n"
        "  <R3 ID=\"c\" Mob=\"139\" Unknown=\"?\"/>\r\n"  // a gap, no Msg, an attribute nobody writes
        "  <R10 ID=\"d\" Type=\"5\" Msg=\"NYY\"><R11 ID=\"inner\"/></R10>\r\n"
        "  <Rx ID=\"not a receiver\"/><R ID=\"neither\"/>\r\n"
        "</Root>";
    const std::vector<Receiver> expected = {
        {"a", "甲", "", "", "", "YNN"},
        {"c", "", "139", "", "", ""},
        {"d", "", "", "", "5", "NYY"},
    };
    EXPECT_EQ(ReadReceiversXml(xml), expected);
}

TEST_F(ReceiversXmlTest, TextsThatAreNotReceiversXmlGiveNobody)
{
    for (const char* text : {"N", "", "<Root>", "<?xml version=\"1.0\"?>", "<Root><R1 ID=\"a\"></Root>", "\xFF\xFE<", "<Root/>"})
        EXPECT_TRUE(ReadReceiversXml(text).empty()) << text;
}

// The text is read by what its bytes are: a declaration naming another
// encoding neither garbles the names nor loses the list.
TEST_F(ReceiversXmlTest, TheBytesDecideNotTheDeclaration)
{
    for (const char* encoding : {"UTF-8", "Big5", "nonsense"}) {
        const AnsiString xml = std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                               "\"?><Root><R1 ID=\"a\" Name=\"甲\" Msg=\"YNN\"/></Root>";
        EXPECT_EQ(ReadReceiversXml(xml), (std::vector<Receiver>{{"a", "甲", "", "", "", "YNN"}})) << encoding;
    }
}

}  // namespace
}  // namespace qvn
