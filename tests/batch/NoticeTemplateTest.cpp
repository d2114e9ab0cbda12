// The template of a completion-notice definition, and the notice it makes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "batch/NoticeTemplate.h"
#include "support/ErrorOf.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

// The declaration every expected receiver list begins with; in the "declaration, blanks and line
// breaks" case the template already carries one, and the result still holds it only once.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

class NoticeTemplateTest : public ::testing::Test {
protected:
    // The code page is held at 936 for each test, so the Chinese literals here are double-byte
    // text; the separator case below relies on that.
    test::ScopedProcessCodePage codePage_{936};
};

TEST_F(NoticeTemplateTest, TheTemplateGivesReceiversTitleTextAndRemark)
{
    struct Case {
        const char* name;
        std::string md007;
        TNoticeContent expected;
    };
    // Walk of "three parts": after part1 comes "||", then "本月[**********]应付已结 [**********] ", then
    // "||", then "请查收". The placeholders drop out and the blanks are trimmed, so Text is "本月应付已结"
    // and Remark is "请查收".
    const std::string part1 =
        "<MD007><Receiver><R1 ID=\"DS\" Name=\"张三\" Msg=\"YNN\"/><R2 ID=\"LS\" Name=\"\" Type=\"1\" Msg=\"NNY\"/>"
        "</Receiver><Title Value=\"应付账款处理完毕\"/></MD007>";
    // The Receiver element becomes Root and its children are copied as they are, including the
    // empty Name and the extra Type attribute.
    const std::string receivers =
        std::string(kDeclaration) + "<Root><R1 ID=\"DS\" Name=\"张三\" Msg=\"YNN\"/><R2 ID=\"LS\" Name=\"\" Type=\"1\" Msg=\"NNY\"/></Root>";
    const Case cases[] = {
        {"three parts", part1 + "||本月[**********]应付已结 [**********] ||请查收",
         {receivers, "应付账款处理完毕", "本月应付已结", "请查收"}},
        {"the placeholder only", part1 + "|| [**********] ||", {receivers, "应付账款处理完毕", "", ""}},
        {"no text and remark", part1, {receivers, "应付账款处理完毕", "", ""}},
        {"declaration, blanks and line breaks around the XML",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<MD007>\r\n <Title Value=\"t\"/>\r\n <Receiver><R1 ID=\"a\"/></Receiver>\r\n</MD007>||x",
         {std::string(kDeclaration) + "<Root><R1 ID=\"a\"/></Root>", "t", "x", ""}},
        // Only the list is renamed: an element or a value that merely
        // contains the name stays as it is.
        {"names that contain Receiver",
         "<MD007><Receiver><R1 ID=\"a\" Name=\"Receiver&gt;\"/><CopyReceiver>b</CopyReceiver></Receiver>"
         "<Title Value=\"Receiver>\"/></MD007>",
         {std::string(kDeclaration) + "<Root><R1 ID=\"a\" Name=\"Receiver&gt;\"/><CopyReceiver>b</CopyReceiver></Root>",
          "Receiver>", "", ""}},
        // 0x7C, the separator's character, is the second byte of "亅".
        {"a character whose second byte is |", part1 + "||亅||亅备注", {receivers, "应付账款处理完毕", "亅", "亅备注"}},
        {"an empty receiver list", "<MD007><Receiver/><Title Value=\"\"/></MD007>||t",
         {std::string(kDeclaration) + "<Root/>", "", "t", ""}},
    };
    // SCOPED_TRACE names the failing case, but ASSERT_TRUE returns from the whole test body, so a
    // missing result skips the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TNoticeContent> content = ReadNoticeTemplate(c.md007);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(content->Receivers, c.expected.Receivers);
        EXPECT_EQ(content->Title, c.expected.Title);
        EXPECT_EQ(content->Text, c.expected.Text);
        EXPECT_EQ(content->Remark, c.expected.Remark);
    }
}

TEST_F(NoticeTemplateTest, ABlankTemplateAsksForNoNotice)
{
    // Only blank input means no notice. Empty text, spaces, and a CR LF with a tab all give an
    // empty optional rather than an error.
    for (const char* md007 : {"", "   ", " \r\n\t "}) EXPECT_FALSE(ReadNoticeTemplate(md007).has_value()) << md007;
}

// Each template must throw ENoticeTemplateError, and the text ErrorOf returns must contain the
// fault. Receivers are looked for only under MD007, so "<Other>" reports no receivers even with a
// Receiver inside. A Title without Value counts as no title.
TEST_F(NoticeTemplateTest, ATemplateThatCannotMakeANoticeNamesItsFault)
{
    struct Case {
        const char* md007;
        const char* fault;
    };
    const Case cases[] = {
        {"<MD007><Receiver><R1 ID=\"a\"></Receiver><Title Value=\"t\"/></MD007>||text", "not XML"},
        {"just a text||with parts", "not XML"},
        {"||text||remark", "not XML"},
        {"<MD007><Title Value=\"t\"/></MD007>||text", "no receivers"},
        {"<Other><Receiver/><Title Value=\"t\"/></Other>", "no receivers"},
        {"<MD007><Receiver/></MD007>||text", "no title"},
        {"<MD007><Receiver/><Title/></MD007>||text", "no title"},
    };
    for (const Case& c : cases)
        EXPECT_NE(test::ErrorOf<ENoticeTemplateError>([&] { ReadNoticeTemplate(c.md007); }).find(c.fault), std::string::npos)
            << c.md007;
}

}  // namespace
}  // namespace qvn
