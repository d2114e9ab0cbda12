/*
 * Tests the portal user directory, which builds an XML request for one user and company, sends it
 * to a portal web service and reads users back from the answer. Pure helpers build, escape and
 * parse the XML, and a loopback HTTP service stands in for the portal. The GetPortalUsers cases
 * run under a fixture that pins the process and interface code pages to 936 and points TMPDIR at a
 * folder the test owns. Failures must give an empty answer and at most one error dialog, and that
 * dialog carries the owner form's caption.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/PortalDirectory.h"
#include "dialogs/PortalRequest.h"
#include "lang/QVForm.h"
#include "support/LoopbackHttpService.h"
#include "support/ProcessState.h"
#include "support/ZentorFixture.h"
#include "vcl/VclTestKit.h"

namespace qvn {
namespace {

using test::LoopbackHttpService;

// The request for user "U01" of company "QVN" in zh_CN, byte for byte.
constexpr char kGoldenRequest[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request>   <Access>     <Authentication user=\"U01\" password=\"\"/> "
    "    <Connection application=\"NORVANE\" source=\"\"/>     <Organization name=\"QVN\"/>     <Locale "
    "language=\"zh_CN\"/>   </Access>   <RequestContent/> </Request>";

TEST(PortalRequestTest, GoldenBytesAndEscapedValues)
{
    // With these three values the built request must match the golden bytes exactly, spacing
    // included.
    EXPECT_EQ(PortalUsersRequest("U01", "QVN", "zh_CN"), kGoldenRequest);
    // Ordinary values, GBK ones included, come out unchanged.
    const std::string gbCompany = "\xC7\xE0\xC4\xFE";  // a GBK name whose bytes hold no special character
    EXPECT_NE(PortalUsersRequest("U01", gbCompany, "zh_CN").find("name=\"" + gbCompany + "\""), std::string::npos);
    // A quote or ampersand neither breaks the request nor adds an attribute.
    const AnsiString hostile = PortalUsersRequest("a\" password=\"x", "A&B \"Co\" <Ltd>\r\n", "zh_CN");
    // The quote in the user is escaped, so the injected password attribute stays inside the user
    // value and the real empty password attribute still follows it.
    EXPECT_NE(hostile.find("user=\"a&quot; password=&quot;x\" password=\"\"/>"), std::string::npos) << hostile;
    // Carriage return and line feed become numeric references, so the line break survives inside
    // the attribute.
    EXPECT_NE(hostile.find("name=\"A&amp;B &quot;Co&quot; &lt;Ltd&gt;&#13;&#10;\""), std::string::npos) << hostile;
    // Control characters below 0x20 other than tab and line breaks are dropped rather than
    // escaped, so the input gives just "ab".
    EXPECT_EQ(EscapeXmlAttribute(std::string("a\x01\x1F" "b")), "ab");
}

TEST(PortalRequestTest, LocaleFollowsTheSystemCodePage)
{
    // Code page 936 maps to zh_CN and 950 to zh_TW; any other value, including an empty one, gives
    // ch_US.
    const std::pair<const char*, const char*> cases[] = {{"936", "zh_CN"}, {"950", "zh_TW"}, {"437", "ch_US"}, {"", "ch_US"}};
    for (const auto& [codePage, locale] : cases) EXPECT_EQ(PortalLocale(codePage), locale) << codePage;
}

TEST(PortalUsersFromAnswerTest, OneUserPerRecordWhateverTheAnswerHolds)
{
    struct Case {
        const char* name;
        std::string answer;
        std::vector<PortalUser> users;
    };
    // In the first case the undeclared entity is kept literally, and the second record takes its
    // Id from the first Id field and ignores the later one. A record or field without a value
    // gives empty strings, and no records, non-XML or empty text all give an empty list.
    const Case cases[] = {
        {"two records, fields in any order, entity without declaration",
         "<Response><Status code=\"0\"/><Data><Record><Field name=\"Name\" value=\"Li &stdd; Wang\"/>"
         "<Field name=\"Id\" value=\"u1\"/></Record><Record><Field name=\"Id\" value=\"u2\"/>"
         "<Field name=\"Name\" value=\"\xD5\xC5\xC8\xFD\"/><Field name=\"Id\" value=\"ignored\"/></Record></Data></Response>",
         {{"u1", "Li &stdd; Wang"}, {"u2", "\xD5\xC5\xC8\xFD"}}},
        {"record without fields", "<R><Record/><Record><Field name=\"Id\"/></Record></R>", {{"", ""}, {"", ""}}},
        {"no records", "<Response><Status code=\"0\"/></Response>", {}},
        {"not XML", "Service Unavailable", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PortalUsersFromAnswer(c.answer), c.users) << c.name;
}

class GetPortalUsersTest : public test::VclTest {
protected:
    void SetUp() override
    {
        // The interface code page of 936 decides the trailing blanks that message boxes carry.
        install_.WriteFile("client/ZentorC.ini", "[CodePage]\nUICodePage=936\n");
        dialog_ = NewForm<TQVForm>(Application);
        dialog_->SetCaption("被通知人");
    }
    // User U01 and company QVN match the golden request that the service is expected to receive.
    PortalAccess Access() const { return {service_.Address(), "U01", "QVN"}; }

    // The process code page of 936 is what makes the request carry the zh_CN locale.
    test::ScopedProcessCodePage codePage_{936};
    test::ZentorInstall install_;
    test::TempDir temp_;
    // Files written during a call land in this test's own folder.
    test::ScopedEnv tmpdir_{"TMPDIR", temp_.Folder()};
    test::Robot robot_;
    LoopbackHttpService service_;
    TQVForm* dialog_ = nullptr;
};

TEST_F(GetPortalUsersTest, SendsTheRequestAndReturnsASuccessfulAnswer)
{
    const std::string answer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><Status code=\"0\"/>"
                               "<Record><Field name=\"Id\" value=\"u1\"/></Record></Response>";
    service_.Answer({200, answer});
    // Blank-padded as the option table keeps it.
    const AnsiString got = GetPortalUsers(*dialog_, {" " + service_.Address() + "    ", "U01", "QVN"});
    // The service answered with a UTF-8 declaration, but the returned text declares GB2312 and is
    // otherwise the same.
    EXPECT_EQ(got, "<?xml version=\"1.0\" encoding=\"GB2312\"?><Response><Status code=\"0\"/>"
                   "<Record><Field name=\"Id\" value=\"u1\"/></Record></Response>");
    ASSERT_EQ(service_.Requests().size(), 1u);
    EXPECT_EQ(service_.Requests()[0].Body, kGoldenRequest);
    // The method name travels with the request, separate from its body.
    EXPECT_EQ(service_.Requests()[0].Method, "PORTAL.getAllUser");
    // A successful call shows no dialog.
    EXPECT_TRUE(robot_.Dialogs().empty());
}

TEST_F(GetPortalUsersTest, FailuresGiveAnEmptyAnswerAndTheirMessage)
{
    struct Case {
        const char* name;
        LoopbackHttpService::Reply reply;
        std::string message;  // empty: no message
    };
    const Case cases[] = {
        {"portal error", {200, "<Response><Status code=\"1\" Description=\"no rights\"/></Response>"},
         "Call portal webservice error! \n\rno rights"},
        {"error without description", {200, "<Response><Status code=\"9\"/></Response>"},
         "Call portal webservice error! \n\r"},
        {"no status", {200, "<Response><Record/></Response>"},
         "Call portal webservice error! \n\rNo status in the portal's answer"},
        {"status without code", {200, "<Response><Status Description=\"x\"/></Response>"},
         "Call portal webservice error! \n\rNo status in the portal's answer"},
        {"not XML", {200, "Service Unavailable", "text/plain"},
         "Call portal webservice error! \n\rNo status in the portal's answer"},
        {"HTTP error", {500, "<Fault/>"},
         "Call portal webservice error! The web service answered HTTP status 500\n\rResult:"},
        {"slow portal", {200, "<R/>", "text/xml", true}, "Call portal webservice error! "},
        {"empty answer", {200, ""}, ""},
    };
    for (const Case& c : cases) {
        service_.Answer(c.reply);
        // Each case expects exactly one dialog, so dialogs from earlier cases must not count
        // toward it.
        robot_.Host().Reset();
        if (!c.message.empty()) robot_.ExpectErrorDialog();
        // The short timeout makes the slow portal case fail quickly.
        EXPECT_EQ(GetPortalUsers(*dialog_, Access(), {.TimeoutMs = 200}), "") << c.name;
        if (c.message.empty()) {
            EXPECT_TRUE(robot_.Dialogs().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(robot_.Dialogs().size(), 1u) << c.name;
        // Message boxes of a 936 interface carry six trailing blanks.
        EXPECT_TRUE(robot_.LastDialog()->Text.starts_with(c.message)) << c.name << ": " << robot_.LastDialog()->Text;
        EXPECT_EQ(robot_.LastDialog()->Caption, "被通知人") << c.name;
    }
}

TEST_F(GetPortalUsersTest, NoAddressOrUnreachablePortal)
{
    // An empty or all-blank address gives an empty answer without a dialog or a request.
    for (const char* blank : {"", "     "}) EXPECT_EQ(GetPortalUsers(*dialog_, {blank, "U01", "QVN"}), "");
    EXPECT_TRUE(robot_.Dialogs().empty());
    robot_.ExpectErrorDialog();
    // Port 1 on loopback refuses the connection, so this call fails with a single error dialog.
    EXPECT_EQ(GetPortalUsers(*dialog_, {"http://127.0.0.1:1/ws", "U01", "QVN"}), "");
    ASSERT_EQ(robot_.Dialogs().size(), 1u);
    EXPECT_TRUE(robot_.LastDialog()->Text.starts_with("Call portal webservice error! "));
    // Neither the blank addresses nor the unreachable one send anything to the loopback service.
    EXPECT_TRUE(service_.Requests().empty());
}

}  // namespace
}  // namespace qvn
