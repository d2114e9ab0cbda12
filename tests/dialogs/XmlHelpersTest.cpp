/*
 * Tests the XML helpers. FixXmlProlog puts a declaration (defaulting the encoding to GB2312) and a
 * doctype declaring the stdd entity in front of the root when they are missing. LoadXmlText and
 * LoadXmlTextFixed parse text into an XmlDocument whose Root() is empty when parsing fails.
 * ChildElement, GetAttr, SetAttr and ElementXmlText then find, create, read and serialize elements
 * and attributes of such a document.
 */
#include <gtest/gtest.h>

#include "dialogs/XmlHelpers.h"
#include "platform/Exceptions.h"
#include "support/ProcessState.h"

namespace qvn {
namespace {

// The declaration FixXmlProlog is expected to add when the text has none; when a declaration lacks
// only its encoding, just this encoding attribute is inserted into it.
constexpr char kDecl[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";
// The doctype expected right after the declaration: it declares stdd, whose replacement text
// yields the literal &stdd; again, so an attribute holding &stdd; reads back unchanged (second
// test).
constexpr char kDoctype[] = "<!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">]>";

// One table row: name labels a failing row, text is the input and fixed is the whole expected
// output.
struct PrologCase {
    const char* name;
    std::string text;
    std::string fixed;
};

// Declaration and doctype are recognized without regard to case (<?XML, <!doctype) and only in
// front of the root; whitespace or a byte-order mark before the declaration is dropped from the
// result, and an empty text becomes the bare prolog.
TEST(FixXmlPrologTest, AddsWhatIsMissingInFrontOfTheRoot)
{
    const std::string d = kDecl, t = kDoctype;
    const PrologCase cases[] = {
        {"bare root", "<Root/>", d + t + "<Root/>"},
        {"version only", "<?xml version=\"1.0\"?><Root/>",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + t + "<Root/>"},
        {"complete", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE R[]><R/>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE R[]><R/>"},
        {"encoding, no doctype", "<?XML version=\"1.0\" encoding=\"utf-8\"?>\r\n<R/>",
         "<?XML version=\"1.0\" encoding=\"utf-8\"?>" + t + "\r\n<R/>"},
        {"doctype without declaration", "<!doctype R[]><R/>", d + "<!doctype R[]><R/>"},
        // The positions are the text's own: line breaks, blanks or a byte-order
        // mark in front of the declaration do not shift the insertions.
        {"line breaks before", "\r\n\r\n<?xml version=\"1.0\"?><R/>",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + t + "<R/>"},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><R a=\"1\"/>",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + t + "<R a=\"1\"/>"},
        {"blanks before a complete one", "   <?xml version=\"1.0\" encoding=\"GB2312\"?><!DOCTYPE R[]><R/>",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><!DOCTYPE R[]><R/>"},
        // A doctype word in the content is not the document's doctype.
        {"doctype word in content", "<R>&lt;!DOCTYPE</R>", d + t + "<R>&lt;!DOCTYPE</R>"},
        {"empty", "", d + t},
    };
    // The row name is streamed into the failure message so a failure says which case broke.
    for (const PrologCase& c : cases) EXPECT_EQ(FixXmlProlog(c.text), c.fixed) << c.name;
}

TEST(FixXmlPrologTest, RepairedTextsParseAndTheEntityIsKnown)
{
    // One document written three ways: no prolog, a partial declaration between line breaks, and a
    // partial declaration behind a byte-order mark; each must come out of LoadXmlTextFixed with a
    // root and with &stdd; read as its literal text.
    const char* texts[] = {"<Root a=\"&stdd;\"/>", "\r\n<?xml version=\"1.0\"?>\r\n<Root a=\"&stdd;\"/>",
                           "\xEF\xBB\xBF<?xml version=\"1.0\"?><Root a=\"&stdd;\"/>"};
    for (const char* text : texts) {
        const XmlDocument doc = LoadXmlTextFixed(text);
        ASSERT_TRUE(doc.Root()) << text;
        EXPECT_EQ(GetAttr(doc.Root(), "a"), "&stdd;") << text;
    }
}

TEST(LoadXmlTextTest, BadTextsGiveADocumentWithoutRoot)
{
    // Non-XML, empty, unclosed, mismatched, declaration-only and undecodable input: none throws,
    // each yields a document without root, and an XPath query on it returns nothing instead of
    // failing.
    for (const char* text : {"N", "", "<Root>", "<a></b>", "<?xml version=\"1.0\"?>", "\x80\xFF<"}) {
        XmlDocument doc = LoadXmlText(text);
        EXPECT_FALSE(doc.Root()) << text;
        EXPECT_TRUE(doc.SelectElements("//R").empty());
    }
}

TEST(LoadXmlTextTest, TextIsReadInTheProcessCodePageWhateverTheDeclarationSays)
{
    const char gb[] = "\xD5\xC5\xC8\xFD";      // 张三 in GBK
    const char big5[] = "\xB1\x69\xA4\x54";    // 張三 in Big5
    {
        // ScopedProcessCodePage switches the process code page for this block only; the attribute
        // bytes must come back identical under 936 with a GB2312 declaration, and under 950 with a
        // Big5 one.
        test::ScopedProcessCodePage page(936);
        const XmlDocument doc = LoadXmlText(std::string(kDecl) + "<Root><R1 Name=\"" + gb + "\"/></Root>");
        EXPECT_EQ(GetAttr(ChildElement(doc.Root(), "R1", false), "Name"), gb);
    }
    {
        test::ScopedProcessCodePage page(950);
        const XmlDocument doc =
            LoadXmlText(std::string("<?xml version=\"1.0\" encoding=\"Big5\"?><Root><R1 Name=\"") + big5 + "\"/></Root>");
        EXPECT_EQ(GetAttr(ChildElement(doc.Root(), "R1", false), "Name"), big5);
    }
}

TEST(ChildElementTest, SelectsByPathCreatesWhenAskedAndRefusesBadNames)
{
    XmlDocument doc = LoadXmlText("<Root><Field name=\"Id\" value=\"7\"/><Field name=\"Name\" value=\"Li\"/></Root>");
    const XmlElement root = doc.Root();
    EXPECT_EQ(GetAttr(ChildElement(root, "Field[@name='Name']", false), "value"), "Li");
    EXPECT_FALSE(ChildElement(root, "R1", false));
    // A malformed path finds nothing instead of throwing.
    EXPECT_FALSE(ChildElement(root, "Field[", false));
    // A null parent gives a null element even when creation is asked for.
    EXPECT_FALSE(ChildElement(XmlElement(), "R1", true));

    const XmlElement created = ChildElement(root, "R1", true);
    ASSERT_TRUE(created);
    EXPECT_EQ(created.Name(), "R1");
    // Asking again with create returns the element already there, so root keeps a single R1.
    EXPECT_EQ(ChildElement(root, "R1", true), created);  // found, not created twice
    EXPECT_EQ(root.SelectElements("R1").size(), 1u);
    // A path with a predicate can be looked up but not created: asking to create one that does not
    // exist throws EOleError.
    EXPECT_THROW(ChildElement(root, "Field[@name='Mob']", true), EOleError);
}

TEST(AttrTest, AbsentIsEmptyAndValuesAreEscapedWhenWritten)
{
    // A new document starts with no root.
    XmlDocument doc = NewXmlDocument();
    EXPECT_FALSE(doc.Root());
    XmlDocument built = LoadXmlText(std::string(kDecl) + "<Root/>");
    const XmlElement r1 = ChildElement(built.Root(), "R1", true);
    EXPECT_EQ(GetAttr(r1, "ID"), "");
    SetAttr(r1, "ID", "a\"<&>'b");
    SetAttr(r1, "Name", "");
    // Setting an existing attribute replaces its value in place, so serialization keeps the order
    // ID, Name; the quote in the value is written as &quot; and read back unescaped.
    SetAttr(r1, "ID", "x\"y");  // keeps its place
    EXPECT_EQ(ElementXmlText(built, built.Root()), "<Root><R1 ID=\"x&quot;y\" Name=\"\"/></Root>");
    EXPECT_EQ(GetAttr(r1, "ID"), "x\"y");
}

}  // namespace
}  // namespace qvn
